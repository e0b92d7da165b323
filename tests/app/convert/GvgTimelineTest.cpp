#include <gtest/gtest.h>

#include <string>

#include "app/convert/GvgTimeline.h"
#include "app/convert/TracksByChannel.h"
#include "tests/support/GvgListText.h"

namespace {

/// An event line from its fields, its four times in one string.
std::string Event(const char* number, const char* reel, const char* channels, const char* code,
                  const char* duration, const std::string& times) {
  return EventLineText(number, reel, channels, code, *duration ? duration : "-", times.substr(0, 11).c_str(),
                       times.substr(12, 11).c_str(), times.substr(24, 11).c_str(),
                       times.substr(36, 11).c_str());
}

std::string Record(const std::string& text) { return text + "\r\n"; }

std::string List(const std::string& title, const std::string& events) {
  return "\r\n" + title +
         "\r\nGVG SUPER EDIT V4.X - V7.X FROM TALVO VELDRANE V4.01\r\nSMPTE FRAME CODE\r\n\r\n" + events;
}

struct Converted {
  EditorialTimeline timeline;
  Warnings warnings;
  std::string note;
};

Converted Convert(const std::string& list, const std::optional<std::string>& bReel = std::nullopt,
                  std::optional<int> rate = 30) {
  Converted c;
  std::optional<GvgListFile> dubs;
  if (bReel) dubs = GvgListFile{*bReel, "dubs.edl"};
  auto result = ReadGvgTimeline({list, "cut.edl"}, dubs, rate, &c.warnings, &c.note);
  if (auto* failure = std::get_if<Failure>(&result)) ADD_FAILURE() << failure->message;
  if (auto* timeline = std::get_if<EditorialTimeline>(&result)) c.timeline = *timeline;
  return c;
}

/// A track in one line: "reel start+length@source" for clips (xSPEED when
/// not 1), "gap start+length", "D in/out" or "W3 in/out" for transitions;
/// starts count from `origin`, 01:00:00:00 at 30 fps unless given.
std::string Shape(const EditorialTrack& track, double origin = 108000) {
  std::string shape;
  auto number = [](double value) { return std::to_string(static_cast<long long>(value)); };
  for (const EditorialItem& item : track.items) {
    if (!shape.empty()) shape += ", ";
    if (item.kind == EditorialItemKind::kTransition) {
      const EditorialTransition& t = item.Transition();
      shape += (t.kind == EditorialTransitionKind::kWipe ? "W" + number(t.wipeNumber) : t.name) + " " +
               number(t.inOffset.value) + "/" + number(t.outOffset.value);
      continue;
    }
    std::string place =
        number(item.recordStart ? item.recordStart->value - origin : -1) + "+" + number(item.duration.value);
    if (item.kind == EditorialItemKind::kGap) {
      shape += "gap " + place;
      continue;
    }
    const EditorialClip& clip = item.clip;
    std::string reel = clip.kind == EditorialClipKind::kBlack ? "black" : clip.media.identity;
    shape += reel + " " + place + "@" + number(clip.sourceStart.value);
    if (clip.speed != 1.0) shape += "x" + std::to_string(clip.speed).substr(0, 3);
  }
  return shape;
}

std::string Kinds(const Warnings& warnings) {
  std::string kinds;
  for (const Warning& w : warnings) kinds += (kinds.empty() ? "" : " ") + w.kind;
  return kinds;
}

// At 30 fps 00:10:10:00 is frame 18300, 00:20:00:00 36000, 00:30:00:00
// 54000; record times count from the first record in, 01:00:00:00.
TEST(GvgTimeline, CutDissolveAndWipeOnTheAbRoll) {
  Converted c = Convert(List(
      "TWO SHOTS",
      Event("0001", "TAPE01", "V", "C", "", "00:10:10:00 00:10:15:00 01:00:00:00 01:00:05:00") +
          Event("0002", "TAPE01", "V", "C", "", "00:10:15:00 00:10:15:00 01:00:05:00 01:00:05:00") +
          Event("0002", "TAPE02", "V", "D", "030", "00:20:00:00 00:20:05:00 01:00:05:00 01:00:10:00") +
          Event("0003", "TAPE02", "V", "C", "", "00:20:05:00 00:20:05:00 01:00:10:00 01:00:10:00") +
          Event("0003", "TAPE03", "V", "W003", "015", "00:30:00:00 00:30:02:00 01:00:10:00 01:00:12:00")));
  EXPECT_EQ(c.timeline.name, "TWO SHOTS");
  ASSERT_EQ(c.timeline.videoTracks.size(), 1U);
  EXPECT_EQ(Shape(c.timeline.videoTracks[0]),
            "TAPE01 0+150@18300, D 0/30, TAPE02 150+150@36000, W3 0/15, TAPE03 300+60@54000");
  EXPECT_EQ(c.timeline.globalStart->value, 108000);
  EXPECT_EQ(c.timeline.dropFrame, false);
  EXPECT_TRUE(c.timeline.audioTracks.empty());
  EXPECT_EQ(Kinds(c.warnings), "");
}

// BLK is a gap, but a dissolve into it fades to black.
TEST(GvgTimeline, BlackIsAGapAndAFadeToBlackKeepsItsTransition) {
  Converted c = Convert(List(
      "BLACK", Event("0001", "BLK", "V", "C", "", "00:00:00:00 00:00:01:00 01:00:00:00 01:00:01:00") +
                   Event("0002", "TAPE01", "V", "C", "", "00:10:00:00 00:10:02:00 01:00:01:00 01:00:03:00") +
                   Event("0003", "TAPE01", "V", "C", "", "00:10:02:00 00:10:02:00 01:00:03:00 01:00:03:00") +
                   Event("0003", "BLK", "V", "D", "020", "00:00:03:00 00:00:04:00 01:00:03:00 01:00:04:00")));
  EXPECT_EQ(Shape(c.timeline.videoTracks[0]), "gap 0+30, TAPE01 30+60@18000, D 0/20, black 90+30@90");
}

// A K fades in over 10 frames; the K O of the next event starts where it
// ends and fades it out over 20 after its record out: one key of 40 + 20.
TEST(GvgTimeline, KeyFadesInAndOutAcrossItsEvents) {
  Converted c = Convert(
      List("KEYS",
           Event("0001", "TAPE01", "V", "K B", "", "00:10:00:00 00:10:02:00 01:00:00:00 01:00:02:00") +
               Event("0001", "KEY05", "V", "K", "010", "00:50:00:00 00:50:01:10 01:00:00:00 01:00:01:10") +
               Record("* KEY TYPE IS LUMINANCE") +
               Event("0002", "TAPE02", "V", "K B", "", "00:20:00:00 00:20:01:00 01:00:02:00 01:00:03:00") +
               Event("0002", "KEY05", "V", "K O", "020", "00:50:01:10 00:50:01:10 01:00:01:10 01:00:01:10")));
  ASSERT_EQ(c.timeline.videoTracks.size(), 2U);
  EXPECT_EQ(Shape(c.timeline.videoTracks[0]), "TAPE01 0+60@18000, TAPE02 60+30@36000");
  EXPECT_EQ(Shape(c.timeline.videoTracks[1]), "K 0/10, KEY05 0+60@90000, KO 20/0");
  EXPECT_EQ(c.timeline.videoTracks[1].items[1].clip.Details().keyType, 3);  // LUMINANCE
  EXPECT_EQ(Kinds(c.warnings), "");
}

/// A clip's level curve in one line: "max: time=level, ...".
std::string LevelsOf(const EditorialClip& clip) {
  const std::optional<EditorialLevels>& levels = clip.Details().levels;
  if (!levels) return "none";
  std::string text = std::to_string(levels->max) + ":";
  for (const EditorialLevelPoint& point : levels->points)
    text += " " + std::to_string(static_cast<int>(point.time.value)) + "=" + std::to_string(point.level);
  return text;
}

// Level notes count from their event's record in: the key's from 01:00:00:00,
// those of the K O event go on along the key it joins; gain notes are the
// audio clip's curve, and a note that cannot be read is said at its line.
TEST(GvgTimeline, LevelNotesAreTheClipsCurves) {
  Converted c = Convert(List(
      "LEVELS",
      Event("0001", "TAPE01", "V", "K B", "", "00:10:00:00 00:10:02:00 01:00:00:00 01:00:02:00") +
          Event("0001", "KEY05", "V", "K", "010", "00:50:00:00 00:50:01:10 01:00:00:00 01:00:01:10") +
          Record("* KEY TYPE IS NON-RED") + Record("* KEY LEVEL IS   0% AT 01:00:00:00") +
          Record("* KEY LEVEL IS  80% AT 01:00:00:10") +
          Event("0002", "TAPE02", "V", "K B", "", "00:20:00:00 00:20:01:00 01:00:02:00 01:00:03:00") +
          Event("0002", "KEY05", "V", "K O", "020", "00:50:01:10 00:50:01:10 01:00:01:10 01:00:01:10") +
          Record("* KEY LEVEL IS  80% AT 01:00:01:10") + Record("* KEY LEVEL IS   0% AT 01:00:02:00") +
          Event("0003", "TAPE06", "A1", "C", "", "00:06:00:00 00:06:04:00 01:00:00:00 01:00:04:00") +
          Record("* AUDIO GAIN IS +3.5 DB AT 01:00:00:00") + Record("* AUDIO GAIN IS -INF AT 01:00:04:00") +
          Record("* AUDIO GAIN IS LOUD AT 01:00:04:00")));
  ASSERT_EQ(c.timeline.videoTracks.size(), 2U);
  const EditorialClip& key = c.timeline.videoTracks[1].items[1].clip;
  EXPECT_EQ(key.Details().keyType, 14);
  EXPECT_EQ(LevelsOf(key), "10: 0=0 10=8 40=8 60=0");
  ASSERT_EQ(c.timeline.audioTracks.size(), 1U);
  EXPECT_EQ(LevelsOf(c.timeline.audioTracks[0].items[0].clip), "20: 0=15 120=0");
  ASSERT_EQ(c.warnings.size(), 1U) << Kinds(c.warnings);
  EXPECT_EQ(c.warnings[0].text,
            "cut.edl:18: \"* AUDIO GAIN IS LOUD AT 01:00:04:00\" cannot be read; not carried");
}

// A later event over the front of one with gain notes cuts it there: its
// curve still counts from its record in, which moved 30 frames on.
TEST(GvgTimeline, ACurveMovesWithTheStartOfItsCutClip) {
  Converted c = Convert(List(
      "CUT", Event("0001", "TAPE01", "A1", "C", "", "00:10:00:00 00:10:02:00 01:00:00:00 01:00:02:00") +
                 Record("* AUDIO GAIN IS 0 DB AT 01:00:00:00") +
                 Record("* AUDIO GAIN IS +6.0 DB AT 01:00:02:00") +
                 Event("0002", "TAPE02", "A1", "C", "", "00:20:00:00 00:20:01:00 01:00:00:00 01:00:01:00")));
  ASSERT_EQ(c.timeline.audioTracks.size(), 1U);
  EXPECT_EQ(Shape(c.timeline.audioTracks[0]), "TAPE02 0+30@36000, TAPE01 30+30@18030");
  EXPECT_EQ(LevelsOf(c.timeline.audioTracks[0].items[1].clip), "20: -30=10 30=20");
}

// A12 lies on audio 1 and 2, A34 on 3 and 4 with its crossfade; V alone on
// no audio track.
TEST(GvgTimeline, AudioChannelsLieOnTheirTracks) {
  Converted c = Convert(
      List("SOUND",
           Event("0001", "TAPE01", "A12", "C", "", "00:10:00:00 00:10:02:00 01:00:00:00 01:00:02:00") +
               Record("* AUDIO GAIN IS 0 DB AT 01:00:00:00") +
               Event("0002", "TAPE02", "A34", "C", "", "00:20:00:00 00:20:01:00 01:00:00:00 01:00:01:00") +
               Event("0003", "TAPE02", "A34", "C", "", "00:20:01:00 00:20:01:00 01:00:01:00 01:00:01:00") +
               Event("0003", "TAPE03", "A34", "D", "015", "00:30:00:00 00:30:01:00 01:00:01:00 01:00:02:00") +
               Event("0004", "TAPE04", "V", "C", "", "00:40:00:00 00:40:02:00 01:00:00:00 01:00:02:00")));
  // Each event plays on two channels: a track for each pair, naming it.
  ASSERT_EQ(c.timeline.audioTracks.size(), 2U);
  EXPECT_EQ(Shape(c.timeline.audioTracks[0]), "TAPE01 0+60@18000");
  EXPECT_EQ(c.timeline.audioTracks[0].channels, 3);
  EXPECT_EQ(Shape(c.timeline.audioTracks[1]), "TAPE02 0+30@36000, D 0/15, TAPE03 30+30@54000");
  EXPECT_EQ(c.timeline.audioTracks[1].channels, 12);
  EXPECT_EQ(Shape(c.timeline.videoTracks[0]), "TAPE04 0+60@72000");
  // For a writer that knows no channels, one track a channel again.
  EXPECT_EQ(Kinds(c.warnings), "");
  std::vector<EditorialTrack> spread = TracksByChannel(c.timeline, nullptr);
  ASSERT_EQ(spread.size(), 4U);
  EXPECT_EQ(Shape(spread[0]), "TAPE01 0+60@18000");
  EXPECT_EQ(Shape(spread[1]), "TAPE01 0+60@18000");
  EXPECT_EQ(Shape(spread[2]), "TAPE02 0+30@36000, D 0/15, TAPE03 30+30@54000");
  EXPECT_EQ(Shape(spread[3]), Shape(spread[2]));
}

// Events on one channel alone keep a track a channel, naming none.
TEST(GvgTimeline, SingleChannelsKeepTheirPlaces) {
  Converted c = Convert(
      List("SOUND",
           Event("0001", "TAPE01", "A2", "C", "", "00:10:00:00 00:10:02:00 01:00:00:00 01:00:02:00") +
               Event("0002", "TAPE02", "A1", "C", "", "00:20:00:00 00:20:01:00 01:00:00:00 01:00:01:00")));
  ASSERT_EQ(c.timeline.audioTracks.size(), 2U);
  EXPECT_EQ(Shape(c.timeline.audioTracks[0]), "TAPE02 0+30@36000");
  EXPECT_EQ(Shape(c.timeline.audioTracks[1]), "TAPE01 0+60@18000");
  EXPECT_EQ(c.timeline.audioTracks[0].channels + c.timeline.audioTracks[1].channels, 0);
}

// A1 alone, then A12: channel 1 holds both, channel 2 the second.
TEST(GvgTimeline, ChannelSetsSpreadBackOntoTheirChannels) {
  Converted c = Convert(
      List("SOUND",
           Event("0001", "TAPE01", "A1", "C", "", "00:10:00:00 00:10:01:00 01:00:00:00 01:00:01:00") +
               Event("0002", "TAPE02", "A12", "C", "", "00:20:00:00 00:20:01:00 01:00:01:00 01:00:02:00")));
  ASSERT_EQ(c.timeline.audioTracks.size(), 2U);
  EXPECT_EQ(c.timeline.audioTracks[0].channels, 1);
  EXPECT_EQ(c.timeline.audioTracks[1].channels, 3);
  std::vector<EditorialTrack> spread = TracksByChannel(c.timeline, nullptr);
  ASSERT_EQ(spread.size(), 2U);
  EXPECT_EQ(Shape(spread[0]), "TAPE01 0+30@18000, TAPE02 30+30@36000");
  EXPECT_EQ(Shape(spread[1]), "gap 0+30, TAPE02 30+30@36000");
}

// PEG A 200 plays TAPE07 at twice its speed; the SLV source has no track.
TEST(GvgTimeline, PegSpeedIsTheClipSpeedAndSlvIsSaid) {
  Converted c = Convert(
      List("SPEED", Event("0001", "TAPE07", "V", "C", "", "00:12:00:00 00:12:02:00 01:00:00:00 01:00:01:00") +
                        Record("SLV TAPE08 00:13:00:00 0") + Record("PEG A  200 00:00:00  TAPE07") +
                        Record("* 001 PEGS, 001 SLVS")));
  EXPECT_EQ(Shape(c.timeline.videoTracks[0]), "TAPE07 0+30@21600x2.0");
  ASSERT_EQ(c.warnings.size(), 1U) << Kinds(c.warnings);
  EXPECT_EQ(c.warnings[0].text,
            "cut.edl:7: event 0001: the SLV source TAPE08 plays on no track; not carried");
}

// An audio event's SLV source plays over the event on a second track of its
// channels, from the SLV line's source time.
TEST(GvgTimeline, AnAudioEventsSlvSourceLiesBesideIt) {
  Converted c = Convert(List(
      "SOUND", Event("0001", "TAPE02", "A12", "C", "", "00:20:00:00 00:20:01:00 01:00:00:00 01:00:01:00") +
                   Record("SLV TAPE01 00:10:02:10 0") + Record("PEG A  000 00:00:00  TAPE01") +
                   Record("* 001 PEGS, 001 SLVS")));
  ASSERT_EQ(c.timeline.audioTracks.size(), 2U);
  EXPECT_EQ(Shape(c.timeline.audioTracks[0]), "TAPE02 0+30@36000");
  EXPECT_EQ(Shape(c.timeline.audioTracks[1]), "TAPE01 0+30@18070");
  EXPECT_EQ(c.timeline.audioTracks[0].channels, 3);
  EXPECT_EQ(c.timeline.audioTracks[1].channels, 3);
  EXPECT_EQ(Kinds(c.warnings), "");
}

// B.REEL 01:00:00:10 lies in B-reel event 0001 (R7 from 00:07:01:20 at
// 01:00:00:00): 10 frames on, 00:07:02:00, frame 12660.
TEST(GvgTimeline, BReelDubsTakeTheReelTheyWereDubbedFrom) {
  std::string list =
      List("DUBS", Event("0001", "B.REEL", "V", "C", "", "01:00:00:10 01:00:01:10 01:00:00:00 01:00:01:00"));
  std::string dubs = List(
      "DUBS  B-REEL", Event("0001", "R7", "V", "C", "", "00:07:01:20 00:07:08:20 01:00:00:00 01:00:07:00"));
  Converted c = Convert(list, dubs);
  EXPECT_EQ(Shape(c.timeline.videoTracks[0]), "R7 0+30@12660");
  EXPECT_EQ(Kinds(c.warnings), "");
  Converted alone = Convert(list);
  EXPECT_EQ(Shape(alone.timeline.videoTracks[0]), "B.REEL 0+30@108010");
  ASSERT_EQ(alone.warnings.size(), 1U);
  EXPECT_EQ(alone.warnings[0].text,
            "cut.edl:6: event 0001 plays B.REEL and no B-reel list gives its source (--b-reel)");
}

// 01:00:00;00 drop frame is frame 107892; the source, written with ":",
// counts non-drop: 00:10:00:00 is frame 18000.
TEST(GvgTimeline, DropFrameRecordTimesMakeADropFrameTimeline) {
  Converted c = Convert(
      List("DF", Event("0001", "TAPE01", "V", "C", "", "00:10:00:00 00:10:01:00 01:00:00;00 01:00:01;00")));
  EXPECT_EQ(c.timeline.dropFrame, true);
  EXPECT_EQ(c.timeline.globalStart->value, 107892);
  EXPECT_EQ(Shape(c.timeline.videoTracks[0], 107892), "TAPE01 0+30@18000");
}

TEST(GvgTimeline, RateIsAssumedAndSaidWithoutFrameRate) {
  Converted c = Convert(
      List("R", Event("0001", "TAPE01", "V", "C", "", "00:10:00:00 00:10:01:00 01:00:00:00 01:00:01:00")),
      std::nullopt, std::nullopt);
  EXPECT_EQ(c.timeline.rate, 30);
  EXPECT_EQ(c.note, "cut.edl: a GVG list does not say its frame rate; read at 30 (--frame-rate)");
}

// What `gvedl check` finds is a warning at its line where the list can be
// read around it; times that cannot be read refuse the list at their line.
TEST(GvgTimeline, ProblemsAreWarnedOrRefusedAtTheirLine) {
  Converted c = Convert(List(
      "FAULT", Event("0001", "TAPE01", "V", "C", "", "00:10:00:00 00:10:02:00 01:00:00:00 01:00:01:00")));
  ASSERT_EQ(c.warnings.size(), 1U);
  EXPECT_EQ(c.warnings[0].kind, "gvg-check");
  EXPECT_EQ(c.warnings[0].text.rfind("cut.edl:6: ", 0), 0U) << c.warnings[0].text;

  std::string bad =
      List("BAD", Event("0001", "TAPE01", "V", "C", "", "00:10:00:00 00:10:02:00 01:00:00:99 01:00:01:00"));
  Warnings warnings;
  std::string note;
  auto result = ReadGvgTimeline({bad, "cut.edl"}, std::nullopt, 30, &warnings, &note);
  ASSERT_TRUE(std::holds_alternative<Failure>(result));
  EXPECT_EQ(std::get<Failure>(result).message, "cut.edl:6: event 0001: its times cannot be read");
}

TEST(GvgTimeline, HeadingTellsAGvgListFromACmxList) {
  EXPECT_TRUE(LooksLikeGvgList(List("T", "")));
  EXPECT_FALSE(LooksLikeGvgList("TITLE: T\nFCM: NON-DROP FRAME\n"));
  EXPECT_FALSE(LooksLikeGvgList(""));
}

}  // namespace
