// What the picture reads off a list, checked on the end-to-end cases' own
// expected lists: transitions as crossings, keys as opacity shapes, gain
// notes as level lines, B-reel dubs, sub-events and speeds.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "app/lists/ListPicture.h"
#include "app/lists/PictureLayout.h"
#include "app/lists/ReadGvgList.h"
#include "app/lists/ReadPictureView.h"
#include "app/lists/ReelColours.h"
#include "app/lists/SvgText.h"
#include "app/lists/TimeRuler.h"
#include "tests/support/TestFiles.h"

namespace {

constexpr int64_t kOneHour = 108000;  // 01:00:00:00 at 30 fps

// Lays out the expected list of one end-to-end case, read at 30 frames a second. The check for
// empty bytes is not fatal, so a missing case is reported by name before the test's own checks
// fail on the layout.
PictureLayout LayOutCase(const std::string& name) {
  std::string bytes = ReadWholeFile(std::string(GVEDL_TEST_DATA) + "/e2e/" + name + "/expected.edl");
  EXPECT_FALSE(bytes.empty()) << name;
  return LayOutPicture(ReadGvgList(bytes, 30).list);
}

// One cut and two transitions give three boxes but two crossings. The lanes alternate A, B, A,
// because each incoming source becomes the outgoing one of the next transition.
TEST(LayOutPicture, TransitionsAreCrossingsBeforeTheIncomingBox) {
  PictureLayout layout = LayOutCase("dissolve_wipe");
  ASSERT_EQ(layout.crossings.size(), 2u);
  const PictureCrossing& dissolve = layout.crossings[0];
  // A cut plays on machine A; each transition rolls its incoming source on the other machine.
  EXPECT_EQ(dissolve.outgoingLane, PictureLane::kVideoA);
  EXPECT_EQ(dissolve.lane, PictureLane::kVideoB);
  EXPECT_EQ(layout.crossings[1].outgoingLane, PictureLane::kVideoB);
  EXPECT_EQ(layout.crossings[1].lane, PictureLane::kVideoA);
  EXPECT_EQ(dissolve.tip.line, 8);
  // The code D 030 means a dissolve of 30 frames, which here run from 150 to 180 after the hour.
  EXPECT_EQ(dissolve.start, kOneHour + 150);
  EXPECT_EQ(dissolve.end, kOneHour + 180);
  EXPECT_EQ(dissolve.outgoing.reel, "TAPE01");
  EXPECT_EQ(dissolve.incoming.reel, "TAPE02");
  EXPECT_EQ(dissolve.code, "D 030");
  EXPECT_EQ(layout.crossings[1].code, "W003 020");
  ASSERT_EQ(layout.boxes.size(), 3u);
  EXPECT_EQ(layout.boxes[0].lane, PictureLane::kVideoA);
  EXPECT_EQ(layout.boxes[1].lane, PictureLane::kVideoB);
  EXPECT_EQ(layout.boxes[2].lane, PictureLane::kVideoA);
  EXPECT_EQ(layout.boxes[1].start, kOneHour + 180);  // the incoming box after the crossing
  EXPECT_EQ(layout.boxes[1].end, kOneHour + 400);
  EXPECT_EQ(layout.first, kOneHour);
  EXPECT_EQ(layout.last, kOneHour + 490);
  EXPECT_EQ(layout.reels, (std::vector<std::string>{"TAPE01", "TAPE02", "TAPE03"}));
}

// A key's levels are points of frame and opacity, 0 for invisible and 1 for full. A fade in has
// its ramp at the start and then holds; a fade out holds first and has its ramp at the end.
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
  // The record out 01:00:01:10 is 30 + 10 = 40 frames after the hour, so the key holds from frame
  // 10 to 40.
  EXPECT_EQ(fadeIn.levels[2].frame, kOneHour + 40);
  const PictureKey& fadeOut = layout.keys[2];  // K O 020 at 01:00:04:20
  ASSERT_EQ(fadeOut.levels.size(), 3u);
  EXPECT_EQ(fadeOut.levels[0].level, 1);
  // 01:00:04:20 is 4 * 30 + 20 = 140 frames after the hour. The fade of 20 frames starts there and
  // ends at 160, so the shape reaches past the event's record out.
  EXPECT_EQ(fadeOut.levels[1].frame, kOneHour + 140);
  EXPECT_EQ(fadeOut.levels[2].frame, kOneHour + 160);
  EXPECT_EQ(fadeOut.levels[2].level, 0);
}

