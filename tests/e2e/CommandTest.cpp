// The gvedl command as a user runs it: remembered choices, default output
// names, refused options and files that cannot be written.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/TestFiles.h"
#include "tests/support/TestFolder.h"

namespace fs = std::filesystem;

namespace {

/// The lines of `text` that do not begin with `prefix`: a refusal's message
/// stays one line whatever the project's warnings before it.
size_t LinesWithout(const std::string& text, const std::string& prefix) {
  std::istringstream lines(text);
  size_t count = 0;
  for (std::string line; std::getline(lines, line);) count += line.rfind(prefix, 0) == 0 ? 0 : 1;
  return count;
}

class CommandTest : public testing::Test {
 protected:
  void SetUp() override {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    work = FreshTestFolder("command-" + std::string(info->name()));
    WriteProject("proj1.json", 30);
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(work);
  }

  void WriteProject(const std::string& name, int frameRate) {
    std::ofstream(work / name) << R"({"name": "proj1", "frameRate": )" << frameRate
                               << R"(, "timelineEnd": 30})";
  }

  /// Runs gvedl with `args` in the work folder; its exit status. stderr is kept.
  int Run(const std::string& args) {
    std::string command = "cd '" + work.string() + "' && '" + GVEDL_BINARY + "' " + args +
                          " --settings settings > stdout.txt 2> stderr.txt";
    int raw = std::system(command.c_str());
    errors = ReadWholeFile(work / "stderr.txt");
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }

  fs::path work;
  std::string errors;
};

TEST_F(CommandTest, DefaultNamesComeFromTheProject) {
  EXPECT_EQ(Run("export proj1.json"), 0) << errors;
  EXPECT_TRUE(fs::exists(work / "PROJ1.EDL"));
  // No event goes to the B-reel: its list, by its default name, is not made.
  EXPECT_FALSE(fs::exists(work / "PROJ1.EDL.BREEL"));
  EXPECT_NE(errors.find("gvedl: PROJ1.EDL.BREEL not written: no event went to the B-reel\n"),
            std::string::npos)
      << errors;
  EXPECT_NE(ReadWholeFile(work / "PROJ1.EDL").find("\r\nPROJ1\r\n"), std::string::npos);
}

TEST_F(CommandTest, ChoicesAreRememberedFromOneExportToTheNext) {
  EXPECT_EQ(Run("export proj1.json -o FIRST.EDL --b-roll-inline"), 0) << errors;
  EXPECT_FALSE(fs::exists(work / "PROJ1.EDL.BREEL"));  // only one file asked for
  EXPECT_EQ(Run("export proj1.json -o SECOND.EDL"), 0) << errors;
  EXPECT_FALSE(fs::exists(work / "PROJ1.EDL.BREEL"));
  EXPECT_EQ(Run("export proj1.json -o THIRD.EDL --no-b-roll"), 0) << errors;
  // With B-roll off the separate-file box cannot be used: the remembered
  // "off" must not be fought with --b-roll-file.
  EXPECT_EQ(Run("export proj1.json -o FOURTH.EDL --b-roll-file"), 2);
  EXPECT_NE(errors.find("--b-roll-file"), std::string::npos) << errors;
}

// The EDL of an earlier run stays as it was when the B-reel file cannot be had.
TEST_F(CommandTest, ABReelFileThatCannotBeCreatedFailsTheCommand) {
  std::ofstream(work / "OUT.EDL") << "last week's list";
  EXPECT_EQ(Run("export proj1.json -o OUT.EDL --b-reel-output missing/OUT.BREEL"), 3);
  EXPECT_NE(errors.find("missing/OUT.BREEL"), std::string::npos) << errors;
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
  EXPECT_EQ(ReadWholeFile(work / "OUT.EDL"), "last week's list");
}

TEST_F(CommandTest, WriteErrorsAreReported) {
  EXPECT_EQ(Run("export proj1.json -o /dev/full --b-roll-inline"), 3);
  EXPECT_NE(errors.find("/dev/full"), std::string::npos) << errors;
  EXPECT_EQ(errors.find("wrote"), std::string::npos) << errors;
}

TEST_F(CommandTest, RefusedInputHasOneClearMessage) {
  WriteProject("pal.json", 25);
  std::ofstream(work / "bad.json") << R"({"name": "x", "frameRate": 30, "tracks": [{"id": 0, "type": "video",
      "items": [{"clip": 1, "start": 10, "end": 5}]}]})";
  std::string tenTracks = "export '" + std::string(GVEDL_TEST_DATA) +
                          "/otio/audio_channels_a7_a10/timeline.otio' -o P.EDL --audio-tracks ";
  const struct {
    std::string args;
    const char* says;
  } kCases[] = {
      {"export pal.json -o P.EDL --drop-frame", "--drop-frame"},
      {"export proj1.json -o P.EDL --no-b-roll --b-roll-file", "--b-roll-file"},
      {"export proj1.json -o proj1.json", "proj1.json"},
      {"export bad.json -o P.EDL", "tracks[0].items[0].end"},
      {"export missing.json", "missing.json"},
      {"export proj1.json --start 1:2:x", "--start"},
      {"export proj1.json --audio loud", "--audio"},
      {"export proj1.json -o P.EDL --audio-tracks 1", "--audio-tracks chooses the channels"},
      {tenTracks + "1,2,3,4,5", "one to four track numbers"},
      {tenTracks + "1,x", "\"x\" is not a track number"},
      {tenTracks + "7,7", "track 7 is named twice"},
      {tenTracks + "7,", "one to four track numbers"},
      {tenTracks + "11", "there is no audio track 11; the timeline has 10"},
      // A negative size would wrap round to no limit at all.
      {"export proj1.json -o P.EDL --max-project-size -1", "--max-project-size: \"-1\" is not a size"},
      {"export proj1.json -o P.EDL --max-project-size -5MB", "--max-project-size"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(Run(c.args), 2) << c.args << "\n" << errors;
    EXPECT_NE(errors.find(c.says), std::string::npos) << c.args << "\n" << errors;
    EXPECT_EQ(LinesWithout(errors, "gvedl: warning: "), 1) << c.args << "\n" << errors;
  }
  EXPECT_FALSE(fs::exists(work / "P.EDL"));
}

