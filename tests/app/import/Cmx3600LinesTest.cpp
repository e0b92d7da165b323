/*
 * Checks the reading of a CMX 3600 edit list line by line: CmxLinesOf splits the text into lines,
 * and ReadCmxLine sorts a line into a kind and fills in the fields of that kind. Fields stay text
 * as written, and IsCmxTimecode tests the form of a time code. A line that looks like an event but
 * cannot be read becomes a bad event with a reason in its text, while other lines that are not
 * recognised are merely unknown.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/import/Cmx3600Lines.h"

namespace {

// Fields are told apart by what they contain and not by fixed columns, so single blanks are enough
// and event numbers may have 3, 4 or 6 digits. An effect's duration is empty when none is written.
// The key forms need care: "K B" keeps its blank and has no duration, "K O" is joined to "KO", and
// a plain K is followed directly by its duration.
TEST(Cmx3600Lines, EventLineFields) {
  const struct {
    const char* text;
    const char* number;
    const char* reel;
    const char* channels;
    const char* transition;
    const char* duration;
  } kCases[] = {
      {"001  TAPE01   V     C        01:00:10:00 01:00:15:00 01:00:00:00 01:00:05:00", "001", "TAPE01", "V",
       "C", ""},
      {"002  TAPE02   AA/V  D    030 02:00:00:00 02:00:05:00 01:00:05:00 01:00:10:00", "002", "TAPE02",
       "AA/V", "D", "030"},
      {"003  T3       A2    W012 010 02:00:00:00 02:00:05:00 01:00:05:00 01:00:10:00", "003", "T3", "A2",
       "W012", "010"},
      {"0004 BG V K B 00:00:01:00 00:00:02:00 01:00:00:00 01:00:01:00", "0004", "BG", "V", "K B", ""},
      {"000005 KEY V K 015 00:00:01:00 00:00:02:00 01:00:00:00 01:00:01:00", "000005", "KEY", "V", "K",
       "015"},
      {"006  KEY      V     KO   020 00:00:01:00 00:00:02:00 01:00:00:00 01:00:01:00", "006", "KEY", "V",
       "KO", "020"},
      {"007  KEY      V     K O  020 00:00:01:00 00:00:02:00 01:00:00:00 01:00:01:00", "007", "KEY", "V",
       "KO", "020"},
      {"008  BL       NONE  C        00:00:00:00 00:00:00:00 01:00:00:00 01:00:00:00", "008", "BL", "NONE",
       "C", ""},
      // Fields run together: an 8-character reel touching its channels, the
      // channels their transition, time codes each other.
      {"009  Z677_4C.V     C        01:00:10:00 01:00:15:00 01:00:00:00 01:00:05:00", "009", "Z677_4C.", "V",
       "C", ""},
      {"010  Z677_4C.AA/VD    030 01:00:10:00 01:00:15:0001:00:00:0001:00:05:00", "010", "Z677_4C.", "AA/V",
       "D", "030"},
      {"011  TAPE01   B     C        01:00:10:00 01:00:15:00 01:00:00;00 01:00:05;00", "011", "TAPE01", "B",
       "C", ""},
      // Reels of file-based media, as long as the list writes them; channels by number.
      {"012  A071C028_140610_R0UT V C 01:00:10:00 01:00:15:00 01:00:00:00 01:00:05:00", "012",
       "A071C028_140610_R0UT", "V", "C", ""},
      {"013  CLIP_0001.MOV A10/V D 012 01:00:10:00 01:00:15:00 01:00:00:00 01:00:05:00", "013",
       "CLIP_0001.MOV", "A10/V", "D", "012"},
      {"014  TAPE01   A7    C        01:00:10:00 01:00:15:00 01:00:00:00 01:00:05:00", "014", "TAPE01", "A7",
       "C", ""},
      {"015  TAPE01   A3/V  C        01:00:10:00 01:00:15:00 01:00:00:00 01:00:05:00", "015", "TAPE01",
       "A3/V", "C", ""},
      {"016  Z677_4C.A10   C        01:00:10:00 01:00:15:00 01:00:00:00 01:00:05:00", "016", "Z677_4C.",
       "A10", "C", ""},
  };
  for (const auto& c : kCases) {
    CmxLine line = ReadCmxLine(c.text);
    // The test stops at the first line that is no event, since the event fields would mean
    // nothing; the line's text then shows the reason.
    ASSERT_EQ(line.kind, CmxLineKind::kEvent) << c.text << ": " << line.text;
    EXPECT_EQ(line.event.number, c.number) << c.text;
    EXPECT_EQ(line.event.reel, c.reel) << c.text;
    EXPECT_EQ(line.event.channels, c.channels) << c.text;
    EXPECT_EQ(line.event.transition, c.transition) << c.text;
    EXPECT_EQ(line.event.duration, c.duration) << c.text;
  }
  // Index 9 is event 010, whose last three time codes touch each other. A case added before it
  // would shift this index.
  CmxLine touching = ReadCmxLine(kCases[9].text);
  EXPECT_EQ(touching.event.times[1], "01:00:15:00");
  EXPECT_EQ(touching.event.times[2], "01:00:00:00");
  EXPECT_EQ(touching.event.times[3], "01:00:05:00");
}

// A line that begins with digits is reported as a broken event, so that no edit is dropped without
// a word. Each case spoils one field of a good line and looks for the words that name that field.
// For numbered audio channels, A10 is read above, but A0 and A100 are refused here.
TEST(Cmx3600Lines, LinesThatAreNoEvents) {
  const struct {
    const char* text;
    const char* why;  // part of the reason given
  } kCases[] = {
      {"01  TAPE01 V C 01:00:10:00 01:00:15:00 01:00:00:00 01:00:05:00", "3 digits"},
      {"001  TAPE01   V     C        01:00:10:00 01:00:15:00 01:00:00:00", "four time codes"},
      {"001  TAPE01   X     C        01:00:10:00 01:00:15:00 01:00:00:00 01:00:05:00", "unknown channels"},
      {"001  TAPE01   V     Q        01:00:10:00 01:00:15:00 01:00:00:00 01:00:05:00", "unknown transition"},
      {"001  TAPE01   V     D   03X  01:00:10:00 01:00:15:00 01:00:00:00 01:00:05:00", "unexpected \"03X\""},
      {"001  TAPE01   V     C        01:00:10:00 01:00:15:00 01:00:00:00 01:00:05-00", "four time codes"},
      {"001  TAPE01   A100  C        01:00:10:00 01:00:15:00 01:00:00:00 01:00:05:00", "unknown channels"},
      {"001  TAPE01   A0    C        01:00:10:00 01:00:15:00 01:00:00:00 01:00:05:00", "unknown channels"},
  };
  for (const auto& c : kCases) {
    CmxLine line = ReadCmxLine(c.text);
    EXPECT_EQ(line.kind, CmxLineKind::kBadEvent) << c.text;
    EXPECT_NE(line.text.find(c.why), std::string::npos) << c.text << ": " << line.text;
  }
}

// A reel name of 128 characters is read whole and one of 129 refuses the line, instead of being
// cut to a name that might match another reel.
TEST(Cmx3600Lines, LongestReel) {
  const std::string times = " V C 01:00:10:00 01:00:15:00 01:00:00:00 01:00:05:00";
  CmxLine longest = ReadCmxLine("001 " + std::string(128, 'R') + times);
  ASSERT_EQ(longest.kind, CmxLineKind::kEvent) << longest.text;
  EXPECT_EQ(longest.event.reel.size(), 128u);
  CmxLine tooLong = ReadCmxLine("001 " + std::string(129, 'R') + times);
  EXPECT_EQ(tooLong.kind, CmxLineKind::kBadEvent);
  EXPECT_NE(tooLong.text.find("at most 128 characters, this one 129"), std::string::npos) << tooLong.text;
}

// A CR followed by LF ends one line, not two. In b CR CR LF the first CR ends b and the CR LF ends
// an empty line. A line end at the close of the text adds no empty line after it, and an empty
// text has no lines at all. The byte 1A, the old end-of-file mark of DOS, ends the list, so the b
// behind it is never seen.
TEST(Cmx3600Lines, LinesEndWithCrLfLfOrCr) {
  const struct {
    const char* text;
    std::vector<std::string_view> lines;
  } kCases[] = {
      {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
      {"a\n\nb\r\r\nc\r", {"a", "", "b", "", "c"}},
      {"a\r\n\x1A\r\nb", {"a"}},
      {"", {}},
  };
  for (const auto& c : kCases) EXPECT_EQ(CmxLinesOf(c.text), c.lines) << c.text;
}

TEST(Cmx3600Lines, OtherLines) {
  // A CR left at the end of a line counts as blank space, here and in the title below.
  EXPECT_EQ(ReadCmxLine("   \r").kind, CmxLineKind::kBlank);
  CmxLine title = ReadCmxLine("TITLE:   MY CUT  \r");
  EXPECT_EQ(title.kind, CmxLineKind::kTitle);
  EXPECT_EQ(title.text, "MY CUT");
  // Both spellings of non-drop come back as one, so callers need to compare with two values only.
  EXPECT_EQ(ReadCmxLine("FCM: DROP FRAME").text, "DROP");
  EXPECT_EQ(ReadCmxLine("FCM: NON-DROP FRAME").text, "NON-DROP");
  EXPECT_EQ(ReadCmxLine("FCM: NON DROP FRAME").text, "NON-DROP");

  CmxLine speed = ReadCmxLine("M2   TAPE01       048.0                01:00:10:00");
  ASSERT_EQ(speed.kind, CmxLineKind::kSpeed);
  EXPECT_EQ(speed.speed.reel, "TAPE01");
  EXPECT_EQ(speed.speed.speed, "048.0");
  EXPECT_EQ(speed.speed.time, "01:00:10:00");
  // An 8-character reel leaves no blank before the speed, so the minus sign has to begin the
  // number and not extend the reel.
  CmxLine touching = ReadCmxLine("M2   Z677_4C.-024.0 01:00:10:00");
  ASSERT_EQ(touching.kind, CmxLineKind::kSpeed);
  EXPECT_EQ(touching.speed.reel, "Z677_4C.");
  EXPECT_EQ(touching.speed.speed, "-024.0");
  // A speed that is no number makes the line unknown; the bad event kind is kept for numbered
  // events.
  EXPECT_EQ(ReadCmxLine("M2   TAPE01       FAST   01:00:10:00").kind, CmxLineKind::kUnknown);

  // The channels form a bit mask in which channel n is bit n - 1: channel 3 gives 4, channel 4
  // gives 8 and both together 12. Channel 5 is not accepted on this line.
  EXPECT_EQ(ReadCmxLine("AUD  3").audioChannels, 4);
  EXPECT_EQ(ReadCmxLine("AUD   4").audioChannels, 8);
  EXPECT_EQ(ReadCmxLine("AUD  3    4").audioChannels, 12);
  EXPECT_EQ(ReadCmxLine("AUD  5").kind, CmxLineKind::kUnknown);

  // The line names the side that is delayed, so VIDEO leaves audioDelayed false.
  CmxLine split = ReadCmxLine("SPLIT:    VIDEO DELAY=    00:00:00:10");
  ASSERT_EQ(split.kind, CmxLineKind::kSplit);
  EXPECT_FALSE(split.split.audioDelayed);
  EXPECT_EQ(split.split.delay, "00:00:00:10");

  // The asterisk before a clip name is optional, and so is the blank after it. What follows the
  // colon is trimmed, and toClip alone tells the incoming clip's name from the outgoing one's.
  CmxLine from = ReadCmxLine("* FROM CLIP NAME:  A001_C002.MOV");
  EXPECT_EQ(from.kind, CmxLineKind::kClipName);
  EXPECT_FALSE(from.toClip);
  EXPECT_EQ(from.text, "A001_C002.MOV");
  EXPECT_TRUE(ReadCmxLine("*TO CLIP NAME: B").toClip);
  EXPECT_EQ(ReadCmxLine("FROM CLIP NAME: C").kind, CmxLineKind::kClipName);
  EXPECT_EQ(ReadCmxLine("* SOURCE FILE: D.MOV").kind, CmxLineKind::kSourceFile);
  EXPECT_EQ(ReadCmxLine(">>> SOURCE E E.MOV").kind, CmxLineKind::kSourceFile);
  // A remark with an asterisk that matches no known form is kept as a note; without the asterisk,
  // such a line is unknown.
  EXPECT_EQ(ReadCmxLine("* COMMENT: nice").kind, CmxLineKind::kNote);
  EXPECT_EQ(ReadCmxLine("GPI GPI-T PULSE 001").kind, CmxLineKind::kUnknown);
}

// Only the separator before the frames may vary, as a colon, semicolon or full stop; the first two
// must be colons, and each field has exactly two digits. The form is all that is tested here, not
// whether a rate has such a frame.
TEST(Cmx3600Lines, Timecodes) {
  EXPECT_TRUE(IsCmxTimecode("01:00:00:00"));
  EXPECT_TRUE(IsCmxTimecode("01:00:00;00"));
  EXPECT_TRUE(IsCmxTimecode("01:00:00.00"));
  EXPECT_FALSE(IsCmxTimecode("01;00:00:00"));
  EXPECT_FALSE(IsCmxTimecode("1:00:00:00"));
  EXPECT_FALSE(IsCmxTimecode("01:00:00:0a"));
}

}  // namespace
