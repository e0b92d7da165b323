#include "app/cli/PictureCommand.h"

#include <CLI/CLI.hpp>

#include "app/cli/ExitStatus.h"
#include "app/cli/InputText.h"
#include "app/cli/WholeFileOutput.h"
#include "app/host/InterruptCleanup.h"
#include "app/lists/ListPicture.h"
#include "app/lists/PicturePage.h"
#include "app/lists/ReadGvgList.h"
#include "app/lists/ReadPictureView.h"

void AddPictureOptions(CLI::App& command, PictureOptions& o) {
  command.add_option("LIST", o.list, "the GVG list")->required()->type_name("FILE.EDL");
  command.add_option("-o,--output", o.output, "the picture; - for standard output")
      ->required()
      ->type_name("FILE.svg");
  command.add_option("--frame-rate", o.frameRate, "frames per second of its times (default 30)")
      ->check(CLI::IsMember({24, 25, 30}))
      ->type_name("24|25|30");
  command.add_option("--range", o.range, "draw only this part of the record time")->type_name("IN-OUT");
  command.add_option("--row", o.row, "record time a row holds (default 10 minutes)")
      ->type_name("00:10:00:00|10m|90s");
  command.add_option("--html", o.html, "also write a page of the picture beside the list")
      ->type_name("FILE.html");
}

namespace {

/// The bytes of the list in `path`; nothing after saying on `err` why the
/// file cannot be read.
std::optional<std::string> ReadListBytes(const std::string& path, std::ostream& err) {
  std::string why;
  std::optional<std::string> bytes = ReadListFile(path, why);
  if (!bytes) err << "gvedl: cannot read " << path << ": " << why << "\n";
  return bytes;
}

/// The list in `path` as read at `frameRate`. The picture shows whatever of
/// the list can be placed; `gvedl check` names the rest.
std::optional<GvgList> ReadList(const std::string& path, int frameRate, std::ostream& err) {
  std::optional<std::string> bytes = ReadListBytes(path, err);
  if (!bytes) return std::nullopt;
  return ReadGvgList(*bytes, frameRate).list;
}

int WriteOne(const std::string& path, const std::string& bytes, std::ostream& out, std::ostream& err) {
  if (std::optional<std::string> failed = WriteWholeFile(path, bytes, out)) {
    err << "gvedl: " << *failed << "\n";
    return kNotWritten;
  }
  return kWritten;
}

int WritePicture(const GvgList& list, const std::string& output, std::ostream& out, std::ostream& err) {
  return WriteOne(output, DrawListPicture(list), out, err);
}

}  // namespace

int RunPicture(const PictureOptions& options, std::ostream& out, std::ostream& err) {
  // An interrupt removes the staged picture before the command ends.
  InterruptCleanup cleanup;
  Result<PictureView> view = ReadPictureView(options.range, options.row, options.frameRate);
  if (!Succeeded(view)) {
    err << "gvedl: " << FailureOf(view).message << "\n";
    return kBadInput;
  }
  std::optional<std::string> bytes = ReadListBytes(options.list, err);
  if (!bytes) return kBadInput;
  GvgList list = ReadGvgList(*bytes, options.frameRate).list;
  std::string svg = DrawListPicture(list, std::get<PictureView>(view));
  int status = WriteOne(options.output, svg, out, err);
  if (status != kWritten || !options.html) return status;
  return WriteOne(*options.html, DrawPicturePage(list.main.title, svg, *bytes), out, err);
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