// Controllers number events with four digits: the EDL stops after event
// 9999, and the command says the EDL is incomplete instead of succeeding.
TEST_F(CommandTest, MoreEventsThanAnEdlCanNumberFailTheCommand) {
  std::ofstream project(work / "long.json");
  project
      << R"({"name": "long", "frameRate": 30, "files": [{"id": 1, "reel": "R"}], "clips": [{"id": 1, "file": 1,
      "in": 0}], "tracks": [{"id": 1, "type": "video", "items": [)";
  for (int i = 0; i < 10000; ++i)
    project << (i ? "," : "") << R"({"clip": 1, "start": )" << i << R"(, "end": )" << i + 1 << "}";
  project << "]}]}";
  project.close();
  std::ofstream(work / "LONG.EDL") << "last week's list";
  EXPECT_EQ(Run("export long.json -o LONG.EDL --b-roll-inline"), 4);
  EXPECT_EQ(
      errors,
      "gvedl: the export could not complete: The EDL stops at event 9999. Events left out: 1; nothing was "
      "written (--split writes it as numbered lists)\n");
  EXPECT_EQ(ReadWholeFile(work / "LONG.EDL"), "last week's list");
  // What the list would have held: written to a device, which is never staged.
  EXPECT_EQ(Run("export long.json -o /dev/stdout --b-roll-inline"), 4);
  std::string edl = ReadWholeFile(work / "stdout.txt");
  EXPECT_NE(edl.find("\r\n9999 R "), std::string::npos);
  EXPECT_EQ(edl.find("\r\n0000 "), std::string::npos);
  EXPECT_EQ(edl.substr(edl.size() - 84, 6), "\r\n9999");
}

}  // namespace
