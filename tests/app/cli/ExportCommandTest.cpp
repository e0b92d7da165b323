#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/cli/CommandLine.h"
#include "app/cli/ExportCommand.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestFolder.h"

namespace fs = std::filesystem;

namespace {

// 29.97 material starting at 107892 frames: drop-frame labels from 01:00:00;00.
const char* const kTimeline = R"({"OTIO_SCHEMA": "Timeline.1", "name": "Short",
  "global_start_time": {"OTIO_SCHEMA": "RationalTime.1", "value": 107892, "rate": 29.97},
  "tracks": {"OTIO_SCHEMA": "Stack.1", "children": [{"OTIO_SCHEMA": "Track.1", "kind": "Video", "children": [
    {"OTIO_SCHEMA": "Clip.1", "name": "a",
     "source_range": {"OTIO_SCHEMA": "TimeRange.1",
       "start_time": {"OTIO_SCHEMA": "RationalTime.1", "value": 0, "rate": 29.97},
       "duration": {"OTIO_SCHEMA": "RationalTime.1", "value": 30, "rate": 29.97}}}]}]}})";

// The EDL Output choices as the module keeps them: audio, level notes, drop
// frame, B-roll, separate file (16 bits each).
const char* const kRememberedNonDrop =
    R"([{"code": "HIDE", "type": "EDLG", "number": 1000, "bytes": [1, 0, 1, 0, 0, 0, 0, 0, 0, 0]}])";
// Out of their values (audio 4): set aside, so the dialog starts from its defaults.
const char* const kSetAside =
    R"([{"code": "HIDE", "type": "EDLG", "number": 1000, "bytes": [4, 0, 1, 0, 0, 0, 0, 0, 0, 0]}])";

class ExportCommand : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = FreshTestFolder("export");
    Write("short.otio", kTimeline);
  }
  void TearDown() override { fs::remove_all(dir_); }

  void Write(const fs::path& name, const std::string& text) {
    fs::create_directories((dir_ / name).parent_path());
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }

  /// The record in and out of the EDL's one event, as an export of the
  /// timeline with `settings` and `more` options writes them.
  std::string RecordTimes(const std::string& settings, const std::vector<std::string>& more = {}) {
    fs::path edl = dir_ / (settings + ".EDL");
    std::vector<std::string> arguments = {"export",     (dir_ / "short.otio").string(), "-o", edl.string(),
                                          "--settings", (dir_ / settings).string(),     "-q"};
    arguments.insert(arguments.end(), more.begin(), more.end());
    std::ostringstream out, err;
    EXPECT_EQ(RunCommandLine(arguments, out, err), 0) << err.str();
    std::string text = ReadWholeFile(edl);
    size_t event = text.find("\n0001 ");
    if (event == std::string::npos) return text;
    // 0001 REEL CHANNELS CODE SOURCE-IN SOURCE-OUT RECORD-IN RECORD-OUT
    std::istringstream words(text.substr(event + 1, text.find('\n', event + 1) - event - 1));
    std::string word, recordIn, recordOut;
    for (int i = 0; words >> word; ++i) {
      if (i == 6) recordIn = word;
      if (i == 7) recordOut = word;
    }
    return recordIn + " " + recordOut;
  }

  fs::path dir_;
};

// The timeline's frame-count mode stands where the user gave none and the
// dialog remembers none (a records file whose choices were set aside
// remembers none); a remembered mode, or the user's, wins over it. The start
// is the timeline's label, read in the mode that won; the user's mode counts
// the same frame in its own labels.
TEST_F(ExportCommand, TheTimelinesDropFrameGivesWayToARememberedChoice) {
  Write("remembered/records.json", kRememberedNonDrop);
  Write("set-aside/records.json", kSetAside);
  EXPECT_EQ(RecordTimes("fresh"), "01:00:00;00 01:00:01;00");
  EXPECT_EQ(RecordTimes("remembered"), "01:00:00:00 01:00:01:00");
  EXPECT_EQ(RecordTimes("set-aside"), "01:00:00;00 01:00:01;00");
  EXPECT_EQ(RecordTimes("given", {"--no-drop-frame"}), "00:59:56:12 00:59:57:12");
}

}  // namespace
