#include "app/cli/PictureCommand.h"

#include <CLI/CLI.hpp>

#include "app/cli/CommandFailure.h"
#include "app/cli/ExitStatus.h"
#include "app/cli/ListToCheck.h"
#include "app/cli/OutputNotInput.h"
#include "app/cli/StandardInput.h"
#include "app/files/InputFile.h"
#include "app/files/InterruptCleanup.h"
#include "app/files/StagedOutputs.h"
#include "app/files/WholeFileOutput.h"
#include "app/host/AppHost.h"
#include "app/lists/ListPicture.h"
#include "app/lists/PicturePage.h"
#include "app/lists/ReadGvgList.h"
#include "app/lists/ReadPictureView.h"

void AddPictureOptions(CLI::App& command, PictureOptions& o) {
  command.add_option("LIST", o.list, "the GVG list; - reads standard input")
      ->required()
      ->type_name("FILE.EDL");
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

/// Refuses a picture or page that would replace the list drawn, or each other.
Result<Done> CheckPictureOutputs(const PictureOptions& options) {
  std::vector<NamedFile> outputs = {{"-o", options.output}};
  if (options.html) outputs.push_back({"--html", *options.html});
  return CheckOutputsApart({{"LIST", options.list}}, outputs);
}

/// The bytes of the list in `path`, or why the file cannot be read.
Result<std::string> ReadListBytes(const std::string& path) {
  Result<std::string> bytes = ReadListInput(path);
  if (!Succeeded(bytes)) return InputFailure("cannot read " + path + ": " + FailureOf(bytes).message);
  return bytes;
}

/// The list in `path` as read at `frameRate`, or why the file cannot be read.
/// The picture shows whatever of the list can be placed; `gvedl check` names
/// the rest.
Result<GvgList> ReadList(const std::string& path, int frameRate) {
  Result<std::string> bytes = ReadListBytes(path);
  if (!Succeeded(bytes)) return FailureOf(bytes);
  return ReadGvgList(std::get<std::string>(bytes), frameRate).list;
}

/// Writes `bytes` whole to `path`; the exit status.
int WriteOne(const std::string& path, const std::string& bytes, std::ostream& out, std::ostream& err) {
  Result<size_t> written = WriteWholeFile(path, bytes, out);
  return Succeeded(written) ? kWritten : Fail(err, kNotWritten, FailureOf(written).message);
}

/// Draws `list` (or says on `err` why it could not be read) into `output`.
int WritePicture(const Result<GvgList>& list, const std::string& output, std::ostream& out,
                 std::ostream& err) {
  if (!Succeeded(list)) return Fail(err, FailureOf(list));
  return WriteOne(output, DrawListPicture(std::get<GvgList>(list)), out, err);
}

}  // namespace

int RunPicture(const PictureOptions& options, std::ostream& out, std::ostream& err) {
  // An interrupt removes the staged picture before the command ends.
  InterruptCleanup cleanup;
  if (Result<Done> apart = CheckPictureOutputs(options); !Succeeded(apart))
    return Fail(err, FailureOf(apart));
  Result<PictureView> view = ReadPictureView(options.range, options.row, options.frameRate);
  if (!Succeeded(view)) return Fail(err, FailureOf(view));
  Result<ListToCheck> file = ReadListToCheck(options.list, options.frameRate);
  if (!Succeeded(file)) return Fail(err, FailureOf(file));
  const std::string& text = std::get<ListToCheck>(file).bytes;
  const GvgList& list = std::get<ListToCheck>(file).read.list;
  std::string svg = DrawListPicture(list, std::get<PictureView>(view));
  int status = WriteOne(options.output, svg, out, err);
  if (status != kWritten || !options.html) return status;
  return WriteOne(*options.html, DrawPicturePage(list.main.title, svg, text), out, err);
}

int DrawExportPicture(const FinishedFile* edlFile, const FinishedFile* bReelFile, int frameRate,
                      const std::string& output, std::ostream& out, std::ostream& err) {
  if (edlFile == nullptr || edlFile->path == kStandardOutputName) {
    return Fail(err, kBadInput, "--picture: the EDL went to standard output and cannot be read back");
  }
  Result<GvgList> edl = ReadList(edlFile->path, frameRate);
  if (Succeeded(edl) && bReelFile != nullptr && !std::get<GvgList>(edl).bReel) {
    // A B-reel list that cannot be read back is said, and the EDL drawn without its reels.
    Result<GvgList> bReel = ReadList(bReelFile->path, frameRate);
    if (Succeeded(bReel)) {
      std::get<GvgList>(edl).bReel = std::get<GvgList>(bReel).main;
    } else {
      Fail(err, FailureOf(bReel));
    }
  }
  return WritePicture(edl, output, out, err);
}
