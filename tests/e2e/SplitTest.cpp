// `gvedl export --split`: a timeline whose list is longer than asked written
// as numbered lists, each cut where the rule puts it, each starting where the
// last ended, each a list `gvedl check` passes; the expected lists and
// events are worked out by hand.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/CommandFolder.h"
#include "tests/support/TestFiles.h"

namespace {

class SplitTest : public CommandFolder {
 protected:
  /// A project of `clips` cuts of 10 frames on video A at 30 fps, from reels
  /// R1 and R2 in turn, each played from its time code 00:00:00:00.
  void PutCuts(const std::string& name, int clips) const {
    std::ofstream project(work / "p.json");
    project << R"({"name": ")" << name << R"(", "frameRate": 30, "files": [
      {"id": 1, "reel": "R1", "timecode": "00:00:00:00"}, {"id": 2, "reel": "R2", "timecode": "00:00:00:00"}],
      "clips": [{"id": 1, "file": 1, "in": 0}, {"id": 2, "file": 2, "in": 0}],
      "tracks": [{"id": 0, "type": "video", "items": [)";
    for (int i = 0; i < clips; ++i) {
      project << (i ? "," : "") << R"({"clip": )" << 1 + i % 2 << R"(, "start": )" << 10 * i << R"(, "end": )"
              << 10 * i + 10 << "}";
    }
    project << "]}]}";
  }

  /// The lines of a list, without their CR LF.
  std::vector<std::string> LinesOf(const std::string& name) const {
    std::vector<std::string> lines;
    std::istringstream in(Read(name));
    for (std::string line; std::getline(in, line);) lines.push_back(line.substr(0, line.size() - 1));
    return lines;
  }

  std::string settings = " --settings settings";
};

const char* const kHeading =
    "GVG SUPER EDIT V4.X - V7.X FROM TALVO VELDRANE V4.01\r\nSMPTE FRAME CODE\r\n\r\n";

/// One cut of 10 frames from the source's 00:00:00:00 (reel as the list shows it).
std::string Cut(const char* number, const char* reel, const char* in, const char* out) {
  return std::string(number) + " " + reel + "     V      C        00:00:00:00 00:00:00:10  " + in + " " +
         out + "    ";
}

// Seven cuts of 10 frames, at most three events a list: 3, 3 and 1, from
// 10:00:00:00 as --start says; the second list starts at frame 30 (1 s),
// the third at frame 60 (2 s).
TEST_F(SplitTest, SevenCutsInListsOfThree) {
  PutCuts("cuts", 7);
  ASSERT_EQ(Run("export p.json -o OUT.EDL --no-b-roll --start 10:00:00:00 --split-events 3" + settings), 0)
      << errors;
  EXPECT_EQ(Read("OUT_1.EDL"), "\r\nCUTS PART 1 OF 3\r\n" + std::string(kHeading) +
                                   Cut("0001", "R1", "10:00:00:00", "10:00:00:10") + "\r\n" +
                                   Cut("0002", "R2", "10:00:00:10", "10:00:00:20") + "\r\n" +
                                   Cut("0003", "R1", "10:00:00:20", "10:00:01:00") + "\r\n");
  EXPECT_EQ(Read("OUT_2.EDL"), "\r\nCUTS PART 2 OF 3\r\n" + std::string(kHeading) +
                                   Cut("0001", "R2", "10:00:01:00", "10:00:01:10") + "\r\n" +
                                   Cut("0002", "R1", "10:00:01:10", "10:00:01:20") + "\r\n" +
                                   Cut("0003", "R2", "10:00:01:20", "10:00:02:00") + "\r\n");
  EXPECT_EQ(Read("OUT_3.EDL"), "\r\nCUTS PART 3 OF 3\r\n" + std::string(kHeading) +
                                   Cut("0001", "R1", "10:00:02:00", "10:00:02:10") + "\r\n");
  EXPECT_EQ(errors,
            "gvedl: wrote OUT_1.EDL\ngvedl: wrote OUT_2.EDL\ngvedl: wrote OUT_3.EDL\n"
            "gvedl: OUT_1.EDL: 3 events, 10:00:00:00 to 10:00:01:00; no clips to the B-reel\n"
            "gvedl: OUT_1.EDL: the list plays the timeline\n"
            "gvedl: OUT_2.EDL: 3 events, 10:00:01:00 to 10:00:02:00; no clips to the B-reel\n"
            "gvedl: OUT_2.EDL: the list plays the timeline\n"
            "gvedl: OUT_3.EDL: 1 event, 10:00:02:00 to 10:00:02:10; no clips to the B-reel\n"
            "gvedl: OUT_3.EDL: the list plays the timeline\n");
  for (const char* list : {"OUT_1.EDL", "OUT_2.EDL", "OUT_3.EDL"})
    EXPECT_EQ(Run(std::string("check ") + list), 0);
}

// 25,000 cuts of 10 frames: 9999, 9999 and 5002 events. The first list ends
// at frame 99990 (3333 s: 01:55:33:00), the second at 199980 (6666 s:
// 02:51:06:00), the third at 250000 (8333 s 10 frames: 03:18:53:10). Event
// 9999 of the first is cut 9998 (even: R1, from frame 99980, 01:55:32:20);
// the second starts with cut 9999 (R2) and ends with cut 19997 (R2, from
// 02:51:05:20); the third starts with cut 19998 (R1) and ends with cut
// 24999 (R2, from frame 249990: 03:18:53:00). Each has its B-reel list.
TEST_F(SplitTest, TwentyFiveThousandCutsInThreeLists) {
  PutCuts("long", 25000);
  ASSERT_EQ(Run("export p.json --split --b-roll --b-roll-file" + settings), 0) << errors;
  const struct {
    const char* name;
    const char* title;
    std::string first, last;
    size_t events;
  } kParts[] = {
      {"LONG_1.EDL", "LONG PART 1 OF 3", Cut("0001", "R1", "01:00:00:00", "01:00:00:10"),
       Cut("9999", "R1", "01:55:32:20", "01:55:33:00"), 9999},
      {"LONG_2.EDL", "LONG PART 2 OF 3", Cut("0001", "R2", "01:55:33:00", "01:55:33:10"),
       Cut("9999", "R2", "02:51:05:20", "02:51:06:00"), 9999},
      {"LONG_3.EDL", "LONG PART 3 OF 3", Cut("0001", "R1", "02:51:06:00", "02:51:06:10"),
       Cut("5002", "R2", "03:18:53:00", "03:18:53:10"), 5002},
  };
  for (const auto& part : kParts) {
    SCOPED_TRACE(part.name);
    std::vector<std::string> lines = LinesOf(part.name);
    ASSERT_EQ(lines.size(), 5 + part.events);  // an empty line, the title, two heading lines, an empty line
    EXPECT_EQ(lines[1], part.title);
    EXPECT_EQ(lines[5], part.first);
    EXPECT_EQ(lines.back(), part.last);
    EXPECT_EQ(Run(std::string("check ") + part.name), 0) << output;
    EXPECT_FALSE(std::filesystem::exists(work / (std::string(part.name) + ".BREEL")));  // no B-reel events
  }
  // The warning that the list stops at event 9999 is not said: it does not.
  EXPECT_EQ(errors.find("warning"), std::string::npos) << errors;
}

// Black between the cuts makes two events of each span between cut places,
// so the lists are more than the places foretell: three lists of 2, 2 and 1
// events, at frames 0, 20 (01:00:00:20) and 40 (01:00:01:10), each titled
// of three.
TEST_F(SplitTest, MoreListsThanThePlacesForetell) {
  Put("p.json", R"({"name": "gaps", "frameRate": 30, "files": [{"id": 1, "reel": "R1"}],
    "clips": [{"id": 1, "file": 1, "in": 0}], "tracks": [{"id": 0, "type": "video", "items": [
      {"clip": 1, "start": 0, "end": 10}, {"clip": 1, "start": 20, "end": 30}, {"clip": 1, "start": 40, "end": 50}]}]})");
  ASSERT_EQ(Run("export p.json -o OUT.EDL --no-b-roll --split-events 2" + settings), 0) << errors;
  EXPECT_EQ(errors,
            "gvedl: wrote OUT_1.EDL\ngvedl: wrote OUT_2.EDL\ngvedl: wrote OUT_3.EDL\n"
            "gvedl: OUT_1.EDL: 2 events, 01:00:00:00 to 01:00:00:20; no clips to the B-reel\n"
            "gvedl: OUT_1.EDL: the list plays the timeline\n"
            "gvedl: OUT_2.EDL: 2 events, 01:00:00:20 to 01:00:01:10; no clips to the B-reel\n"
            "gvedl: OUT_2.EDL: the list plays the timeline\n"
            "gvedl: OUT_3.EDL: 1 event, 01:00:01:10 to 01:00:01:20; no clips to the B-reel\n"
            "gvedl: OUT_3.EDL: the list plays the timeline\n");
  EXPECT_EQ(LinesOf("OUT_1.EDL")[1], "GAPS PART 1 OF 3");
  EXPECT_EQ(LinesOf("OUT_3.EDL")[1], "GAPS PART 3 OF 3");
}

// Each list is read back against its own part: the third cut plays its
// clip at 500%, which a PEG holds only up to 300%. The third list starts at
// frame 20 (01:00:00:20), where the clip's source is at its first frame;
// the difference is said with that list's record times, in its own
// summary. Under --strict it refuses the run, and no list is written.
TEST_F(SplitTest, EachListIsReadBackAgainstItsPart) {
  Put("p.json",
      R"({"name": "fast", "frameRate": 30, "files": [{"id": 1, "reel": "R1", "timecode": "00:00:00:00"}],
    "clips": [{"id": 1, "file": 1, "in": 0}, {"id": 3, "file": 1, "in": 0, "speed": 500}],
    "tracks": [{"id": 0, "type": "video", "items": [
      {"clip": 1, "start": 0, "end": 10}, {"clip": 1, "start": 10, "end": 20}, {"clip": 3, "start": 20, "end": 30}]}]})");
  const std::string difference =
      "01:00:00:20 to 01:00:01:00 V (video A, clip 3): speed lost: the timeline has \"R1\" 00:00:00:00 at "
      "500%, "
      "the list plays \"R1\" 00:00:00:00 at 300%\n";
  ASSERT_EQ(Run("export p.json -o OUT.EDL --no-b-roll --split-events 1" + settings), 0) << errors;
  EXPECT_EQ(errors, "gvedl: warning: " + difference +
                        "gvedl: wrote OUT_1.EDL\ngvedl: wrote OUT_2.EDL\ngvedl: wrote OUT_3.EDL\n"
                        "gvedl: OUT_1.EDL: 1 event, 01:00:00:00 to 01:00:00:10; no clips to the B-reel\n"
                        "gvedl: OUT_1.EDL: the list plays the timeline\n"
                        "gvedl: OUT_2.EDL: 1 event, 01:00:00:10 to 01:00:00:20; no clips to the B-reel\n"
                        "gvedl: OUT_2.EDL: the list plays the timeline\n"
                        "gvedl: OUT_3.EDL: 1 event, 01:00:00:20 to 01:00:01:00; no clips to the B-reel\n"
                        "gvedl: OUT_3.EDL: 1 difference (1 kind)\n");
  std::filesystem::remove_all(work / "settings");
  for (const char* list : {"OUT_1.EDL", "OUT_2.EDL", "OUT_3.EDL"}) std::filesystem::remove(work / list);
  EXPECT_EQ(Run("export p.json -o OUT.EDL --no-b-roll --split-events 1 --strict" + settings), 2);
  EXPECT_EQ(errors, "gvedl: error: " + difference +
                        "gvedl: --strict: 1 warning is taken as an error; nothing was written\n");
  EXPECT_FALSE(std::filesystem::exists(work / "OUT_1.EDL"));
  // Allowed, it is written, and the warnings' file holds it with that list's record times.
  EXPECT_EQ(Run("export p.json -o OUT.EDL --no-b-roll --split-events 1 --strict --allow speed-lost "
                "--warnings-json w.json" +
                settings),
            0)
      << errors;
  std::string json = Read("w.json");
  EXPECT_NE(json.find(R"("kind": "speed-lost")"), std::string::npos) << json;
  EXPECT_NE(json.find(R"("recordIn": "01:00:00:20")"), std::string::npos) << json;
}

