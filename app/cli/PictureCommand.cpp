#include "app/cli/PictureCommand.h"

#include <CLI/CLI.hpp>

#include "app/cli/CommandFailure.h"
#include "app/cli/ExitStatus.h"
#include "app/files/InputFile.h"
#include "app/files/InterruptCleanup.h"
#include "app/files/WholeFileOutput.h"
#include "app/host/AppHost.h"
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

/// The list in `path` as read at `frameRate`, or why the file cannot be read.
Result<GvgList> ReadList(const std::string& path, int frameRate) {
  Result<std::string> bytes = ReadListFile(path);
  if (!Succeeded(bytes)) return InputFailure("cannot read " + path + ": " + FailureOf(bytes).message);
  // The picture shows whatever of the list can be placed; `gvedl check`
  // names the rest.
  return ReadGvgList(std::get<std::string>(bytes), frameRate).list;
}

/// Draws `list` (or says on `err` why it could not be read) into `output`.
int WritePicture(const Result<GvgList>& list, const std::string& output, std::ostream& out,
                 std::ostream& err) {
  if (!Succeeded(list)) return Fail(err, FailureOf(list));
  Result<size_t> written = WriteWholeFile(output, DrawListPicture(std::get<GvgList>(list)), out);
  return Succeeded(written) ? kWritten : Fail(err, kNotWritten, FailureOf(written).message);
}

}  // namespace

int RunPicture(const PictureOptions& options, std::ostream& out, std::ostream& err) {
  // An interrupt removes the staged picture before the command ends.
  InterruptCleanup cleanup;
  return WritePicture(ReadList(options.list, options.frameRate), options.output, out, err);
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
