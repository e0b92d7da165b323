/*
 * Checks time code arithmetic in both directions: frame counts written as labels, and labels
 * parsed into fields and turned back into frame counts, at 30, 25 and 24 frames per second, with
 * and without drop-frame counting. The free functions are tested directly; the conversions that
 * fill or read a TimeRecord go through an AppHost, whose project rate from SetProject serves when
 * neither the timebase code nor the record gives one. The last two tests cover strict parsing and
 * the check that follows it, whether a well-formed label exists at a given rate.
 */
#include <gtest/gtest.h>

#include "app/host/AppHost.h"
#include "app/text/TimeCodes.h"

namespace {

// Expected labels worked out from the SMPTE drop-frame rule: at 30 fps, labels
// ;00 and ;01 are skipped at the start of every minute not divisible by ten,
// so a minute holds 1798 frames, ten minutes 17982 and a day 2589408.
struct FormatCase {
  // May be negative or past a day: such counts wrap round midnight, so -1 is the day's last label.
  int64_t frames;
  int rate;
  bool dropFrame;
  const char* text;
};

// In drop-frame rows the first minute has all 1800 labels, so frame 1800 opens minute one at ;02,
// and 1798 frames later 3598 opens minute two. Counting back, the day's last minute holds 1798
// frames, so -1799 would be 23:58:59:29 and -1800 is 23:58:59:28. At 25 and 24 the flag changes
// nothing: 1800 / 25 is 72 seconds, hence 00:01:12:00.
TEST(TimeCodes, FormatFrames) {
  const FormatCase kCases[] = {
      // 30 fps non-drop: 2592000 frames a day.
      {0, 30, false, "00:00:00:00"},
      {29, 30, false, "00:00:00:29"},
      {30, 30, false, "00:00:01:00"},
      {1799, 30, false, "00:00:59:29"},
      {1800, 30, false, "00:01:00:00"},
      {17982, 30, false, "00:09:59:12"},
      {108000, 30, false, "01:00:00:00"},
      {2591999, 30, false, "23:59:59:29"},
      {2592000, 30, false, "00:00:00:00"},
      {2592000 + 31, 30, false, "00:00:01:01"},
      {-1, 30, false, "23:59:59:29"},
      {-30, 30, false, "23:59:59:00"},
      {-2592000, 30, false, "00:00:00:00"},
      // 30 fps drop-frame, around the minute.
      {1799, 30, true, "00:00:59:29"},
      {1800, 30, true, "00:01:00:02"},
      {1801, 30, true, "00:01:00:03"},
      {3597, 30, true, "00:01:59:29"},
      {3598, 30, true, "00:02:00:02"},
      // ...and the ten minutes, whose first minute keeps all its labels.
      {17981, 30, true, "00:09:59:29"},
      {17982, 30, true, "00:10:00:00"},
      {17983, 30, true, "00:10:00:01"},
      {17982 + 1799, 30, true, "00:10:59:29"},
      {17982 + 1800, 30, true, "00:11:00:02"},
      {107891, 30, true, "00:59:59:29"},
      {107892, 30, true, "01:00:00:00"},
      // ...and the day.
      {2589407, 30, true, "23:59:59:29"},
      {2589408, 30, true, "00:00:00:00"},
      {2589408 + 1800, 30, true, "00:01:00:02"},
      {-1, 30, true, "23:59:59:29"},
      {-1800, 30, true, "23:58:59:28"},
      // 25 and 24 fps, where drop-frame counting does not exist.
      {24, 25, false, "00:00:00:24"},
      {25, 25, false, "00:00:01:00"},
      {90000, 25, false, "01:00:00:00"},
      {2160000, 25, false, "00:00:00:00"},
      {-1, 25, false, "23:59:59:24"},
      {1800, 25, true, "00:01:12:00"},
      {23, 24, false, "00:00:00:23"},
      {86400, 24, false, "01:00:00:00"},
      {-25, 24, false, "23:59:58:23"},
      {1800, 24, true, "00:01:15:00"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(FormatFrames(c.frames, c.rate, c.dropFrame), c.text)
        << c.frames << " at " << c.rate << (c.dropFrame ? " drop" : " non-drop");
  }
}

TEST(TimeCodes, ParseTimecode) {
  auto full = ParseTimecode("1:2:3:4");
  ASSERT_TRUE(full);
  EXPECT_EQ(full->hours, 1);
  EXPECT_EQ(full->minutes, 2);
  EXPECT_EQ(full->seconds, 3);
  EXPECT_EQ(full->frames, 4);
  EXPECT_FALSE(full->dropSeparator);

  // Fields are matched from the right, so two of them are seconds and frames and the hours read as
  // zero; blanks around the text are ignored.
  auto short_form = ParseTimecode(" 12:05 ");
  ASSERT_TRUE(short_form);
  EXPECT_EQ(short_form->hours, 0);
  EXPECT_EQ(short_form->seconds, 12);
  EXPECT_EQ(short_form->frames, 5);

  auto drop = ParseTimecode("00:01:00;02");
  ASSERT_TRUE(drop);
  EXPECT_TRUE(drop->dropSeparator);

  // Rejected are blank text, a fifth field, an empty field in any position, signs, other
  // separators, letters and a bare run of seven digits.
  for (const char* bad : {"", "  ", "1:2:3:4:5", "1::2", "1:2:", ":1", "1:2:x", "-1:00", "1,2", "1234567"}) {
    EXPECT_FALSE(ParseTimecode(bad)) << '"' << bad << '"';
  }
}

// The parsed fields are not limited to their usual ranges: 45 frames at 24 simply count as 45, and
// hours wrap at 24, so 25 hours give the 108000 frames of one hour. One drop-frame hour is 108000
// less two labels in each of 54 minutes, which is 107892.
TEST(TimeCodes, FramesOf) {
  struct Case {
    const char* text;
    int rate;
    bool dropFrame;
    int64_t frames;
  };
  const Case kCases[] = {
      {"00:01:00:00", 30, false, 1800},
      {"01:00:00:00", 30, false, 108000},
      {"00:00:59:29", 30, true, 1799},
      {"00:01:00:02", 30, true, 1800},
      // Labels that drop-frame counting skips mean the minute's first frame.
      {"00:01:00:00", 30, true, 1800},
      {"00:01:00:01", 30, true, 1800},
      {"00:10:00:00", 30, true, 17982},
      {"00:10:00:01", 30, true, 17983},
      {"01:00:00:00", 30, true, 107892},
      {"23:59:59:29", 30, true, 2589407},
      {"24:00:00:00", 30, true, 0},
      {"25:00:00:00", 30, false, 108000},
      {"00:01:00:00", 25, true, 1500},
      {"00:00:00:45", 24, false, 45},
  };
  for (const auto& c : kCases) {
    auto fields = ParseTimecode(c.text);
    ASSERT_TRUE(fields) << c.text;
    EXPECT_EQ(FramesOf(*fields, c.rate, c.dropFrame), c.frames) << c.text << " at " << c.rate;
  }
}

// Codes 1, 0 and 2 select 30, 25 and 24 whatever the second argument is; -1 falls back to that
// argument. RateOf does the same for a record, whose last member is the rate itself, with 0
// meaning unset.
TEST(TimeCodes, RateOfTimebase) {
  EXPECT_EQ(RateOfTimebase(1, 29), 30);
  EXPECT_EQ(RateOfTimebase(0, 29), 25);
  EXPECT_EQ(RateOfTimebase(2, 29), 24);
  EXPECT_EQ(RateOfTimebase(-1, 29), 29);
  EXPECT_EQ(RateOf(TimeRecord{0, 0, 0}, 25), 25);
  EXPECT_EQ(RateOf(TimeRecord{0, 0, 24}, 25), 24);
}

// The dialog shows what TextToTime makes of the typed start time, written
// back by TimeToText: the host's normal form.
TEST(TimeCodes, TextToTimeNormalises) {
  AppHost host;
  // A rate of 24 differs from what codes 1 and 0 select, so the row with timebase -1 gives 24
  // frames only if the project's rate was used.
  host.SetProject(nullptr, 24, "p", "");
  struct Case {
    const char* typed;
    int16_t timebase;
    int32_t frames;
    const char* normal;
  };
  const Case kCases[] = {
      {"1:2:3:4", 1, 111694, "01:02:03:04"},      // (3723 s * 30) + 4
      {"1:2:3:4", 0, 93079, "01:02:03:04"},       // (3723 s * 25) + 4
      {"0:0:1:0", -1, 24, "00:00:01:00"},         // the project's rate
      {"00:00:00:45", 1, 45, "00:00:01:15"},      // frames past the second carry
      {"25:00:00:00", 1, 108000, "01:00:00:00"},  // past 24 hours wraps
      {"noon", 1, 0, "00:00:00:00"},
  };
  for (const auto& c : kCases) {
    // Filled with values no case expects, so the checks show that TextToTime overwrites the record
    // even for text it cannot parse, such as "noon", which must give zero frames.
    TimeRecord time{-5, 7, 7};
    host.TextToTime(c.typed, &time, c.timebase);
    EXPECT_EQ(time.frames, c.frames) << c.typed;
    EXPECT_EQ(time.dropFrame, 0) << c.typed;
    char text[16];
    host.TimeToText(text, &time);
    EXPECT_STREQ(text, c.normal) << c.typed;
  }
}

// Unlike the timebase argument, which is a code, the byte stored in the record is the rate itself:
// codes 1, 0 and 2 are stored as 30, 25 and 24. The drop-frame byte is normalised too, so an
// argument of 2 is stored as 0.
TEST(TimeCodes, TextToTimeRecord) {
  AppHost host;
  host.SetProject(nullptr, 30, "p", "");
  struct Case {
    const char* text;
    uint8_t dropFrame;
    int16_t timebase;
    int32_t frames;
    uint8_t dropByte;
    uint8_t timebaseByte;
  };
  const Case kCases[] = {
      {"01:00:00:00", 0, 1, 108000, 0, 30}, {"01:00:00:00", 1, 1, 107892, 1, 30},
      {"00:01:00:02", 1, 1, 1800, 1, 30},   {"00:10:00:00", 1, 1, 17982, 1, 30},
      {"01:00:00:00", 2, 1, 108000, 0, 30},  // only 1 means drop-frame
      {"01:00:00:00", 0, 0, 90000, 0, 25},  {"01:00:00:00", 0, 2, 86400, 0, 24},
  };
  for (const auto& c : kCases) {
    TimeRecord time{};
    host.TextToTimeRecord(c.text, &time, c.dropFrame, c.timebase);
    EXPECT_EQ(time.frames, c.frames) << c.text << " drop " << int{c.dropFrame};
    EXPECT_EQ(time.dropFrame, c.dropByte) << c.text;
    EXPECT_EQ(time.timebase, c.timebaseByte) << c.text;
  }
}

TEST(TimeCodes, FormatTimecode) {
  AppHost host;
  host.SetProject(nullptr, 25, "p", "");
  // Exactly large enough for the eleven characters of a label and the terminating zero.
  char text[12];
  TimeRecord projectRate{25, 0, 0};  // a record never set counts at the project's rate
  host.FormatTimecode(&projectRate, text);
  EXPECT_STREQ(text, "00:00:01:00");
  // The record's own rate of 30 takes precedence over the project's 25. The same 1800 frames read
  // ;02 or :00 depending only on the drop-frame byte, where again 1 alone switches it on.
  TimeRecord drop{1800, 1, 30};
  host.FormatTimecode(&drop, text);
  EXPECT_STREQ(text, "00:01:00:02");
  TimeRecord notDrop{1800, 2, 30};
  host.FormatTimecode(&notDrop, text);
  EXPECT_STREQ(text, "00:01:00:00");
}

// The command line's --start: the full form only, every field in range.
TEST(TimeCodes, ParseStrictTimecode) {
  const struct {
    const char* text;
    const char* why;  // empty: accepted
  } kCases[] = {
      {"01:00:00:00", ""},
      {"23:59:59:29", ""},
      {"10:00:00;00", ""},
      {"01:00:00", "expected HH:MM:SS:FF"},
      {"1:00:00:00", "expected HH:MM:SS:FF"},
      {"01:00:00:000", "expected HH:MM:SS:FF"},
      {" 01:00:00:00", "expected HH:MM:SS:FF"},
      {"01.00.00.00", "expected HH:MM:SS:FF"},
      {"01;00:00:00", "expected HH:MM:SS:FF"},
      {"0a:00:00:00", "expected HH:MM:SS:FF"},
      {"", "expected HH:MM:SS:FF"},
      {"24:00:00:00", "the hours must be 00 to 23"},
      {"00:60:00:00", "the minutes must be 00 to 59"},
      {"00:00:60:00", "the seconds must be 00 to 59"},
  };
  for (const auto& c : kCases) {
    std::string why;
    auto fields = ParseStrictTimecode(c.text, &why);
    EXPECT_EQ(fields.has_value(), *c.why == '\0') << c.text;
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix and the table needs just the beginning of each message.
    EXPECT_EQ(why.rfind(c.why, 0), 0u) << c.text << ": " << why;
  }
  std::string why;
  auto drop = ParseStrictTimecode("12:34:56;07", &why);
  ASSERT_TRUE(drop);
  EXPECT_EQ(drop->hours, 12);
  EXPECT_EQ(drop->minutes, 34);
  EXPECT_EQ(drop->seconds, 56);
  EXPECT_EQ(drop->frames, 7);
  EXPECT_TRUE(drop->dropSeparator);
}

// ParseStrictTimecode accepts frame 30 because it knows no rate; this second step judges the frame
// number. A semicolon in the label asks for drop-frame counting even when the flag is false, so
// 01:01:00;00 is refused while 01:01:00:00 passes, and at 25 the semicolon itself is the problem.
TEST(TimeCodes, TimecodeProblem) {
  const struct {
    const char* text;
    int rate;
    bool dropFrame;
    const char* problem;  // the start of it; empty: none
  } kCases[] = {
      {"01:00:00:29", 30, false, ""},
      {"01:00:00:30", 30, false, "frame 30 does not exist at 30 frames per second (00 to 29)"},
      {"01:00:00:24", 25, false, ""},
      {"01:00:00:25", 25, false, "frame 25 does not exist"},
      {"01:00:00:24", 24, false, "frame 24 does not exist"},
      {"01:00:00;00", 25, false, "\";\" marks drop frame"},
      {"01:01:00;00", 30, false, "drop-frame counting skips"},
      {"01:01:00;01", 30, false, "drop-frame counting skips"},
      {"01:01:00;02", 30, false, ""},
      {"01:10:00;00", 30, false, ""},  // every tenth minute keeps its labels
      {"01:01:01;00", 30, false, ""},
      {"01:01:00:00", 30, true, "drop-frame counting skips"},
      {"01:01:00:00", 30, false, ""},
  };
  for (const auto& c : kCases) {
    std::string why;
    auto fields = ParseStrictTimecode(c.text, &why);
    ASSERT_TRUE(fields) << c.text;
    std::string problem = TimecodeProblem(*fields, c.rate, c.dropFrame);
    // An empty prefix would match any message, so the cases without a problem are compared in
    // full.
    if (*c.problem == '\0') {
      EXPECT_EQ(problem, "") << c.text << " at " << c.rate;
    } else {
      EXPECT_EQ(problem.rfind(c.problem, 0), 0u) << c.text << " at " << c.rate << ": " << problem;
    }
  }
}

}  // namespace
