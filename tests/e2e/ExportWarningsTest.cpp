// What `gvedl export` says besides writing: the warnings about what the EDL
// will not show, --strict, and the summary line after the files written.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/GvedlRun.h"
#include "tests/support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

// Runs the gvedl binary on small JSON projects and compares its exit status, its standard error
// and the files it leaves. A test first puts a project into the work folder with Write, then calls
// Run, whose result holds the status and the messages to search. LinesWith counts messages where
// their number matters, and WarningsDiffer compares whole sets of them. The last test takes its
// projects from the end-to-end cases instead, so its numbers depend on those folders.
class ExportWarningsTest : public WorkFolderTest {
 protected:
  // The command runs in the work folder, so file names in `args` can be relative. The settings
  // folder is named there too, which keeps choices remembered elsewhere out of the result.
  GvedlRun Run(const std::string& args) { return RunGvedl(GVEDL_BINARY, work, args + " --settings s"); }
  // The stream is a temporary that closes at the end of the statement, so the text is on disk
  // before a following Run reads it.
  void Write(const std::string& name, const std::string& text) { std::ofstream(work / name) << text; }
};

// Counts lines, not occurrences: a line that holds `part` twice adds one. A last line without a
// line end still counts, and empty text gives 0.
size_t LinesWith(const std::string& text, const std::string& part) {
  std::istringstream lines(text);
  size_t count = 0;
  for (std::string line; std::getline(lines, line);) count += line.find(part) != std::string::npos ? 1 : 0;
  return count;
}

// The two reel names differ only in their seventh character, and the EDL's reel field holds six,
// so both come out as CAMERA. The clips follow each other without a gap, which makes the second
// one event 0002.
constexpr const char* kTwoCameras = R"({"name": "cams", "frameRate": 30,
    "files": [{"id": 1, "reel": "CAMERA1"}, {"id": 2, "reel": "CAMERA2"}],
    "clips": [{"id": 1, "file": 1, "in": 0}, {"id": 2, "file": 2, "in": 0}],
    "tracks": [{"id": 1, "type": "video", "items": [{"clip": 1, "start": 0, "end": 100},
                                                     {"clip": 2, "start": 100, "end": 200}]}]})";

TEST_F(ExportWarningsTest, ReelsWrittenAlikeGetOneWarningNamingBoth) {
  Write("cams.json", kTwoCameras);
  GvedlRun run = Run("export cams.json -o CAMS.EDL");
  EXPECT_EQ(run.status, 0) << run.err;
  // One warning covers the pair; a message per reel would make this 2.
  EXPECT_EQ(LinesWith(run.err, "gvedl: warning: "), 1u) << run.err;
  EXPECT_NE(run.err.find("gvedl: warning: reel CAMERA1 and reel CAMERA2 are both written CAMERA in the EDL"),
            std::string::npos)
      << run.err;
  // The warning comes before anything is written, and changes nothing written.
  EXPECT_LT(run.err.find("warning"), run.err.find("wrote"));
  // The leading CR LF ties the match to the start of a line, so this is event 0002 itself and not
  // the same text inside a comment line.
  EXPECT_NE(ReadWholeFile(work / "CAMS.EDL").find("\r\n0002 CAMERA V "), std::string::npos);
}

// Goes through three states of the output: absent, already there, and a project with nothing to
// report. The finding that is a warning elsewhere is printed as an error here, and the status
// becomes 2.
TEST_F(ExportWarningsTest, StrictRefusesBeforeAnyFileIsCreated) {
  Write("cams.json", kTwoCameras);
  GvedlRun run = Run("export cams.json --strict");
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("gvedl: error: reel CAMERA1 and reel CAMERA2"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("nothing was written"), std::string::npos) << run.err;
  // No -o was given, so this is the name gvedl picks itself, in capitals, as ONE.EDL is further
  // down. The B-reel's name adds .BREEL to it.
  EXPECT_FALSE(fs::exists(work / "CAMS.EDL"));
  EXPECT_FALSE(fs::exists(work / "CAMS.EDL.BREEL"));
  // An existing file stays as it was.
  Write("KEEP.EDL", "old list");
  EXPECT_EQ(Run("export cams.json -o KEEP.EDL --strict").status, 2);
  EXPECT_EQ(ReadWholeFile(work / "KEEP.EDL"), "old list");
  // A project without findings is written as ever.
  Write("one.json", R"({"name": "one", "frameRate": 30, "files": [{"id": 1, "reel": "CAMERA1"}],
      "clips": [{"id": 1, "file": 1, "in": 0}],
      "tracks": [{"id": 1, "type": "video", "items": [{"clip": 1, "start": 0, "end": 100}]}]})");
  GvedlRun clean = Run("export one.json --strict");
  EXPECT_EQ(clean.status, 0) << clean.err;
  EXPECT_EQ(LinesWith(clean.err, "warning"), 0u) << clean.err;
  EXPECT_TRUE(fs::exists(work / "ONE.EDL"));
}

