/*
 * Checks the text lines written for an event: the event line, the line for the outgoing side of a
 * transition, and the key line with its note. Each test builds events by hand, writes them to a
 * file in the fixture's folder and compares everything read back, including padding and line ends.
 * Source times come from the reel's time code and the event's source position, record times from
 * the start time in the settings. Tests that need another start time or wipe-code table change it
 * before writing.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/settings/SettingsStore.h"
#include "module/edl/EventLines.h"
#include "tests/module/edl/EdlTestSupport.h"

namespace {

class EventLinesTest : public EdlTest {
 protected:
  /// The event line of `event` as number 1, read back.
  std::string EventLine(EditEvent* event) {
    // Contents closes and commits the file, so a test can call this repeatedly under the same file
    // name and read back only the latest line.
    FileRef file = Create();
    WriteEventLine(event, 1, &settings.startTime, file);
    return Contents(file);
  }
};

TEST_F(EventLinesTest, ExactlyEightyColumnsAndLineEnd) {
  FileRef file = Create();
  // The expected text is spelled out here without Line(), so the padding is checked independently
  // of that helper. Source frame 300 is 10 seconds into the reel, and 150 frames make 5 seconds.
  WriteEventLine(Clip("TAPE01", Tc(0, 10, 0, 0), 0, 150, 300), 1, &settings.startTime, file);
  EXPECT_EQ(Contents(file),
            "0001 TAPE01 V      C        00:10:10:00 00:10:15:00  01:00:00:00 01:00:05:00    \r\n");
}

TEST_F(EventLinesTest, ReelText) {
  // The reel name is cut to the six columns of its field, and an empty name is written as AUX.
  EXPECT_EQ(EventLine(Clip("CAMERAROLL7", Tc(0, 10, 0, 0), 0, 30)),
            Line("0001 CAMERA V      C        00:10:00:00 00:10:01:00  01:00:00:00 01:00:01:00"));
  EXPECT_EQ(EventLine(Clip("", Tc(0, 10, 0, 0), 0, 30)),
            Line("0001 AUX    V      C        00:10:00:00 00:10:01:00  01:00:00:00 01:00:01:00"));
  // Gaps and black events name no reel, whatever they hold; a gap counts its source from 0.
  EditEvent* gap = Gap(30, 60);
  EXPECT_EQ(EventLine(gap),
            Line("0001 BLK    V      C        00:00:00:00 00:00:01:00  01:00:01:00 01:00:02:00"));
  EditEvent* black = Clip("TAPE01", Tc(0, 10, 0, 0), 30, 60);
  // Unlike a gap, a black event keeps counting its source from the reel's time code; only the name
  // is replaced.
  black->clipRef = kBlackClip;
  EXPECT_EQ(EventLine(black),
            Line("0001 BLK    V      C        00:10:00:00 00:10:01:00  01:00:01:00 01:00:02:00"));
}

TEST_F(EventLinesTest, ChannelText) {
  const struct {
    int16_t channels;
    // Bits 1, 2, 4 and 8 stand for A1 to A4 and 16 for V. For example, 21 is 16 + 4 + 1 and gives
    // A13V. The text is padded to six columns, which 31 fills completely.
    const char* text;
  } kCases[] = {{0, "NONE  "},  {1, "A1    "},  {3, "A12   "},  {15, "A1234 "}, {16, "V     "},
                {19, "A12V  "}, {21, "A13V  "}, {28, "A34V  "}, {31, "A1234V"}};
  for (const auto& c : kCases) {
    EditEvent* event = Clip("TAPE01", Tc(0, 10, 0, 0), 0, 30);
    event->channels = c.channels;
    EXPECT_EQ(EventLine(event), Line(std::string("0001 TAPE01 ") + c.text +
                                     " C        00:10:00:00 00:10:01:00  01:00:00:00 01:00:01:00"))
        << c.channels;
  }
}

TEST_F(EventLinesTest, DropFrame) {
  settings.startTime = TimeRecord{kOneHourDropFrame, 1, 30};
  // A reel with its own non-drop time code keeps ":"; the record times take ";".
  EXPECT_EQ(EventLine(Clip("TAPE01", Tc(0, 10, 0, 0), 0, 30)),
            Line("0001 TAPE01 V      C        00:10:00:00 00:10:01:00  01:00:00;00 01:00:01;00"));
  // A drop-frame reel takes ";" of its own; 1800 drop-frame counts reach 00:01:00;02.
  EditEvent* dropReel = Clip("TAPE02", 0, 0, 30, 1800);
  // Drop-frame counting skips the numbers 00 and 01 at the start of a minute, except every tenth,
  // so count 1800 is written as 00:01:00;02.
  dropReel->reelStart.dropFrame = 1;
  EXPECT_EQ(EventLine(dropReel),
            Line("0001 TAPE02 V      C        00:01:00;02 00:01:01;02  01:00:00;00 01:00:01;00"));
  // A node without its own time code takes the start time's drop frame.
  EXPECT_EQ(EventLine(Gap(0, 30)),
            Line("0001 BLK    V      C        00:00:00;00 00:00:01;00  01:00:00;00 01:00:01;00"));

  // The reverse mix: the source keeps the reel's ";" while the record times follow the start time
  // back to ":".
  settings.startTime = TimeRecord{Tc(1, 0, 0, 0), 0, 30};
  EXPECT_EQ(EventLine(dropReel),
            Line("0001 TAPE02 V      C        00:01:00;02 00:01:01;02  01:00:00:00 01:00:01:00"));
}

TEST_F(EventLinesTest, SourceWithoutReelTimeCodeStartsAtZero) {
  // The source position 5000 must not show: without a reel time code the source runs from zero for
  // the event's length, 60 frames or 2 seconds.
  EXPECT_EQ(EventLine(Clip("TAPE09", -1, 900, 960, 5000)),
            Line("0001 TAPE09 V      C        00:00:00:00 00:00:02:00  01:00:30:00 01:00:32:00"));
}

TEST_F(EventLinesTest, TransitionField) {
  const struct {
    const char* code;
    int32_t length;
    const char* field;
  } kCases[] = {
      {"DISS", 30, "D    030"}, {"WI00", 20, "W000 020"},
      {"WI03", 1, "W003 001"},  {"WI17", 300, "W017 255"},  // the duration is limited, the times are not
      {"WI18", 20, "D    020"},                             // no code in the table: written as a dissolve
      {"WI99", 20, "D    020"}, {"WIxy", 20, "D    020"},
      {"WI-1", 20, "D    020"}, {"WI7 ", 20, "D    020"},
  };
  for (const auto& c : kCases) {
    EditEvent* event = Clip("TAPE02", Tc(0, 20, 0, 0), 0, 300);
    // Transition copies exactly four characters, so each code in the table needs at least four. A
    // wipe number must be two digits, which is why "WI-1" and "WI7 " come out as dissolves.
    Transition(event, Clip("TAPE01", Tc(0, 10, 0, 0), 0, 300), 0, c.length, c.code);
    EXPECT_EQ(EventLine(event), Line(std::string("0001 TAPE02 V      ") + c.field +
                                     " 00:20:00:00 00:20:10:00  01:00:00:00 01:00:10:00"))
        << c.code;
  }
}

TEST_F(EventLinesTest, CodesComeFromTheHostsTableEachTime) {
  EditEvent* cut = Clip("TAPE01", Tc(0, 10, 0, 0), 0, 30);
  // Entry 1 of the table is the text written for a cut. The same event is written after each
  // change, so a table remembered from an earlier line would show up here.
  host.Settings().WipeCodes().SetCode(1, "CUT");
  EXPECT_EQ(EventLine(cut),
            Line("0001 TAPE01 V      CUT      00:10:00:00 00:10:01:00  01:00:00:00 01:00:01:00"));
  host.Settings().WipeCodes().SetCode(1, "X");
  EXPECT_EQ(EventLine(cut),
            Line("0001 TAPE01 V      X        00:10:00:00 00:10:01:00  01:00:00:00 01:00:01:00"));
  // A host that cannot supply the table leaves blank codes.
  host.suppliesWipeCodes = false;
  EXPECT_EQ(EventLine(cut),
            Line("0001 TAPE01 V               00:10:00:00 00:10:01:00  01:00:00:00 01:00:01:00"));
}

TEST_F(EventLinesTest, OutgoingLine) {
  // TAPE07 has no time code: its source counts from where the clip began
  // when the event before is that clip, else from the transition's start.
  EditEvent* before = Append(Clip("TAPE07", -1, 100, 200));
  EditEvent* event = Append(Clip("TAPE02", Tc(0, 20, 0, 0), 200, 300));
  EditEvent* outgoing = Clip("TAPE07", -1, 100, 230);
  // The matching clip reference is what marks the event before as the same clip. Its source then
  // stands at 200 - 100 = 100 frames, or 00:00:03:10, when the transition starts.
  outgoing->clipRef = before->clipRef;
  // Differs from the event's channels 19 on purpose: the line has to show A12V, the channels of
  // the event and not of its outgoing side.
  outgoing->channels = 1;
  Transition(event, outgoing, 200, 230);
  event->channels = 19;

  FileRef file = Create();
  // The line has no length: both source times are equal, and both record times are the
  // transition's start, 200 frames or 6 seconds and 20 frames.
  WriteOutgoingLine(event, 12, &settings.startTime, file, &ctx->mainList);
  // This reference matches no event on the list, so the source starts from zero instead.
  outgoing->clipRef = before->clipRef + 100;
  WriteOutgoingLine(event, 12, &settings.startTime, file, &ctx->mainList);
  outgoing->clipRef = 0;  // from black
  WriteOutgoingLine(event, 12, &settings.startTime, file, &ctx->mainList);
  outgoing->clipRef = kBlackClip;
  WriteOutgoingLine(event, 12, &settings.startTime, file, &ctx->mainList);
  EXPECT_EQ(Contents(file),
            Line("0012 TAPE07 A12V   C        00:00:03:10 00:00:03:10  01:00:06:20 01:00:06:20") +
                Line("0012 TAPE07 A12V   C        00:00:00:00 00:00:00:00  01:00:06:20 01:00:06:20") +
                Line("0012 BLK    A12V   C        00:00:00:00 00:00:00:00  01:00:06:20 01:00:06:20") +
                Line("0012 BLK    A12V   C        00:00:00:00 00:00:00:00  01:00:06:20 01:00:06:20"));
}

TEST_F(EventLinesTest, OutgoingLineOfFirstEventIsRebasedAtItsStart) {
  // The event is first on the list, so what precedes it is the list head, which is no event and
  // must not be taken for the clip before.
  EditEvent* event = Append(Clip("TAPE02", Tc(0, 20, 0, 0), 0, 300));
  Transition(event, Clip("TAPE07", -1, 0, 30), 0, 30);
  FileRef file = Create();
  WriteOutgoingLine(event, 1, &settings.startTime, file, &ctx->mainList);
  EXPECT_EQ(Contents(file),
            Line("0001 TAPE07 V      C        00:00:00:00 00:00:00:00  01:00:00:00 01:00:00:00"));
}

TEST_F(EventLinesTest, KeyLine) {
  const struct {
    std::vector<std::pair<int32_t, int16_t>> band;
    int32_t end;
    const char* expected;
  } kCases[] = {
      // Fades in over 15 frames.
      {{{0, 0}, {15, 10}, {90, 10}},
       90,
       "0004 TAPE04 A12V   K    015 00:40:00:00 00:40:03:00  01:00:13:00 01:00:16:00"},
      // In and out: the fade-in's duration; the line ends where the fade-out begins.
      {{{0, 0}, {10, 10}, {60, 10}, {90, 0}},
       90,
       "0004 TAPE04 A12V   K    010 00:40:00:00 00:40:02:00  01:00:13:00 01:00:15:00"},
      // Fades out over 30 frames.
      {{{0, 10}, {60, 10}, {90, 0}},
       90,
       "0004 TAPE04 A12V   K O  030 00:40:00:00 00:40:02:00  01:00:13:00 01:00:15:00"},
      // A fade-out of 400 frames: duration and line both stop 255 frames before the end.
      {{{0, 10}, {100, 10}, {500, 0}},
       500,
       "0004 TAPE04 A12V   K O  255 00:40:00:00 00:40:08:05  01:00:13:00 01:00:21:05"},
      // Opaque throughout.
      {{{0, 10}, {90, 10}},
       90,
       "0004 TAPE04 A12V   K    000 00:40:00:00 00:40:03:00  01:00:13:00 01:00:16:00"},
  };
  for (const auto& c : kCases) {
    // The key starts 13 seconds in, and its band counts from there. With the 400-frame fade-out
    // the line ends after 500 - 255 = 245 frames, or 8 seconds and 5 frames.
    EditEvent* key = Clip("TAPE04", Tc(0, 40, 0, 0), Tc(0, 0, 13, 0), Tc(0, 0, 13, 0) + c.end);
    key->keyBand = Band(c.band);
    key->keyType = 9;
    FileRef file = Create();
    // The channels are passed in separately: the key itself is on video only, yet the line shows
    // A12V. The key type follows as a second line, which is not padded.
    WriteKeyLine(key, 4, &settings.startTime, 19, file);
    EXPECT_EQ(Contents(file), Line(c.expected) + Text("* KEY TYPE IS BLUE SCREEN")) << c.expected;
  }
}

TEST_F(EventLinesTest, KeyLineFromAGapSource) {
  EditEvent* key = Clip("TAPE04", -1, 60, 90, 400);
  // Made a gap by its reference, the key is written as BLK with its source from zero, although it
  // still holds a reel name and source position 400. Its key type is left as created, which is
  // written as NONE.
  key->clipRef = 0;
  key->keyBand = Band({{0, 10}, {30, 10}});
  FileRef file = Create();
  WriteKeyLine(key, 1, &settings.startTime, 16, file);
  EXPECT_EQ(Contents(file),
            Line("0001 BLK    V      K    000 00:00:00:00 00:00:01:00  01:00:02:00 01:00:03:00") +
                Text("* KEY TYPE IS NONE"));
}

}  // namespace