TEST_F(SplitTest, AListThatFitsIsWrittenAsWithoutSplit) {
  PutCuts("cuts", 7);
  ASSERT_EQ(Run("export p.json -o ONE.EDL --no-b-roll --split-events 7" + settings), 0) << errors;
  ASSERT_EQ(Run("export p.json -o TWO.EDL --no-b-roll" + settings), 0) << errors;
  EXPECT_EQ(Read("ONE.EDL"), Read("TWO.EDL"));
  EXPECT_EQ(Names(), (std::vector<std::string>{"ONE.EDL", "TWO.EDL", "p.json", "settings"}));
}

// Without -o the lists take the project's name as the module offers it:
// upper-cased, a path separator made "_".
TEST_F(SplitTest, DefaultNamesAreSafeFileNames) {
  PutCuts("act 1/2", 4);
  ASSERT_EQ(Run("export p.json --no-b-roll --split-events 2" + settings), 0) << errors;
  EXPECT_EQ(Names(), (std::vector<std::string>{"ACT 1_2_1.EDL", "ACT 1_2_2.EDL", "p.json", "settings"}));
}

TEST_F(SplitTest, WhatCannotBeNumberedOrTakesOneListIsRefused) {
  PutCuts("cuts", 7);
  EXPECT_EQ(Run("export p.json -o - --split-events 3" + settings), 2);
  EXPECT_EQ(errors, "gvedl: --split writes numbered files: - is no file to number\n");
  EXPECT_EQ(Run("export p.json --picture p.svg --split-events 3" + settings), 2);
  EXPECT_EQ(errors,
            "gvedl: --split writes several lists: --picture, --reel-table and --interactive take one\n");
  EXPECT_EQ(Run("export p.json --split-events 0" + settings), 2);
  EXPECT_EQ(Names(), (std::vector<std::string>{"p.json"}));
}

}  // namespace
