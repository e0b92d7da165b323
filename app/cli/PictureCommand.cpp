#include "app/cli/PictureCommand.h"

#include <CLI/CLI.hpp>

#include "app/cli/ExitStatus.h"
#include "app/files/InputFile.h"
#include "app/files/InterruptCleanup.h"
#include "app/files/WholeFileOutput.h"
#include "app/lists/ListPicture.h"
#include "app/lists/ReadGvgList.h"

void AddPictureOptions(CLI::App& command, PictureOptions& o) {
  command.add_option("LIST", o.list, "the GVG list")->required()->type_name("FILE.EDL");
  command.add_option("-o,--output", o.output, "the picture; - for standard output")
      ->required()
      ->type_name("FILE.svg");
  command.add_option("--frame-rate", o.frameRate, "frames per second of its times (default 30)")
      ->check(CLI::IsMember({24, 25, 30}))
      ->type_name("24|25|30");
}

namespace {

/// The list in `path` as read at `frameRate`; nothing after saying on `err`
/// why the file cannot be read.
std::optional<GvgList> ReadList(const std::string& path, int frameRate, std::ostream& err) {
  Result<std::string> bytes = ReadListFile(path);
  if (!Succeeded(bytes)) {
    err << "gvedl: cannot read " << path << ": " << FailureOf(bytes).message << "\n";
    return std::nullopt;
  }
  // The picture shows whatever of the list can be placed; `gvedl check`
  // names the rest.
  return ReadGvgList(std::get<std::string>(bytes), frameRate).list;
}

int WritePicture(const GvgList& list, const std::string& output, std::ostream& out, std::ostream& err) {
  if (Result<size_t> written = WriteWholeFile(output, DrawListPicture(list), out); !Succeeded(written)) {
    err << "gvedl: " << FailureOf(written).message << "\n";
    return kNotWritten;
  }
  return kWritten;
}

}  // namespace

int RunPicture(const PictureOptions& options, std::ostream& out, std::ostream& err) {
  // An interrupt removes the staged picture before the command ends.
  InterruptCleanup cleanup;
  std::optional<GvgList> list = ReadList(options.list, options.frameRate, err);
  return list ? WritePicture(*list, options.output, out, err) : kBadInput;
}

int DrawExportPicture(const std::vector<std::string>& written, int frameRate, const std::string& output,
                      std::ostream& out, std::ostream& err) {
  if (written.empty() || written.back() == "-") {
    err << "gvedl: --picture: the EDL went to standard output and cannot be read back\n";
    return kBadInput;
  }
  std::optional<GvgList> edl = ReadList(written.back(), frameRate, err);
  if (!edl) return kBadInput;
  if (written.size() > 1 && !edl->bReel) {
    if (std::optional<GvgList> bReel = ReadList(written.front(), frameRate, err)) edl->bReel = bReel->main;
  }
  return WritePicture(*edl, output, out, err);
}