TEST(LayOutPicture, AudioCrossfadesAndGainNotesStayOnTheirChannels) {
  PictureLayout layout = LayOutCase("audio_crossfade");
  // A crossing on any lane but the two audio ones lands in other, so one drawn on a video lane by
  // mistake is caught.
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
  // Each dubbed box is noted as its event number and its reel, so "2 R7" is event 2, dubbed from
  // R7. Comparing the whole list also catches a box wrongly marked as a dub.
  std::vector<std::string> dubbed;
  for (const PictureBox& box : layout.boxes) {
    if (box.source.fromBReel) dubbed.push_back(std::to_string(box.number) + " " + box.source.reel);
  }
  EXPECT_EQ(dubbed, (std::vector<std::string>{"2 R7", "5 R7", "7 R3"}));
  // The dubs go under their source reels, so the B-reel itself must not get an entry among the
  // reels.
  EXPECT_EQ(std::count(layout.reels.begin(), layout.reels.end(), "B.REEL"), 0);
}

TEST(LayOutPicture, SubEventsAndSpeedsBelongToTheirEvent) {
  PictureLayout layout = LayOutCase("peg_slv_example");
  ASSERT_EQ(layout.subEvents.size(), 1u);
  EXPECT_EQ(layout.subEvents[0].reel, "TAPE07");
  EXPECT_EQ(layout.subEvents[0].start, kOneHour + 300);
  EXPECT_EQ(layout.subEvents[0].end, kOneHour + 600);
  // The lane is matched as well as the number, since one event can have boxes on several lanes.
  auto slow = std::find_if(layout.boxes.begin(), layout.boxes.end(), [](const PictureBox& b) {
    return b.number == 3 && b.lane == PictureLane::kVideoA;
  });
  ASSERT_NE(slow, layout.boxes.end());
  EXPECT_EQ(slow->speed, "50%");
}

// The ends are fixed, -INF at 0 and +6.0 at 1; between them the test asks only that more decibels
// lie higher. Text that is no number counts as silence.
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
  // With these arguments each expected step is at least frames * 90 / 1600. An hour of 108000
  // frames needs 6075 or more and gets 9000, which is five minutes.
  for (const auto& c : kCases) EXPECT_EQ(TickStep(c.frames, 1600, 30, 90), c.step) << c.frames;
  // Ticks lie on multiples of the step and not at steps from the first frame: from 95 the first is
  // 120, not 125.
  EXPECT_EQ(Ticks(95, 190, 30), (std::vector<int64_t>{120, 150, 180}));
}

TEST(XmlEscaped, LeavesNoMarkupAndOnlyAscii) {
  EXPECT_EQ(XmlEscaped("A&B <C> \"D\" 'E'"), "A&amp;B &lt;C&gt; &quot;D&quot; &apos;E&apos;");
  // A control character, a line end and a byte outside ASCII each become one question mark, so
  // four bytes in give four out.
  EXPECT_EQ(XmlEscaped(std::string("\x01\r\n\xE9", 4)), "????");
}

// The frames run parallel to the reels and say how much each is used. BLK and AUX have fixed
// colours and take none from the palette, so nine other reels compete for its seven colours and
// two must be grouped.
TEST(ColourReels, KeepsThePaletteForTheMostUsedReelsAndGroupsTheRest) {
  std::vector<std::string> reels = {"BLK", "AUX"};
  std::vector<int64_t> frames = {500, 500};
  // R0 and R4 get 1 frame and the others 101 to 108. Placing the two at the start and in the
  // middle shows that use decides, not position.
  for (int i = 0; i < 9; ++i) {
    reels.push_back("R" + std::to_string(i));
    frames.push_back(i == 0 || i == 4 ? 1 : 100 + i);  // R0 and R4 are the least used
  }
  std::vector<ReelColour> colours = ColourReels(reels, frames);
  EXPECT_EQ(colours[0].fill, "#000000");
  EXPECT_EQ(colours[1].fill, "#999999");
  std::vector<std::string> own;
  for (size_t i = 2; i < reels.size(); ++i) {
    if (colours[i].grouped) {
      EXPECT_EQ(colours[i].fill, kGroupedReelColour) << reels[i];
      EXPECT_TRUE(reels[i] == "R0" || reels[i] == "R4") << reels[i];
    } else {
      own.push_back(colours[i].fill);
    }
  }
  ASSERT_EQ(own.size(), 7u);
  // R0 comes first among these reels but is grouped, so the first palette colour falls to R1.
  EXPECT_EQ(own.front(), "#E69F00");  // the palette in the order the reels come
  // std::unique compares neighbours only, so equal colours must be sorted together first.
  std::sort(own.begin(), own.end());
  EXPECT_EQ(std::unique(own.begin(), own.end()), own.end());  // no colour twice
}

