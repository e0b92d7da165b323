// `gvedl export --range`: a part of the timeline in its record time codes.
// The hand-worked case of a range inside a dissolve and a key is in
// tests/data/e2e/range_dissolve_key; here the same range as IN+DURATION, the
// start --start gives, and ranges that name no part of the timeline.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/CommandFolder.h"
#include "tests/support/TestFiles.h"

namespace {

class RangeTest : public CommandFolder {
 protected:
  void SetUp() override {
    CommandFolder::SetUp();
    // 300 frames at 30 fps: from 01:00:00:00 to 01:00:10:00.
    Put("p.json",
        ReadWholeFile(std::filesystem::path(GVEDL_TEST_DATA) / "e2e/range_dissolve_key/project.json"));
  }
  std::string Expected() const {
    return ReadWholeFile(std::filesystem::path(GVEDL_TEST_DATA) / "e2e/range_dissolve_key/expected.edl");
  }
  std::string options = " -o OUT.EDL --no-b-roll --settings settings";
};

TEST_F(RangeTest, InAndDurationIsInAndOut) {
  ASSERT_EQ(Run("export p.json --range 01:00:03:25+00:00:03:15" + options), 0) << errors;
  EXPECT_EQ(Read("OUT.EDL"), Expected());
}

// --start moves the list, not the range: the events are the range's, from 10:00:00:00.
TEST_F(RangeTest, StartGivesTheListsStart) {
  ASSERT_EQ(Run("export p.json --range 01:00:03:25-01:00:07:10 --start 10:00:00:00" + options), 0) << errors;
  EXPECT_NE(
      Read("OUT.EDL").find("0001 TAPE02 V      D    015 00:20:00:15 00:20:03:10  10:00:00:00 10:00:02:25"),
      std::string::npos)
      << Read("OUT.EDL");
}

// A timeline of another tool is cut alike, in its own record time codes:
// of two cuts at 25 fps from 01:00:00:00, the second half of the first (from
// 00:00:11:00 in its source) and the first 15 frames of the second.
TEST_F(RangeTest, ATimelineOfAnotherToolIsCutInItsOwnTimeCodes) {
  Put("l.edl",
      "TITLE: TWO CUTS\n"
      "001  TAPE01   V     C        00:00:10:00 00:00:12:00 01:00:00:00 01:00:02:00\n"
      "002  TAPE02   V     C        00:00:20:00 00:00:21:00 01:00:02:00 01:00:03:00\n");
  ASSERT_EQ(Run("export l.edl --frame-rate 25 --range 01:00:01:00-01:00:02:15" + options), 0) << errors;
  EXPECT_EQ(Read("OUT.EDL"),
            "\r\nTWO CUTS\r\nGVG SUPER EDIT V4.X - V7.X FROM TALVO VELDRANE V4.01\r\nSMPTE FRAME CODE\r\n\r\n"
            "0001 TAPE01 V      C        00:00:11:00 00:00:12:00  01:00:01:00 01:00:02:00    \r\n"
            "0002 TAPE02 V      C        00:00:20:00 00:00:20:15  01:00:02:00 01:00:02:15    \r\n");
}

TEST_F(RangeTest, ARangeThatNamesNoPartOfTheTimelineIsRefused) {
  const std::string kOutside = "the timeline runs from 01:00:00:00 to 01:00:10:00";
  const struct {
    const char* range;
    std::string why;
  } kRefused[] = {
      {"01:00:03:25", "give IN-OUT or IN+DURATION, each as HH:MM:SS:FF"},
      {"01:00:03:25..01:00:07:10", "give IN-OUT or IN+DURATION, each as HH:MM:SS:FF"},
      {"1:00:03:25-01:00:07:10", "give IN-OUT or IN+DURATION, each as HH:MM:SS:FF"},
      {"01:00:03:30-01:00:07:10",
       "\"01:00:03:30\": frame 30 does not exist at 30 frames per second (00 to 29)"},
      {"01:00:03:25-01:60:07:10", "\"01:60:07:10\": the minutes must be 00 to 59"},
      {"01:00:07:10-01:00:03:25", "its end is not after its start"},
      {"01:00:05:00+00:00:00:00", "its end is not after its start"},
      {"01:00:05:00+00:00:00;10", "a duration counts frames: write it HH:MM:SS:FF"},
      {"00:59:00:00-01:00:03:00", kOutside},
      {"01:00:05:00-01:00:10:01", kOutside},
      {"01:00:10:00+00:00:01:00", kOutside},
  };
  for (const auto& refused : kRefused) {
    SCOPED_TRACE(refused.range);
    EXPECT_EQ(Run(std::string("export p.json --range '") + refused.range + "'" + options), 2);
    EXPECT_EQ(errors, std::string("gvedl: --range \"") + refused.range + "\": " + refused.why + "\n");
  }
  EXPECT_EQ(Names(), (std::vector<std::string>{"p.json"}));
}

}  // namespace
