/*
 * Feeds short CMX 3600 edit lists, written as string literals, to ReadCmx3600 and checks the
 * timeline, warnings or refusal that comes back. ReadList gathers the timeline and its warnings,
 * Refusal keeps just the error text, and Shape flattens a track into one string, so that a whole
 * layout is compared at once. Record and source times are checked as frame counts, at 30 frames
 * per second unless a test passes another rate. The lists are read under the name cut.edl, so an
 * expected message starts with that name and the line it concerns. The tests share no state.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/import/Cmx3600Reader.h"
#include "app/import/TimelineLayout.h"
#include "app/project/ProjectFormat.h"
#include "app/text/TimeCodes.h"

namespace {

// What one read gives: the timeline stays default-constructed if the list was refused, while the
// warnings hold whatever the reader had added by then.
struct Read {
  EditorialTimeline timeline;
  Warnings warnings;
};

Read ReadList(const std::string& text, int rate = 30) {
  Read read;
  auto result = ReadCmx3600(text, "cut.edl", rate, &read.warnings);
  // ADD_FAILURE marks the test as failed but does not stop it, so the caller goes on with an empty
  // timeline. Lists that should be refused go through Refusal instead.
  if (auto* message = std::get_if<Failure>(&result)) ADD_FAILURE() << message->message;
  if (auto* timeline = std::get_if<EditorialTimeline>(&result)) read.timeline = *timeline;
  return read;
}

std::string Refusal(const std::string& text, int rate = 30) {
  // Passes no warnings list, so only the outcome can be checked here.
  auto result = ReadCmx3600(text, "cut.edl", rate, nullptr);
  if (auto* message = std::get_if<Failure>(&result)) return message->message;
  // Stands for a list that was read. A test expecting a refusal then fails with this word in its
  // output, and a test of a limit can compare with it to show that the list was accepted.
  return "(read)";
}

bool Warned(const Read& read, const std::string& kind, const std::string& part) {
  for (const Warning& w : read.warnings) {
    // The kind must match in full, the text only in part, so a test can give the file, line and
    // event and leave out the rest of the wording. Other warnings do not matter here; a test that
    // allows no more than it names also checks the size of the list.
    if (w.kind == kind && w.text.find(part) != std::string::npos) return true;
  }
  return false;
}

/// A track as one line per item: "C reel start+length@source", "G start+length", "T in/out".
std::string Shape(const EditorialTrack& track) {
  std::string shape;
  for (const EditorialItem& item : track.items) {
    if (!shape.empty()) shape += ", ";
    // A transition is written by its offsets around the cut and without a start. "T0/30" lies
    // wholly after the cut, as a 30-frame dissolve into the next clip does; "T20/0" lies wholly
    // before it, as a fade-out does.
    if (item.kind == EditorialItemKind::kTransition) {
      shape += (item.Transition().kind == EditorialTransitionKind::kWipe ? "W" : "T") +
               std::to_string(static_cast<int>(item.Transition().inOffset.value)) + "/" +
               std::to_string(static_cast<int>(item.Transition().outOffset.value));
      continue;
    }
    // An item without a record start shows as -1, so that it stands out in the compared string
    // rather than passing for frame 0.
    std::string start =
        std::to_string(static_cast<long long>(item.recordStart ? item.recordStart->value : -1));
    std::string length = std::to_string(static_cast<long long>(item.duration.value));
    if (item.kind == EditorialItemKind::kGap) {
      shape += "G " + start + "+" + length;
      continue;
    }
    const EditorialClip& clip = item.clip;
    // Black is told by the clip's kind, not by its reel name, so a reel that merely happened to be
    // called BL would show the same text.
    std::string reel = clip.kind == EditorialClipKind::kBlack ? "BL" : clip.media.identity;
    shape += "C " + reel + " " + start + "+" + length + "@" +
             std::to_string(static_cast<long long>(clip.sourceStart.value));
    // Normal speed adds nothing. Otherwise the first four characters of the six-decimal text are
    // kept: 0.500000 gives "x0.50", but -1.000000 gives "x-1.0", as the minus sign takes one of
    // the four.
    if (clip.speed != 1.0) shape += "x" + std::to_string(clip.speed).substr(0, 4);
  }
  return shape;
}

// 01:00:00:00 at 30 fps is frame 108000; at 25, 90000.
TEST(Cmx3600Reader, CutsDissolveAndWipe) {
  Read read = ReadList(
      "TITLE: TWO SHOTS\n"
      "FCM: NON-DROP FRAME\n"
      "\n"
      "001  TAPE01   V     C        00:10:10:00 00:10:15:00 01:00:00:00 01:00:05:00\n"
      "* FROM CLIP NAME: shot one\n"
      "002  TAPE01   V     C        00:10:15:00 00:10:15:00 01:00:05:00 01:00:05:00\n"
      "002  TAPE02   V     D    030 00:20:00:00 00:20:08:10 01:00:05:00 01:00:13:10\n"
      "003  BL       V     C        00:00:00:00 00:00:00:00 01:00:20:00 01:00:20:00\n"
      "003  TAPE03   V     W012 020 00:30:00:00 00:30:03:00 01:00:20:00 01:00:23:00\n");
  const EditorialTimeline& t = read.timeline;
  EXPECT_EQ(t.name, "TWO SHOTS");
  EXPECT_EQ(t.rate, 30.0);
  // The ASSERT leaves the test if there is no start, so that the next line does not dereference an
  // empty value.
  ASSERT_TRUE(t.globalStart);
  EXPECT_EQ(t.globalStart->value, 108000);
  EXPECT_EQ(t.dropFrame, false);
  ASSERT_EQ(t.videoTracks.size(), 1u);
  EXPECT_TRUE(t.audioTracks.empty());
  // Source 00:10:10:00 is 610 seconds, or frame 18300. The zero-length outgoing lines leave no
  // items of their own. TAPE02 ends at 108150 + 250 = 108400 and event 003 starts at 108600, so a
  // gap of 200 stands before the wipe.
  EXPECT_EQ(Shape(t.videoTracks[0]),
            "C TAPE01 108000+150@18300, T0/30, C TAPE02 108150+250@36000, G 108400+200, W0/20, "
            "C TAPE03 108600+90@54000");
  EXPECT_EQ(t.videoTracks[0].items[0].clip.name, "shot one");
  // Transitions and gaps count as items: clip, dissolve, clip, gap, wipe, so the wipe has index 4.
  EXPECT_EQ(t.videoTracks[0].items[4].Transition().wipeNumber, 12);
  // The streamed text is evaluated only if the check fails, and then the list has a first warning
  // to show.
  EXPECT_TRUE(read.warnings.empty()) << read.warnings.front().text;
}

TEST(Cmx3600Reader, ModeChangesAuxAndWipesWithoutCode) {
  Read read = ReadList(
      "FCM: NON-DROP FRAME\n"
      "001  AX       V     C        00:59:00:00 00:59:01:00 01:00:00:00 01:00:01:00\n"
      "FCM: DROP FRAME\n"
      "002  AX       V     C        00:00:00;00 00:00:01;00 01:00:01;00 01:00:02;00\n"
      "002  TAPE02   V     W120 010 00:01:00;02 00:01:01;02 01:00:01;00 01:00:02;00\n");
  const EditorialTimeline& t = read.timeline;
  // The mode of the first event decides for the whole timeline; the later FCM line does not change
  // it, but is warned about below.
  EXPECT_EQ(t.dropFrame, false);
  // All time codes count as the first record time: 00:01:00;02 is frame 1802
  // non-drop, so that the EDL shows 00:01:00:02. AX without a clip name or
  // source file is the auxiliary source, with its source times as written.
  EXPECT_EQ(Shape(t.videoTracks[0]), "C AX 108000+30@106200, T0/10, C TAPE02 108030+30@1802");
  EXPECT_TRUE(t.videoTracks[0].items[0].clip.media.auxiliary);
  EXPECT_TRUE(Warned(read, "cmx-frame-code-mode", "cut.edl:4: time codes here count drop frame"));
  EXPECT_TRUE(Warned(read, "cmx-wipe", "cut.edl:5: event 002: wipe 120 has no two-digit code"));
}

TEST(Cmx3600Reader, Refusals) {
  const std::string cut = "001  TAPE01   V     C        00:10:10:00 00:10:15:00 01:00:00:00 01:00:05:00\n";
  // Each message is the beginning of the expected refusal. Blank lines count towards the line
  // number, as the case with an empty line before event 002 shows. In "A\x01 B" the space ends the
  // hex escape; without it the B would be read as a further hex digit.
  const struct {
    std::string text;
    int rate;
    const char* message;
  } kCases[] = {
      {"TITLE: X\n" + cut + "002  TAPE01   V     C        00:10:10:00 00:10:15:29 01:00:05:00 01:00:10:00\n",
       24, "cut.edl:3: time code 00:10:15:29 has frame 29, at or above the rate of 24"},
      {cut + "002  TAPE02   V     D    030 00:20:00:00 00:20:08:10 01:00:05:00 01:00:13:10\n", 30,
       "cut.edl:2: a transition line needs the outgoing line (C) of event 002"},
      {cut + "002  TAPE02   V     K    030 00:20:00:00 00:20:08:10 01:00:05:00 01:00:13:10\n", 30,
       "cut.edl:2: a key line needs the background line (K B)"},
      {cut + "\n002  TAPE02   V     C 00:20:00:00\n", 30,
       "cut.edl:3: cannot be read as an event: an event line"},
      {cut + "002  TAPE02   V     C        00:20:00:00 00:20:08:10 01:00:13:10 01:00:05:00\n", 30,
       "cut.edl:2: record out 01:00:05:00 is before record in 01:00:13:10"},
      {"001  TAPE01   V     C        00:10:61:00 00:10:15:00 01:00:00:00 01:00:05:00\n", 30,
       "cut.edl:1: \"00:10:61:00\" is not a time code"},
      {"001  TAPE01   V     D        00:10:10:00 00:10:15:00 01:00:00:00 01:00:05:00\n", 30,
       "cut.edl:1: a D transition needs its duration"},
      {"001  TAPE01   V     C 99999999999999999999999 00:10:10:00 00:10:15:00 01:00:00:00 01:00:05:00\n", 30,
       "cut.edl:1: the duration \"99999999999999999999999\" is not a number of frames"},
      {"TITLE: A\x01 B\n" + cut, 30, "cut.edl:1: a control character (\\x01) in the line"},
      {cut + "002  TAPE\v02   V     C        00:20:00:00 00:20:08:10 01:00:05:00 01:00:13:10\n", 30,
       "cut.edl:2: a control character (\\x0B) in the line"},
      // A CR ends a line wherever it stands.
      {cut + "002  TAPE\r02   V     C        00:20:00:00 00:20:08:10 01:00:05:00 01:00:13:10\n", 30,
       "cut.edl:2: cannot be read as an event"},
  };
  for (const auto& c : kCases) {
    std::string message = Refusal(c.text, c.rate);
    // rfind from position 0 can match only at the start, so this is a prefix test: 0 means that
    // the message begins with the expected text.
    EXPECT_EQ(message.rfind(c.message, 0), 0u) << c.text << "\n" << message;
  }
}

TEST(Cmx3600Reader, EndsAtEndOfFileMark) {
  // The bytes after \x1A are control characters, which would refuse the list anywhere before the
  // mark. That it is read shows that nothing past the mark is looked at.
  Read read = ReadList(
      "001  TAPE01   V     C        00:00:10:00 00:00:15:00 01:00:00:00 01:00:05:00\r\n\x1A\x01\x02");
  EXPECT_EQ(Shape(read.timeline.videoTracks[0]), "C TAPE01 108000+150@300");
  Read empty = ReadList("TITLE: NOTHING\n");
  // With no event there is no record time to start from, yet the video track exists, empty, so
  // index 0 is valid below.
  EXPECT_FALSE(empty.timeline.globalStart);
  EXPECT_TRUE(empty.timeline.videoTracks[0].items.empty());
}

// Found by the fuzz target: 8-bit text in a title made the laid-out project
// unprintable as JSON. A list that is not UTF-8 is read as Windows-1252.
TEST(Cmx3600Reader, EightBitListsAreReadAsWindows1252) {
  // Byte \x88 tells Windows-1252 from Latin-1: it is a circumflex in the first and a control
  // character in the second. The accented reel name shows that event lines are converted as well
  // as the title.
  Read read = ReadList(
      "TITLE: CAF\xC9 \x88\n"
      "001  T\xC9L\xC9     V     C        00:00:10:00 00:00:15:00 01:00:00:00 01:00:05:00\n");
  EXPECT_EQ(read.timeline.name, "CAF\xC3\x89 \xCB\x86");  // CAFÉ ˆ
  EXPECT_EQ(read.timeline.videoTracks[0].items[0].clip.media.tape, "T\xC3\x89L\xC3\x89");
  auto laid = LayOutTimeline(read.timeline, FrameRateOnly(30), nullptr);
  ASSERT_TRUE(std::holds_alternative<LaidOutTimeline>(laid));
  // nlohmann's dump throws by default on a string that is not valid UTF-8, so this fails if any
  // raw 8-bit text reaches the project.
  EXPECT_NO_THROW((void)std::get<LaidOutTimeline>(laid).project.dump());
}

TEST(Cmx3600Reader, ChannelsBecomeTracks) {
  // AA/V puts event 001 on video and audio 1 and 2, and the AUD line after it adds audio 3 and 4.
  // B is video with audio 1.
  Read read = ReadList(
      "001  TAPE01   AA/V  C        00:00:10:00 00:00:15:00 01:00:00:00 01:00:05:00\n"
      "AUD  3    4\n"
      "002  TAPE02   A2    C        00:00:20:00 00:00:21:00 01:00:05:00 01:00:06:00\n"
      "003  TAPE03   B     C        00:00:30:00 00:00:31:00 01:00:06:00 01:00:07:00\n"
      "004  TAPE04   NONE  C        00:00:40:00 00:00:41:00 01:00:07:00 01:00:08:00\n");
  const EditorialTimeline& t = read.timeline;
  ASSERT_EQ(t.audioTracks.size(), 4u);
  // Event 002 is on audio 2 only, so video and audio 1 hold a gap of 30 frames in its place.
  // Tracks are not padded at their end: audio 3 and 4 below stop after event 001.
  EXPECT_EQ(Shape(t.videoTracks[0]), "C TAPE01 108000+150@300, G 108150+30, C TAPE03 108180+30@900");
  EXPECT_EQ(Shape(t.audioTracks[0]), "C TAPE01 108000+150@300, G 108150+30, C TAPE03 108180+30@900");
  EXPECT_EQ(Shape(t.audioTracks[1]), "C TAPE01 108000+150@300, C TAPE02 108150+30@600");
  EXPECT_EQ(Shape(t.audioTracks[2]), "C TAPE01 108000+150@300");
  EXPECT_EQ(Shape(t.audioTracks[3]), "C TAPE01 108000+150@300");
  EXPECT_TRUE(Warned(read, "cmx-no-channels", "cut.edl:5: event 004"));
}

// Audio past the fourth channel has no track: one warning names every such
// channel; the video of A10/V stays.
TEST(Cmx3600Reader, ChannelsPastTheFourthAreLeftOut) {
  // The lines end in a bare CR, so this also covers lists without any line feed.
  Read read = ReadList(
      "001  TAPE01   A7    C        00:00:10:00 00:00:15:00 01:00:00:00 01:00:05:00\r"
      "002  TAPE02   A10/V C        00:00:20:00 00:00:21:00 01:00:05:00 01:00:06:00\r"
      "003  TAPE03   A3/V  C        00:00:30:00 00:00:31:00 01:00:06:00 01:00:07:00\r"
      "004  TAPE04   A7    C        00:00:40:00 00:00:40:00 01:00:07:00 01:00:07:00\r"
      "004  TAPE05   A7    D    010 00:00:50:00 00:00:51:00 01:00:07:00 01:00:08:00\r");
  const EditorialTimeline& t = read.timeline;
  // Event 001 has no track left, but its record in still sets the start of the timeline, so the
  // video opens with a gap of 150 frames.
  EXPECT_EQ(Shape(t.videoTracks[0]), "G 108000+150, C TAPE02 108150+30@600, C TAPE03 108180+30@900");
  // Tracks are kept up to the highest channel in use: A3 alone makes three, and its clip is on the
  // track with index 2.
  ASSERT_EQ(t.audioTracks.size(), 3u);
  EXPECT_EQ(Shape(t.audioTracks[2]), "G 108000+180, C TAPE03 108180+30@900");
  ASSERT_EQ(read.warnings.size(), 1u);
  EXPECT_EQ(read.warnings[0].kind, "audio-track");
  // A7 is used by events 001 and 004 but named once, and the warning carries the line of the first
  // channel left out.
  EXPECT_EQ(read.warnings[0].text, "cut.edl:1: audio channels A7, A10 left out: the EDL holds audio 1 to 4");
}

// A heading may run on past its title; such lines are no events.
TEST(Cmx3600Reader, HeadingLinesBeforeTheFirstEventAreSkipped) {
  Read read = ReadList(
      "TITLE: PROMO\n"
      "   2 OF 3 REELS\n"
      "REMOTE: SUITE 4\n"
      "001  TAPE01   V     C        00:00:10:00 00:00:15:00 01:00:00:00 01:00:05:00\n");
  EXPECT_EQ(read.timeline.name, "PROMO");
  EXPECT_EQ(Shape(read.timeline.videoTracks[0]), "C TAPE01 108000+150@300");
  ASSERT_EQ(read.warnings.size(), 2u);
  // The line is quoted without its leading blanks.
  EXPECT_EQ(read.warnings[0].text,
            "cut.edl:2: skipped a heading line this reader does not know: \"2 OF 3 REELS\"");
  EXPECT_EQ(read.warnings[1].text,
            "cut.edl:3: skipped a heading line this reader does not know: \"REMOTE: SUITE 4\"");
  // After the first event such a line is a broken event; before it, one with time codes is too.
  EXPECT_EQ(Refusal("001  TAPE01   V     C        00:00:10:00 00:00:15:00 01:00:00:00 01:00:05:00\n"
                    "   2 OF 3 REELS\n")
                .rfind("cut.edl:2: cannot be read as an event", 0),
            0u);
  EXPECT_EQ(Refusal("002  TAPE01   X     C        00:00:10:00 00:00:15:00 01:00:00:00 01:00:05:00\n")
                .rfind("cut.edl:1: cannot be read as an event: unknown channels", 0),
            0u);
}

// A list made at 60 read at 30: every count of frames halved, rounded down,
// and each event with a time between two frames of 30 warned about once.
TEST(Cmx3600Reader, RetimedFromTwiceTheRate) {
  Read read;
  // Calls the reader directly because ReadList has no parameter for the rate the list was made at,
  // the last argument here.
  auto result = ReadCmx3600(
      "001  TAPE01   V     C        00:00:10:00 00:00:11:30 01:00:00:00 01:00:01:30\n"
      "002  TAPE01   V     C        00:00:11:30 00:00:11:30 01:00:01:30 01:00:01:30\n"
      "002  TAPE03   V     D    015 00:00:30:01 00:00:31:01 01:00:01:30 01:00:02:30\n"
      "003  TAPE04   V     C        00:00:40:00 00:00:42:00 01:00:02:30 01:00:03:30\n"
      "M2   TAPE04       120.0                00:00:40:00\n",
      "cut.edl", 30, &read.warnings, 60);
  ASSERT_TRUE(std::holds_alternative<EditorialTimeline>(result)) << std::get<Failure>(result).message;
  // 00:00:30:01 at 60 is frame 1801: 900 at 30, half a frame lost; 015 frames become 7.
  EXPECT_EQ(Shape(std::get<EditorialTimeline>(result).videoTracks[0]),
            "C TAPE01 108000+45@300, T0/7, C TAPE03 108045+30@900, C TAPE04 108075+30@1200x2.00");
  ASSERT_EQ(read.warnings.size(), 1u);
  // Event 002 loses half a frame at its source in and its source out, and its 15-frame duration is
  // odd too, yet it is warned about once.
  EXPECT_EQ(read.warnings[0].text,
            "cut.edl:3: event 002: times between two frames at 30 frames per second are rounded down to the "
            "frame before");
}

TEST(Cmx3600Reader, SpeedsAndFreeze) {
  Read read = ReadList(
      "001  TAPE01   V     C        00:00:10:00 00:00:12:12 01:00:00:00 01:00:05:00\n"
      "M2   TAPE01       012.0                00:00:10:00\n"
      "002  TAPE02   V     C        00:00:20:00 00:00:30:00 01:00:05:00 01:00:10:00\n"
      "M2   TAPE02       048.0                00:00:20:00\n"
      "003  TAPE03   V     C        00:00:30:00 00:00:30:00 01:00:10:00 01:00:11:00\n"
      "M2   TAPE03       000.0                00:00:30:00\n"
      "004  TAPE04   V     C        00:00:40:00 00:00:41:00 01:00:11:00 01:00:12:00\n"
      "M2   OTHER        048.0                00:00:40:00\n"
      "005  TAPE05   V     C        00:00:50:00 00:00:49:00 01:00:12:00 01:00:13:00\n"
      "M2   TAPE05       -024.0               00:00:50:00\n"
      "006  TAPE05   V     C        00:00:49:00 00:00:49:00 01:00:13:00 01:00:13:00\n"
      "006  TAPE06   V     D    010 00:01:00:00 00:01:01:00 01:00:13:00 01:00:14:00\n"
      "M2   TAPE05       024.0                00:00:49:00\n",
      24);
  // Speed is the M2 figure over the rate of 24, so 012.0 gives 0.50 and 048.0 gives 2.00. A freeze
  // (000.0) stays at normal speed with a warning, and the M2 line for the reel OTHER leaves TAPE04
  // unchanged.
  EXPECT_EQ(Shape(read.timeline.videoTracks[0]),
            "C TAPE01 86400+120@240x0.50, C TAPE02 86520+120@480x2.00, C TAPE03 86640+24@720, C TAPE04 "
            "86664+24@960, C TAPE05 86688+24@1200x-1.0, T0/10, C TAPE06 86712+24@1440");
  EXPECT_TRUE(Warned(read, "cmx-freeze", "cut.edl:6: event 003"));
  EXPECT_TRUE(Warned(read, "cmx-speed", "cut.edl:8: the M2 line names reel \"OTHER\""));
  EXPECT_TRUE(Warned(read, "cmx-reverse", "cut.edl:10: event 005"));
  // 024.0 is normal speed at this rate, so the shape would look the same had the line been applied
  // to TAPE06. This warning is what shows that it was noticed.
  EXPECT_TRUE(
      Warned(read, "cmx-speed", "cut.edl:13: the M2 line names the outgoing reel \"TAPE05\" of event 006"));
  // The count shows that the plain speed changes of events 001 and 002 raise no warning.
  EXPECT_EQ(read.warnings.size(), 4u);
}

TEST(Cmx3600Reader, KeyFadesInAndOut) {
  Read read = ReadList(
      "001  BG       V     K B           00:00:10:00 00:00:20:00 01:00:00:00 01:00:10:00\n"
      "001  TITLE    V     K        015  00:00:00:00 00:00:10:00 01:00:00:00 01:00:10:00\n"
      "001  TITLE    V     KO       020  00:00:00:00 00:00:10:00 01:00:00:00 01:00:10:00\n"
      "002  BG2      V     K B           00:00:30:00 00:00:35:00 01:00:10:00 01:00:15:00\n"
      "002  LOGO     V     KO       010  00:00:40:00 00:00:45:00 01:00:12:00 01:00:15:00\n");
  const EditorialTimeline& t = read.timeline;
  ASSERT_EQ(t.videoTracks.size(), 2u);
  // The K B backgrounds stay on the first video track, and the keyed clips go to a second one.
  EXPECT_EQ(Shape(t.videoTracks[0]), "C BG 108000+300@300, C BG2 108300+150@900");
  // The K and KO lines of event 001 make one clip, with the fade-in of 15 before it and the
  // fade-out of 20 after it. LOGO has only a KO line, so it starts without a transition, 60 frames
  // after BG2 does.
  EXPECT_EQ(Shape(t.videoTracks[1]),
            "T0/15, C TITLE 108000+300@0, T20/0, G 108300+60, C LOGO 108360+90@1200, T10/0");
  EXPECT_TRUE(read.warnings.empty());
}

TEST(Cmx3600Reader, OverlapsLaterWins) {
  Read read = ReadList(
      "001  TAPE01   V     C        00:00:10:00 00:00:20:00 01:00:00:00 01:00:10:00\n"
      "002  TAPE02   V     C        00:00:30:00 00:00:32:00 01:00:04:00 01:00:06:00\n"
      "003  TAPE03   V     C        00:00:40:00 00:00:45:00 01:00:08:00 01:00:13:00\n");
  // Event 002 splits TAPE01 in two. The second part resumes 180 frames in, so its source is 300 +
  // 180 = 480, as if the clip had played on beneath. Event 003 then cuts that part to 60 frames.
  EXPECT_EQ(
      Shape(read.timeline.videoTracks[0]),
      "C TAPE01 108000+120@300, C TAPE02 108120+60@900, C TAPE01 108180+60@480, C TAPE03 108240+150@1200");
  EXPECT_TRUE(Warned(read, "cmx-overlap",
                     "cut.edl:2: event 002 overlaps event 001 on V1 from 01:00:04:00 to 01:00:06:00"));
  EXPECT_TRUE(Warned(read, "cmx-overlap",
                     "cut.edl:3: event 003 overlaps event 001 on V1 from 01:00:08:00 to 01:00:10:00"));

  // A later event over an earlier one's start moves its start and source;
  // one over all of it removes it. The list starts at its earliest record in.
  Read covered = ReadList(
      "001  TAPE01   V     C        00:00:10:00 00:00:15:00 01:00:05:00 01:00:10:00\n"
      "002  TAPE02   V     C        00:00:30:00 00:00:34:00 01:00:02:00 01:00:06:00\n"
      "003  TAPE03   V     C        00:00:40:00 00:00:44:00 01:00:06:00 01:00:10:00\n");
  // Event 002 starts first, at 01:00:02:00, although it is the second line: 108000 + 60.
  EXPECT_EQ(covered.timeline.globalStart->value, 108060);
  EXPECT_EQ(Shape(covered.timeline.videoTracks[0]), "C TAPE02 108060+120@900, C TAPE03 108180+120@1200");
  EXPECT_EQ(covered.warnings.size(), 2u);
}

// Events out of record order, and one laid over several at once: each it
// overlaps is cut where it covers it, warned of in the order the events
// were laid.
TEST(Cmx3600Reader, ALaterEventOverSeveralCutsEachInTheOrderLaid) {
  Read read = ReadList(
      "001  TAPE01   V     C        00:00:10:00 00:00:12:00 01:00:06:00 01:00:08:00\n"
      "002  TAPE02   V     C        00:00:20:00 00:00:22:00 01:00:00:00 01:00:02:00\n"
      "003  TAPE03   V     C        00:00:30:00 00:00:31:00 01:00:03:00 01:00:04:00\n"
      "004  TAPE04   V     C        00:00:40:00 00:00:46:00 01:00:01:00 01:00:07:00\n");
  // TAPE04 covers 108030 to 108210. That cuts the end of TAPE02, removes TAPE03 and takes the
  // first 30 frames of TAPE01, whose source moves from 300 to 330.
  EXPECT_EQ(Shape(read.timeline.videoTracks[0]),
            "C TAPE02 108000+30@600, C TAPE04 108030+180@1200, C TAPE01 108210+30@330");
  std::vector<std::string> overlapped;
  for (const Warning& w : read.warnings) {
    // 18 characters are just "overlaps event 001", which leaves out the track and times and
    // compares only which events were hit and in what order.
    if (w.kind == "cmx-overlap") overlapped.push_back(w.text.substr(w.text.find("overlaps"), 18));
  }
  EXPECT_EQ(overlapped,
            (std::vector<std::string>{"overlaps event 001", "overlaps event 002", "overlaps event 003"}));
}

// A source out before its source in is warned of; the clip plays forward
// from its source in over the record length, and only a negative M2 speed
// plays it backwards (warned of as such).
TEST(Cmx3600Reader, ASourceOutBeforeItsInIsWarned) {
  Read read = ReadList(
      "001  TAPE01   V     C        00:00:20:00 00:00:10:00 01:00:00:00 01:00:10:00\n"
      "002  TAPE02   V     C        00:00:40:00 00:00:30:00 01:00:10:00 01:00:20:00\n"
      "M2   TAPE02       -030.0                00:00:40:00\n");
  EXPECT_EQ(Shape(read.timeline.videoTracks[0]), "C TAPE01 108000+300@600, C TAPE02 108300+300@1200x-1.0");
  // Event 002 also has its source out before its source in, but its negative M2 speed explains
  // that, so it gets the reverse warning alone.
  ASSERT_EQ(read.warnings.size(), 2u);
  EXPECT_EQ(read.warnings[0].text,
            "cut.edl:1: event 001: the source out is before the source in; the clip plays forward from the "
            "source in (an M2 line with a negative speed plays it in reverse)");
  EXPECT_EQ(read.warnings[1].kind, "cmx-reverse");
  EXPECT_NE(read.warnings[1].text.find("event 002: plays in reverse"), std::string::npos);
}

// A title longer than the EDL's title field is cut, with a warning of its
// own: no --title was given to blame.
TEST(Cmx3600Reader, ATitleTooLongIsCutWithAWarning) {
  const std::string event = "001  TAPE01   V     C        00:00:10:00 00:00:20:00 01:00:00:00 01:00:10:00\n";
  std::string accents;
  for (int i = 0; i < 300; ++i) accents += "\xC3\xA9";  // é: two bytes, one character
  // The limit counts characters, not bytes: 255 two-byte letters are 510 bytes. A cut at 255 bytes
  // would split one of them and leave invalid UTF-8. A title of exactly 255 is kept whole, without
  // a warning.
  const struct {
    std::string title;
    std::string kept;
  } kCases[] = {
      {std::string(255, 'T'), std::string(255, 'T')},
      {std::string(1000, 'T'), std::string(255, 'T')},
      {accents, accents.substr(0, 510)},
  };
  for (const auto& c : kCases) {
    Read read = ReadList("TITLE: " + c.title + "\n" + event);
    EXPECT_EQ(read.timeline.name, c.kept);
    bool cut = c.kept != c.title;
    EXPECT_EQ(Warned(read, "cmx-title", "cut.edl:1: the title has more than 255 characters"), cut);
    EXPECT_EQ(read.warnings.size(), cut ? 1u : 0u);
  }
}

// A list of more clips than a project holds is refused at the line that
// passes the limit, before the rest is laid out; one at the limit is read.
TEST(Cmx3600Reader, MoreClipsThanAProjectHoldsAreRefusedAtTheLine) {
  // Each event is one frame long and starts where the one before it ends, in source and record
  // alike. Nothing overlaps, so the number of clips equals the number of lines.
  auto list = [](int events) {
    std::string text;
    for (int i = 0; i < events; ++i) {
      char number[8];
      std::snprintf(number, sizeof number, "%03d", i % 1000);  // events numbered apart
      text += std::string(number) + "  TAPE01   V     C        " + FormatFrames(i, 30, false) + " " +
              FormatFrames(i + 1, 30, false) + " " + FormatFrames(108000 + i, 30, false) + " " +
              FormatFrames(108001 + i, 30, false) + "\n";
    }
    return text;
  };
  // One event stands on each line, so the refused line number is also the number of the first clip
  // too many.
  EXPECT_EQ(Refusal(list(kLargestClipId)),
            "cut.edl:32767: the list has more clips than a project can hold (32766)");
  EXPECT_EQ(Refusal(list(kLargestClipId - 1)), "(read)");
}

TEST(Cmx3600Reader, SplitEditsLetWhatPlaysBeforeRunOn) {
  Read read = ReadList(
      "001  TAPE01   A/V   C        00:00:10:00 00:00:15:00 01:00:00:00 01:00:05:00\n"
      "SPLIT:    AUDIO DELAY=    00:00:00:10\n"
      "002  TAPE02   A/V   C        00:00:20:00 00:00:25:00 01:00:05:00 01:00:10:00\n"
      "SPLIT:    VIDEO DELAY=    00:00:01:00\n"
      "003  TAPE03   A/V   C        00:00:30:00 00:00:35:00 01:00:10:00 01:00:15:00\n");
  const EditorialTimeline& t = read.timeline;
  // A SPLIT line acts on the event after it. The video delay of 30 frames starts TAPE03 at 108330
  // with source 930 and 120 frames left, while the TAPE02 video runs on from 150 to 180.
  EXPECT_EQ(Shape(t.videoTracks[0]),
            "C TAPE01 108000+150@300, C TAPE02 108150+180@600, C TAPE03 108330+120@930");
  // In the same way the audio delay of 10 moves TAPE02 to 108160 with source 610, and TAPE01 grows
  // to 160 frames.
  EXPECT_EQ(Shape(t.audioTracks[0]),
            "C TAPE01 108000+160@300, C TAPE02 108160+140@610, C TAPE03 108300+150@900");
  // A clip that runs on into the delay is not an overlap, so there is no warning.
  EXPECT_TRUE(read.warnings.empty());
}

TEST(Cmx3600Reader, DropFrameSplitsAndUnknownLines) {
  Read read = ReadList(
      "FCM: DROP FRAME\n"
      "SPLIT:    AUDIO DELAY=    00:00:00:10\n"
      "001  TAPE01   A/V   C        00:00:59;28 00:01:01;00 01:00:59;28 01:01:01;00\n"
      "GARBAGE HERE\n"
      "* COMMENT: nothing\n");
  const EditorialTimeline& t = read.timeline;
  EXPECT_EQ(t.dropFrame, true);
  // Without a TITLE line the name comes from the file name, less its extension.
  EXPECT_EQ(t.name, "cut");
  // 01:00:59;28 is 109690 drop-frame frames (108 labels skipped in the hour
  // before it); 00:00:59;28 is 1798; 01:01:00;00 and ;01 do not exist.
  EXPECT_EQ(Shape(t.videoTracks[0]), "C TAPE01 109690+30@1798");
  // Nothing plays before this event that could run on, so the delay of 10 frames becomes a gap.
  EXPECT_EQ(Shape(t.audioTracks[0]), "G 109690+10, C TAPE01 109700+20@1808");
  // Unlike "2 OF 3 REELS" after an event, this line does not start with a number, and it is
  // skipped with a warning rather than refused.
  EXPECT_TRUE(Warned(read, "cmx-unknown-line",
                     "cut.edl:4: skipped a line this reader does not know: \"GARBAGE HERE\""));
}

}  // namespace
