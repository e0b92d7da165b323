#include "app/cli/PictureCommand.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdint>

#include "app/cli/ListFile.h"
#include "app/host/HostFiles.h"
#include "app/host/InterruptCleanup.h"
#include "app/lists/ListPicture.h"
#include "app/lists/ReadGvgList.h"

namespace {

constexpr int kDrawn = 0;
constexpr int kUnreadable = 2;
constexpr int kNotWritten = 3;

}  // namespace

void AddPictureOptions(CLI::App& command, PictureOptions& o) {
  command.add_option("LIST", o.list, "the GVG list")->required()->type_name("FILE.EDL");
  command.add_option("-o,--output", o.output, "the picture; - for standard output")
      ->required()
      ->type_name("FILE.svg");
  command.add_option("--frame-rate", o.frameRate, "frames per second of its times (default 30)")
      ->check(CLI::IsMember({24, 25, 30}))
      ->type_name("24|25|30");
}

std::optional<std::string> WriteWholeFile(const std::string& path, const std::string& bytes,
                                          std::ostream& out) {
  if (path == "-") {
    out << bytes;
    out.flush();
    return out ? std::nullopt : std::optional<std::string>("cannot write standard output");
  }
  // As the EDL is: staged beside a regular file or a link's target, in place
  // on a device or FIFO, never over a folder.
  HostFiles files;
  FileRef file = files.Create(path);
  for (size_t done = 0; file >= 0 && done < bytes.size();) {
    auto count = static_cast<int32_t>(std::min<size_t>(bytes.size() - done, INT32_MAX));
    files.Write(file, &count, bytes.data() + done);
    if (count <= 0) break;
    done += static_cast<size_t>(count);
  }
  if (file >= 0) files.Close(file);
  if (file >= 0 && files.Commit()) return std::nullopt;
  return files.Errors().empty() ? "cannot write " + path : files.Errors().front();
}

namespace {

/// The list in `path` as read at `frameRate`; nothing after saying on `err`
/// why the file cannot be read.
std::optional<GvgList> ReadList(const std::string& path, int frameRate, std::ostream& err) {
  std::string why;
  std::optional<std::string> bytes = ReadListFile(path, why);
  if (!bytes) {
    err << "gvedl: cannot read " << path << ": " << why << "\n";
    return std::nullopt;
  }
  // The picture shows whatever of the list can be placed; `gvedl check`
  // names the rest.
  return ReadGvgList(*bytes, frameRate).list;
}

int WritePicture(const GvgList& list, const std::string& output, std::ostream& out, std::ostream& err) {
  if (std::optional<std::string> failed = WriteWholeFile(output, DrawListPicture(list), out)) {
    err << "gvedl: " << *failed << "\n";
    return kNotWritten;
  }
  return kDrawn;
}

}  // namespace

int RunPicture(const PictureOptions& options, std::ostream& out, std::ostream& err) {
  // An interrupt removes the staged picture before the command ends.
  InterruptCleanup cleanup;
  std::optional<GvgList> list = ReadList(options.list, options.frameRate, err);
  return list ? WritePicture(*list, options.output, out, err) : kUnreadable;
}

int DrawExportPicture(const std::vector<std::string>& written, int frameRate, const std::string& output,
                      std::ostream& out, std::ostream& err) {
  if (written.empty() || written.back() == "-") {
    err << "gvedl: --picture: the EDL went to standard output and cannot be read back\n";
    return kUnreadable;
  }
  std::optional<GvgList> edl = ReadList(written.back(), frameRate, err);
  if (!edl) return kUnreadable;
  if (written.size() > 1 && !edl->bReel) {
    if (std::optional<GvgList> bReel = ReadList(written.front(), frameRate, err)) edl->bReel = bReel->main;
  }
  return WritePicture(*edl, output, out, err);
}
