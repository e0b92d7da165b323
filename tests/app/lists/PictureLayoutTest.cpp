// What the picture reads off a list, checked on the end-to-end cases' own
// expected lists: transitions as crossings, keys as opacity shapes, gain
// notes as level lines, B-reel dubs, sub-events and speeds.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "app/lists/PictureLayout.h"
#include "app/lists/ReadGvgList.h"
#include "app/lists/ReelColours.h"
#include "app/lists/SvgText.h"
#include "app/lists/TimeRuler.h"
#include "tests/support/TestFiles.h"

namespace {

constexpr int64_t kOneHour = 108000;  // 01:00:00:00 at 30 fps

PictureLayout LayOutCase(const std::string& name) {
  std::string bytes = ReadWholeFile(std::string(GVEDL_TEST_DATA) + "/e2e/" + name + "/expected.edl");
  EXPECT_FALSE(bytes.empty()) << name;
  return LayOutPicture(ReadGvgList(bytes, 30).list);
}

TEST(LayOutPicture, TransitionsAreCrossingsBeforeTheIncomingBox) {
  PictureLayout layout = LayOutCase("dissolve_wipe");
  ASSERT_EQ(layout.crossings.size(), 2u);
  const PictureCrossing& dissolve = layout.crossings[0];
  EXPECT_EQ(dissolve.lane, PictureLane::kVideo);
  EXPECT_EQ(dissolve.start, kOneHour + 150);
  EXPECT_EQ(dissolve.end, kOneHour + 180);
  EXPECT_EQ(dissolve.outgoing.reel, "TAPE01");
  EXPECT_EQ(dissolve.incoming.reel, "TAPE02");
  EXPECT_EQ(dissolve.code, "D 030");
  EXPECT_EQ(layout.crossings[1].code, "W003 020");
  ASSERT_EQ(layout.boxes.size(), 3u);
  EXPECT_EQ(layout.boxes[1].start, kOneHour + 180);  // the incoming box after the crossing
  EXPECT_EQ(layout.boxes[1].end, kOneHour + 400);
  EXPECT_EQ(layout.first, kOneHour);
  EXPECT_EQ(layout.last, kOneHour + 490);
  EXPECT_EQ(layout.reels, (std::vector<std::string>{"TAPE01", "TAPE02", "TAPE03"}));
}

TEST(LayOutPicture, KeysFadeInOverTheirDurationAndOutAfterTheirRecordOut) {
  PictureLayout layout = LayOutCase("keys_fades");
  ASSERT_GE(layout.keys.size(), 3u);
  const PictureKey& fadeIn = layout.keys[0];  // K 010 from 01:00:00:00 to 01:00:01:10
  EXPECT_EQ(fadeIn.source.reel, "KEY05");
  EXPECT_EQ(fadeIn.background.reel, "TAPE01");
  EXPECT_EQ(fadeIn.type, "LUMINANCE");
  ASSERT_EQ(fadeIn.levels.size(), 3u);
  EXPECT_EQ(fadeIn.levels[0].frame, kOneHour);
  EXPECT_EQ(fadeIn.levels[0].level, 0);
  EXPECT_EQ(fadeIn.levels[1].frame, kOneHour + 10);
  EXPECT_EQ(fadeIn.levels[1].level, 1);
  EXPECT_EQ(fadeIn.levels[2].frame, kOneHour + 40);
  const PictureKey& fadeOut = layout.keys[2];  // K O 020 at 01:00:04:20
  ASSERT_EQ(fadeOut.levels.size(), 3u);
  EXPECT_EQ(fadeOut.levels[0].level, 1);
  EXPECT_EQ(fadeOut.levels[1].frame, kOneHour + 140);
  EXPECT_EQ(fadeOut.levels[2].frame, kOneHour + 160);
  EXPECT_EQ(fadeOut.levels[2].level, 0);
}

TEST(LayOutPicture, AudioCrossfadesAndGainNotesStayOnTheirChannels) {
  PictureLayout layout = LayOutCase("audio_crossfade");
  int a1 = 0, a2 = 0, other = 0;
  for (const PictureCrossing& c : layout.crossings) {
    (c.lane == PictureLane::kAudio1 ? a1 : c.lane == PictureLane::kAudio2 ? a2 : other)++;
  }
  EXPECT_EQ(a1, 1);
  EXPECT_EQ(a2, 1);
  EXPECT_EQ(other, 0);
  ASSERT_EQ(layout.levelLines.size(), 4u);  // two events with gain notes, on A1 and A2 each
  const PictureLevelLine& rising = layout.levelLines[2];
  ASSERT_EQ(rising.points.size(), 3u);
  EXPECT_EQ(rising.points[0].level, 0);  // -INF
  EXPECT_EQ(rising.points[1].frame, kOneHour + 100);
  EXPECT_GT(rising.points[1].level, 0.5);
}

TEST(LayOutPicture, BReelDubsTakeTheReelTheyWereDubbedFrom) {
  PictureLayout layout = LayOutCase("breel_clip7");
  std::vector<std::string> dubbed;
  for (const PictureBox& box : layout.boxes) {
    if (box.source.fromBReel) dubbed.push_back(std::to_string(box.number) + " " + box.source.reel);
  }
  EXPECT_EQ(dubbed, (std::vector<std::string>{"2 R7", "5 R7", "7 R3"}));
  EXPECT_EQ(std::count(layout.reels.begin(), layout.reels.end(), "B.REEL"), 0);
}

TEST(LayOutPicture, SubEventsAndSpeedsBelongToTheirEvent) {
  PictureLayout layout = LayOutCase("peg_slv_example");
  ASSERT_EQ(layout.subEvents.size(), 1u);
  EXPECT_EQ(layout.subEvents[0].reel, "TAPE07");
  EXPECT_EQ(layout.subEvents[0].start, kOneHour + 300);
  EXPECT_EQ(layout.subEvents[0].end, kOneHour + 600);
  auto slow = std::find_if(layout.boxes.begin(), layout.boxes.end(), [](const PictureBox& b) {
    return b.number == 3 && b.lane == PictureLane::kVideo;
  });
  ASSERT_NE(slow, layout.boxes.end());
  EXPECT_EQ(slow->speed, "50%");
}

TEST(GainLevel, MapsTheNotesDecibelsOntoTheLane) {
  EXPECT_EQ(GainLevel("-INF"), 0);
  EXPECT_EQ(GainLevel("+6.0"), 1);
  EXPECT_LT(GainLevel("-20"), GainLevel("-1.9"));
  EXPECT_LT(GainLevel("-1.9"), GainLevel("0"));
  EXPECT_EQ(GainLevel("LOUD"), 0);
}

TEST(TickStep, StaysReadableFromSecondsToHours) {
  const struct {
    int64_t frames;
    int64_t step;  // frames between labelled ticks
  } kCases[] = {
      {300, 30},               // 10 seconds: every second
      {30 * 60, 150},          // a minute: every 5 seconds
      {30 * 3600, 9000},       // an hour: every 5 minutes
      {2 * 30 * 3600, 18000},  // two hours: every 10 minutes
      {0, 30},                 // nothing: still a step
  };
  for (const auto& c : kCases) EXPECT_EQ(TickStep(c.frames, 1600, 30, 90), c.step) << c.frames;
  EXPECT_EQ(Ticks(95, 190, 30), (std::vector<int64_t>{120, 150, 180}));
}

TEST(XmlEscaped, LeavesNoMarkupAndOnlyAscii) {
  EXPECT_EQ(XmlEscaped("A&B <C> \"D\" 'E'"), "A&amp;B &lt;C&gt; &quot;D&quot; &apos;E&apos;");
  EXPECT_EQ(XmlEscaped(std::string("\x01\r\n\xE9", 4)), "????");
}

TEST(ColourReels, KeepsBlackAndAuxApartAndPatternsRepeats) {
  std::vector<std::string> reels = {"BLK", "AUX"};
  for (int i = 0; i < 8; ++i) reels.push_back("R" + std::to_string(i));
  std::vector<ReelColour> colours = ColourReels(reels);
  EXPECT_EQ(colours[0].fill, "#000000");
  EXPECT_EQ(colours[1].fill, "#999999");
  EXPECT_EQ(colours[2].pattern, 0);
  EXPECT_EQ(colours[9].fill, colours[2].fill);  // the eighth reel repeats the first colour...
  EXPECT_EQ(colours[9].pattern, 1);             // ...with stripes
}

// Every colour with every pattern tells 21 reels apart; only the 22nd looks
// like one before it (the first).
TEST(ColourReels, AllPairsOfColourAndPatternBeforeOneRepeats) {
  std::vector<std::string> reels;
  for (int i = 0; i < 22; ++i) reels.push_back("R" + std::to_string(i));
  std::vector<ReelColour> colours = ColourReels(reels);
  std::set<std::pair<std::string, int>> seen;
  for (size_t i = 0; i < 21; ++i) {
    EXPECT_TRUE(seen.insert({colours[i].fill, colours[i].pattern}).second)
        << "reel " << i << " repeats one before";
  }
  EXPECT_EQ(colours[21].fill, colours[0].fill);
  EXPECT_EQ(colours[21].pattern, colours[0].pattern);
}

}  // namespace