TEST(ReadPictureView, ReadsRangesAndRowLengths) {
  const struct {
    std::optional<std::string> range, row;
    bool reads;
    // A value the view leaves unset is written as 0 here, because the checks below read it with
    // value_or(0).
    int64_t from, to, rowFrames;  // when read
  } kCases[] = {
      {"01:00:00:00-01:00:10:00", std::nullopt, true, kOneHour, kOneHour + 300, 0},
      {std::nullopt, "00:05:00:00", true, 0, 0, 5 * 60 * 30},
      {std::nullopt, "5m", true, 0, 0, 5 * 60 * 30},
      {std::nullopt, "90s", true, 0, 0, 90 * 30},
      {"01:00:10:00-01:00:00:00", std::nullopt, false, 0, 0, 0},  // out before in
      {"01:00:00:00", std::nullopt, false, 0, 0, 0},
      {"01:00:00:00-soon", std::nullopt, false, 0, 0, 0},
      {std::nullopt, "0s", false, 0, 0, 0},
      {std::nullopt, "5h", false, 0, 0, 0},
      {std::nullopt, "m", false, 0, 0, 0},
  };
  for (const auto& c : kCases) {
    Result<PictureView> view = ReadPictureView(c.range, c.row, 30);
    std::string what = c.range.value_or("") + " " + c.row.value_or("");
    // This has to stop the test, since std::get below would throw on a view that was refused.
    ASSERT_EQ(Succeeded(view), c.reads) << what;
    if (!c.reads) {
      // The message must name the option at fault. Each refused case gives just one of the two, so
      // the one present is the one to look for.
      EXPECT_NE(FailureOf(view).message.find(c.range ? "--range" : "--row"), std::string::npos) << what;
      continue;
    }
    const PictureView& v = std::get<PictureView>(view);
    EXPECT_EQ(v.from.value_or(0), c.from) << what;
    EXPECT_EQ(v.to.value_or(0), c.to) << what;
    EXPECT_EQ(v.rowFrames.value_or(0), c.rowFrames) << what;
  }
}

TEST(GeometryOf, WrapsIntoRowsButNotIntoTooMany) {
  PictureLayout layout;
  layout.first = kOneHour;
  layout.last = kOneHour + 25 * 60 * 30;
  // 25 minutes at 10 a row fill two and a half rows, which rounds up to 3.
  EXPECT_EQ(GeometryOf(layout).Rows(), 3);  // 10 minutes a row
  EXPECT_EQ(GeometryOf(layout, {.from = std::nullopt, .to = std::nullopt, .rowFrames = 5 * 60 * 30}).Rows(),
            5);
  layout.last = kOneHour + 30;
  EXPECT_EQ(GeometryOf(layout).Rows(), 1);  // a short list fills its one row
  EXPECT_EQ(GeometryOf(layout).rowFrames, 30);
  layout.last = kOneHour + 20 * 3600 * 30;  // a row a second would be 72,000 rows
  // When the rows asked for would exceed the limit, the rows are made longer and the list is not
  // cut: 2,160,000 frames are shared out over kMostRows.
  PictureGeometry capped = GeometryOf(layout, {.from = std::nullopt, .to = std::nullopt, .rowFrames = 30});
  EXPECT_EQ(capped.Rows(), PictureGeometry::kMostRows);
  EXPECT_EQ(capped.rowFrames, 20 * 3600 * 30 / PictureGeometry::kMostRows);
}

// However many reels a list has, no two share a colour of their own: the
// palette goes to seven of them and every other one is in the group.
TEST(ColourReels, ManyReelsNeverShareAColourOfTheirOwn) {
  // Each of the 22 reels is used for the same 100 frames, so use cannot rank them. Even with such
  // ties exactly seven get a colour and the other 15 are grouped.
  std::vector<std::string> reels;
  for (int i = 0; i < 22; ++i) reels.push_back("R" + std::to_string(i));
  std::vector<ReelColour> colours = ColourReels(reels, std::vector<int64_t>(reels.size(), 100));
  std::set<std::string> own;
  size_t grouped = 0;
  for (size_t i = 0; i < reels.size(); ++i) {
    if (colours[i].grouped) {
      ++grouped;
      EXPECT_EQ(colours[i].fill, kGroupedReelColour) << reels[i];
    } else {
      EXPECT_TRUE(own.insert(colours[i].fill).second) << "reel " << i << " repeats a colour";
    }
  }
  EXPECT_EQ(own.size(), 7u);
  EXPECT_EQ(grouped, reels.size() - 7);
}

}  // namespace
