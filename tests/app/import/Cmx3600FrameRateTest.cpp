/*
 * Checks how the frame rate of a CMX 3600 edit list is worked out from the list itself. Three
 * things count as evidence: a frame number too high for some rates, drop-frame counting, and
 * source and record lengths that are equal at one rate only. The tests join sample lines into
 * lists and go through the possible outcomes: one rate found, several that fit, evidence that
 * conflicts, and lists made above 30 frames per second. The order of the joined lines matters, as
 * the messages name line numbers.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/import/Cmx3600FrameRate.h"

namespace {

// Source 3 s - 20 f against record 2 s + 5 f: 55 frames each at 25 only.
const std::string kAt25 = "001  TAPE01   V     C        00:00:10:20 00:00:13:00 01:00:00:00 01:00:02:05\n";
// Source 1 s + 4 f against record 1 s - 20 f: 28 frames each at 24 only.
const std::string kAt24 = "002  TAPE02   V     C        00:00:20:00 00:00:21:04 01:00:02:20 01:00:04:00\n";
// Lengths of whole seconds agree at every rate.
const std::string kRound = "003  TAPE03   V     C        00:00:30:00 00:00:32:00 01:00:04:00 01:00:06:00\n";
// Source and record both last 2 seconds, so the lengths agree at every rate and frame 27 is the
// only evidence. Rates 24 and 25 end at frames 23 and 24, which leaves 30.
const std::string kFrame27 = "004  TAPE04   V     C        00:00:40:27 00:00:42:27 01:00:06:00 01:00:08:00\n";
// Frame 45 is beyond the last frame of 24, 25 and 30, and the equal lengths do not tell 50 from
// 60.
const std::string kFrame45 = "005  TAPE05   V     C        00:00:50:45 00:00:52:45 01:00:08:00 01:00:10:00\n";

// One call's whole outcome. On failure the rate stays at its defaults and the message is set; on
// success the message is empty, which the tests use as the sign of success.
struct Found {
  CmxFrameRate rate;
  std::string failure;
  Warnings warnings;
};

Found Find(const std::string& text, std::optional<int> given = std::nullopt) {
  Found found;
  Result<CmxFrameRate> result = FindCmxFrameRate(text, "cut.edl", given, &found.warnings);
  if (Succeeded(result)) {
    found.rate = std::get<CmxFrameRate>(result);
  } else {
    found.failure = FailureOf(result).message;
  }
  return found;
}

TEST(Cmx3600FrameRate, FoundFromTheList) {
  const struct {
    std::string text;
    int rate;
    const char* note;
  } kCases[] = {
      {kRound + kAt25 + kAt25, 25,
       "frame rate 25 found from the list (line 2 and 1 more like it have source and record lengths that "
       "agree "
       "at 25 only)"},
      {kAt24, 24,
       "frame rate 24 found from the list (line 1 has source and record lengths that agree at 24 only)"},
      {kRound + kFrame27, 30, "frame rate 30 found from the list (line 2 has frame 27)"},
      {"FCM: DROP FRAME\n" + kRound, 30, "frame rate 30 found from the list (line 1 counts drop frame)"},
      {"003  TAPE03   V     C        00:00:30;00 00:00:32;00 01:00:04;00 01:00:06;00\n", 30,
       "frame rate 30 found from the list (line 1 counts drop frame)"},
      // An event with a speed, black and a line of no length say nothing of lengths.
      {kAt25 + "M2   TAPE01       050.0                00:00:10:20\n" +
           "006  BL       V     C        00:00:00:00 00:00:01:20 01:00:00:10 01:00:02:05\n" + kAt24,
       24, "frame rate 24 found from the list (line 4 has source and record lengths that agree at 24 only)"},
  };
  for (const auto& c : kCases) {
    Found found = Find(c.text);
    EXPECT_EQ(found.failure, "") << c.text;
    EXPECT_EQ(found.rate.rate, c.rate) << c.text;
    // The two rates differ only when a list is read at half its rate, which none of these are.
    EXPECT_EQ(found.rate.writtenRate, c.rate) << c.text;
    EXPECT_EQ(found.rate.note, c.note) << c.text;
    EXPECT_TRUE(found.warnings.empty()) << c.text;
  }
}

// Lengths of whole seconds rule out nothing, so all three rates remain. Frame 24 in the second
// list rules out 24, whose frames end at 23, and leaves 25 and 30. The note stays empty because
// the rate was assumed, not found.
TEST(Cmx3600FrameRate, WhereSeveralFitItIsReadAtThirtyWithAWarning) {
  const struct {
    std::string text;
    const char* warning;
  } kCases[] = {
      {kRound,
       "cut.edl: the list does not tell its frame rate: 24, 25 and 30 fit it alike; read at 30 (see "
       "--frame-rate)"},
      {"003  TAPE03   V     C        00:00:30:24 00:00:32:24 01:00:04:00 01:00:06:00\n",
       "cut.edl: the list does not tell its frame rate: 25 and 30 fit it alike; read at 30 (see "
       "--frame-rate)"},
  };
  for (const auto& c : kCases) {
    Found found = Find(c.text);
    EXPECT_EQ(found.rate.rate, 30);
    EXPECT_EQ(found.rate.note, "");
    ASSERT_EQ(found.warnings.size(), 1u) << c.text;
    EXPECT_EQ(found.warnings[0].kind, "cmx-frame-rate");
    EXPECT_EQ(found.warnings[0].text, c.warning);
  }
  // A list without times has nothing a rate could change.
  Found empty = Find("TITLE: NOTHING\n");
  EXPECT_EQ(empty.rate.rate, 30);
  EXPECT_TRUE(empty.warnings.empty());
}

// The message names one line for each side of the conflict, so that the user can look at both.
// Frame 75 is another matter: it is too high even for 60 frames per second, so no rate given could
// explain it.
TEST(Cmx3600FrameRate, EvidenceThatContradictsItselfIsRefused) {
  const struct {
    std::string text;
    const char* failure;
  } kCases[] = {
      {kAt25 + kFrame27,
       "cut.edl: the list's frame rate contradicts itself: line 1 has source and record lengths that agree "
       "at "
       "25 only, but line 2 has frame 27 (30 only); give --frame-rate"},
      {kAt24 + kAt25,
       "cut.edl: the list's frame rate contradicts itself: line 1 has source and record lengths that agree "
       "at "
       "24 only, but line 2 has source and record lengths that agree at 25 only; give --frame-rate"},
      {kAt25 + "003  TAPE03   V     C        00:00:30;00 00:00:32;00 01:00:04;00 01:00:06;00\n",
       "cut.edl: the list's frame rate contradicts itself: line 1 has source and record lengths that agree "
       "at "
       "25 only, but line 2 counts drop frame (30 only); give --frame-rate"},
      {"005  TAPE05   V     C        00:00:50:75 00:00:52:75 01:00:08:00 01:00:10:00\n",
       "cut.edl: line 1 has frame 75, which no frame rate has"},
  };
  for (const auto& c : kCases) EXPECT_EQ(Find(c.text).failure, c.failure) << c.text;
  // A rate given is taken as it stands.
  EXPECT_EQ(Find(kAt25 + kFrame27, 30).rate.rate, 30);
}

// Such a list is refused until the caller names a rate, and is halved only if twice that rate fits
// the evidence. Frame 45 fits 50 as well as 60, so its message offers both 25 and 30.
TEST(Cmx3600FrameRate, ListsAboveThirtyAreReadAtHalfTheirRateWhenAsked) {
  const std::string at50 = kRound + kFrame45;
  EXPECT_EQ(
      Find(at50).failure,
      "cut.edl: line 2 has frame 45: the list was made at 50, 59.94 or 60 frames per second; "
      "--frame-rate 25 (from 50) or --frame-rate 30 (from 59.94 or 60) reads it with every time halved");
  // Source 1 s + 55 f against record 2 s - 5 f: 115 frames each at 60 only.
  const std::string at60 = "001  TAPE01   V     C        00:00:10:00 00:00:11:55 01:00:00:05 01:00:02:00\n";
  // The lengths of 115 frames agree at 60, while at 50 they would be 105 and 95, so only 30 is
  // offered.
  EXPECT_EQ(Find(at60).failure,
            "cut.edl: line 1 has source and record lengths that agree at 60 only: the list was made at 59.94 "
            "or 60 frames per second; --frame-rate 30 (from 59.94 or 60) reads it with every time halved");
  // Twice 25 is 50, which has a frame 45, so the list counts as written at 50 and read at 25.
  Found retimed = Find(at50, 25);
  EXPECT_EQ(retimed.rate.rate, 25);
  EXPECT_EQ(retimed.rate.writtenRate, 50);
  EXPECT_EQ(retimed.rate.note,
            "the list was made at 50 frames per second (line 2 has frame 45): read at 25, every time halved");
  // With 60 as the only fit, 30 halves the list. Asking for 25 would mean 50, which does not fit,
  // so the times are then taken as written at 25.
  EXPECT_EQ(Find(at60, 30).rate.writtenRate, 60);
  // Asked for a rate that is not half the list's, it is read as written.
  EXPECT_EQ(Find(at60, 25).rate.writtenRate, 25);
  EXPECT_EQ(Find(at50, 24).rate.writtenRate, 24);
}

}  // namespace
