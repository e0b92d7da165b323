// `--dry-run` (-n): export, import and convert go every step but writing. The
// folder is left as it was, byte for byte, and what the run says is what a
// real run says, "would write" for "wrote".
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/e2e/CommandFolder.h"
#include "tests/support/TestFiles.h"

namespace {

class DryRunTest : public CommandFolder {
 protected:
  void SetUp() override {
    CommandFolder::SetUp();
    Put("p.json",
        ReadWholeFile(std::filesystem::path(GVEDL_TEST_DATA) / "e2e/range_dissolve_key/project.json"));
    Put("OUT.EDL", "an old list\n");
  }

  /// Every file of the work folder and its bytes.
  std::map<std::string, std::string> Contents() const {
    std::map<std::string, std::string> contents;
    for (const std::string& name : Names()) contents[name] = Read(name);
    return contents;
  }

  /// Runs `args` with -n, then for real; the dry run leaves the folder as
  /// it was, and says what the real run says.
  void ExpectSameRun(const std::string& args) {
    std::map<std::string, std::string> before = Contents();
    int dry = Run(args + " -n");
    std::string said = errors;
    std::string shown = output;
    EXPECT_EQ(Contents(), before);
    EXPECT_EQ(Run(args), dry);
    for (size_t at = errors.find(": wrote "); at != std::string::npos; at = errors.find(": wrote ", at)) {
      errors.replace(at, 8, ": would write ");
    }
    EXPECT_EQ(said, errors);
    EXPECT_EQ(shown, "");
  }
};

TEST_F(DryRunTest, ExportWritesNothingAndSaysWhatARunSays) {
  // A warning, a B-reel file beside the EDL, an old EDL replaced, the summary.
  ExpectSameRun("export p.json --range 01:00:03:25-01:00:07:10 -o OUT.EDL --b-roll-file --settings settings");
  // No event of the range goes to the B-reel: no B-reel file, in either run.
  EXPECT_EQ(Names(), (std::vector<std::string>{"OUT.EDL", "p.json", "settings"}));
}

TEST_F(DryRunTest, ASplitExportWritesNothing) {
  Put("p.json", R"({"name": "cuts", "frameRate": 30, "files": [{"id": 1, "reel": "R1"}],
    "clips": [{"id": 1, "file": 1, "in": 0}], "tracks": [{"id": 0, "type": "video", "items": [
      {"clip": 1, "start": 0, "end": 10}, {"clip": 1, "start": 10, "end": 20}]}]})");
  ExpectSameRun("export p.json -o OUT.EDL --no-b-roll --split-events 1 --settings settings");
  EXPECT_EQ(Names(), (std::vector<std::string>{"OUT.EDL", "OUT_1.EDL", "OUT_2.EDL", "p.json", "settings"}));
}

TEST_F(DryRunTest, AFolderThatIsNotThereFailsAsARealRunFails) {
  ExpectSameRun("export p.json -o missing/OUT.EDL --no-b-roll --settings settings");
  EXPECT_EQ(Names(), (std::vector<std::string>{"OUT.EDL", "p.json"}));
}

TEST_F(DryRunTest, StandardOutputTakesNothing) {
  EXPECT_EQ(Run("export p.json -o - --no-b-roll -n --settings settings"), 0);
  EXPECT_EQ(output, "");
  EXPECT_EQ(errors,
            "gvedl: would write the EDL to standard output\n"
            "gvedl: the EDL on standard output: the list plays the timeline\n");
}

TEST_F(DryRunTest, ImportAndConvertWriteNothing) {
  Put("t.otio",
      R"({"OTIO_SCHEMA": "Timeline.1", "name": "t", "tracks": {"OTIO_SCHEMA": "Stack.1", "children": [
    {"OTIO_SCHEMA": "Track.1", "kind": "Video", "children": [{"OTIO_SCHEMA": "Clip.2", "name": "a",
      "source_range": {"start_time": {"value": 0, "rate": 30}, "duration": {"value": 30, "rate": 30}},
      "media_references": {"DEFAULT_MEDIA": {"OTIO_SCHEMA": "ExternalReference.1", "target_url": "a.mov"}},
      "active_media_reference_key": "DEFAULT_MEDIA"}]}]}})");
  Put("x.json", "an old project\n");
  ExpectSameRun("import t.otio -o x.json");
  ExpectSameRun("convert t.otio -o OUT.EDL");
  ExpectSameRun("convert t.otio -o new.edl");
  EXPECT_EQ(Names(), (std::vector<std::string>{"OUT.EDL", "new.edl", "p.json", "t.otio", "x.json"}));
}

// A device as the EDL is a real write, and a B-reel file has no name beside it.
TEST_F(DryRunTest, ADeviceTakesNoBReelFileBesideIt) {
  EXPECT_EQ(Run("export p.json -o /dev/null --b-roll-file --settings settings"), 2);
  EXPECT_EQ(errors,
            "gvedl: -o \"/dev/null\" is no regular file; give the B-reel list a file with --b-reel-output "
            "FILE, or put it in the EDL for this run with --b-roll-inline --no-remember\n");
  EXPECT_EQ(Run("export p.json -o /dev/null --b-reel-output B.EDL --b-roll-file --settings settings"), 0)
      << errors;
  // No event goes to the B-reel here, so the named file is not made either.
  // The list is compared from the bytes written, but nothing can be read
  // back from the device: no summary of what it holds, no reel count.
  EXPECT_EQ(errors,
            "gvedl: wrote /dev/null\n"
            "gvedl: B.EDL not written: no event went to the B-reel\n"
            "gvedl: /dev/null: the list plays the timeline\n");
}

}  // namespace