// Both faults leave the export successful: clip 4 refers to a file the project does not list, and
// track 2 has an id the list gives no role.
TEST_F(ExportWarningsTest, AClipOfNoFileAndATrackOfId2AreNamed) {
  Write("p.json", R"({"name": "p", "frameRate": 30, "files": [{"id": 1, "reel": "TAPE01"}],
      "clips": [{"id": 1, "file": 1, "in": 0}, {"id": 4, "file": 7, "in": 0}],
      "tracks": [{"id": 1, "type": "video", "items": [{"clip": 1, "start": 0, "end": 100},
                                                       {"clip": 4, "start": 100, "end": 200}]},
                 {"id": 2, "type": "video", "items": [{"clip": 1, "start": 0, "end": 50}]}]})");
  GvedlRun run = Run("export p.json -o P.EDL");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(
      run.err.find("gvedl: warning: clip 4 names file 7, which is no file of the project: it plays from "
                   "reel AUX"),
      std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("gvedl: warning: track 2 is neither"), std::string::npos) << run.err;
  // The searches above look for parts of the messages; this holds their full wording, including
  // where the clip is first used, and fails on a warning that is not expected. An empty result
  // means no difference.
  EXPECT_EQ(
      WarningsDiffer({"clip 4 names file 7, which is no file of the project: it plays from reel AUX (first "
                      "at frames 100 to 200 on track 1)",
                      "track 2 is neither video A (id 0), video B (id 1), the transition track (id 3), a "
                      "superimpose nor an audio track: its 1 item is not in the EDL"},
                     WarningsPrinted(run.err, fs::path())),
      "");
  // AUX is padded to the six characters of the reel field, and one more space separates it from
  // the channel, hence four spaces.
  EXPECT_NE(ReadWholeFile(work / "P.EDL").find("\r\n0002 AUX    V "), std::string::npos);
}

// After five findings of one kind, one line counts the rest.
TEST_F(ExportWarningsTest, FiveOfAKindThenTheirCount) {
  std::string items;
  // Lays eight items of ten frames end to end, each naming its own clip from 20 to 27. For i = 2
  // that is clip 22 at frames 20 to 30. The comma goes before all but the first, since JSON allows
  // none after the last.
  for (int i = 0; i < 8; ++i) {
    items += (i ? "," : "") + std::string(R"({"clip": )") + std::to_string(20 + i) + R"(, "start": )" +
             std::to_string(i * 10) + R"(, "end": )" + std::to_string(i * 10 + 10) + "}";
  }
  // The project has no clips at all, so each of the eight items is a finding of the same kind.
  Write("p.json", R"({"name": "p", "frameRate": 30, "tracks": [{"id": 1, "type": "video", "items": [)" +
                      items + "]}]}");
  GvedlRun run = Run("export p.json -o P.EDL");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(LinesWith(run.err, "which is no clip of the project"), 5u) << run.err;
  EXPECT_NE(run.err.find("gvedl: warning: 3 more like these (no-clip)\n"), std::string::npos) << run.err;
  // Clip 25 is the sixth item (i = 5), the first one that must be folded into the count: 8
  // findings less 5 printed leaves 3.
  EXPECT_EQ(run.err.find("clip 25"), std::string::npos) << run.err;
  std::vector<std::string> expected;
  for (int i = 0; i < 5; ++i) {
    expected.push_back(
        "the item at frames " + std::to_string(i * 10) + " to " + std::to_string(i * 10 + 10) +
        " on track 1 names clip " + std::to_string(20 + i) +
        ", which is no clip of the project: the EDL lays it as a clip of nothing, from reel AUX at "
        "00:00:00:00");
  }
  expected.push_back("3 more like these (no-clip)");
  EXPECT_EQ(WarningsDiffer(expected, WarningsPrinted(run.err, fs::path())), "");
}

// Record spans and B-reel counts as the cases' expected lists show them.
TEST_F(ExportWarningsTest, TheSummaryFollowsWhatWasWritten) {
  // Covers the three endings of the summary line: B-reel after the main list, B-reel in its own
  // file, and no B-reel clips. The last run checks that -q drops the line.
  fs::path cases = fs::path(GVEDL_TEST_DATA) / "e2e";
  GvedlRun inlined =
      Run("export '" + (cases / "breel_clip7" / "project.json").string() + "' -o C7.EDL --b-roll-inline");
  EXPECT_EQ(inlined.status, 0) << inlined.err;
  EXPECT_NE(inlined.err.find("gvedl: wrote C7.EDL\n"), std::string::npos) << inlined.err;
  EXPECT_NE(
      inlined.err.find("gvedl: C7.EDL: 8 events, 01:00:00:00 to 01:00:33:10; 2 clips to the B-reel, after "
                       "the main list\n"),
      std::string::npos)
      << inlined.err;

  GvedlRun separate = Run("export '" + (cases / "breel_speed" / "project.json").string() +
                          "' -o S.EDL --b-reel-output S.BREEL --b-roll-file");
  EXPECT_EQ(separate.status, 0) << separate.err;
  EXPECT_NE(separate.err.find("gvedl: S.EDL: 5 events, 01:00:00:00 to 01:00:16:20; 2 clips to the B-reel, in "
                              "S.BREEL\n"),
            std::string::npos)
      << separate.err;

  GvedlRun none = Run("export '" + (cases / "cuts" / "project.json").string() + "' -o CUTS.EDL --no-b-roll");
  EXPECT_NE(none.err.find("gvedl: CUTS.EDL: "), std::string::npos) << none.err;
  EXPECT_NE(none.err.find("; no clips to the B-reel\n"), std::string::npos) << none.err;

  GvedlRun quiet = Run("export '" + (cases / "cuts" / "project.json").string() + "' -o Q.EDL --no-b-roll -q");
  EXPECT_EQ(quiet.status, 0) << quiet.err;
  // The colon right after the file name marks the summary; a "wrote Q.EDL" line would not match,
  // so this says nothing about that one.
  EXPECT_EQ(quiet.err.find("gvedl: Q.EDL: "), std::string::npos) << quiet.err;
}

}  // namespace
