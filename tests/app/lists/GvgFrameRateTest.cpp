#include <gtest/gtest.h>

#include "app/lists/GvgFrameRate.h"
#include "app/lists/ReadGvgList.h"
#include "tests/support/GvgListText.h"

namespace {

constexpr const char* kHeading =
    "\r\nLIST\r\nGVG SUPER EDIT V4.X - V7.X FROM TALVO VELDRANE V4.01\r\nSMPTE FRAME CODE\r\n\r\n";

std::string Line(const char* number, const char* reel, const char* sourceIn, const char* sourceOut,
                 const char* recordIn, const char* recordOut) {
  return EventLineText(number, reel, "V", "C   ", "-", sourceIn, sourceOut, recordIn, recordOut);
}

// The rate comes from what the lines show, the PEG records and black left
// out as for a CMX list's speed lines; --frame-rate overrides it.
TEST(GvgFrameRate, FoundFromTheLines) {
  const struct {
    const char* name;
    std::string records;
    int rate;          // 0: no rate found, the default with nothing told
    const char* told;  // what told it
  } kCases[] = {
      {"frame digits", Line("0001", "TAPE01", "00:10:00:27", "00:10:01:27", "01:00:00:00", "01:00:01:00"), 30,
       "line 6 has frame 27"},
      // 1 s - 18 f of source against 6 f of record: the same only at 24.
      {"lengths at 24", Line("0001", "TAPE01", "00:10:00:20", "00:10:01:02", "01:00:00:00", "01:00:00:06"),
       24, "line 6 has source and record lengths that agree at 24 only"},
      {"lengths at 25", Line("0001", "TAPE01", "00:10:00:20", "00:10:01:02", "01:00:00:00", "01:00:00:07"),
       25, "line 6 has source and record lengths that agree at 25 only"},
      {"a speed record leaves its line out",
       Line("0001", "TAPE01", "00:10:00:20", "00:10:01:02", "01:00:00:00", "01:00:00:06") +
           "PEG A  200 00:00:00  TAPE01\r\n* 001 PEGS, 000 SLVS\r\n",
       0, ""},
      {"black says nothing", Line("0001", "BLK", "00:10:00:20", "00:10:01:02", "01:00:00:00", "01:00:00:06"),
       0, ""},
      {"drop frame", Line("0001", "TAPE01", "00:10:00;02", "00:10:01;02", "01:00:00;00", "01:00:01;00"), 30,
       "line 6 counts drop frame"},
  };
  for (const auto& c : kCases) {
    GvgRead read = ReadGvgList(kHeading + c.records, 30);
    Result<FoundFrameRate> found = FindGvgFrameRate(read.list, "L.EDL", std::nullopt, nullptr);
    ASSERT_TRUE(Succeeded(found)) << c.name << ": " << FailureOf(found).message;
    EXPECT_EQ(std::get<FoundFrameRate>(found).told.empty() ? 0 : std::get<FoundFrameRate>(found).rate, c.rate)
        << c.name << ": " << std::get<FoundFrameRate>(found).told;
    EXPECT_EQ(std::get<FoundFrameRate>(found).told, c.told) << c.name;
    Result<FoundFrameRate> given = FindGvgFrameRate(read.list, "L.EDL", 25, nullptr);
    ASSERT_TRUE(Succeeded(given)) << c.name;
    EXPECT_EQ(std::get<FoundFrameRate>(given).rate, 25) << c.name;
  }
}

// Frame 27 exists at 30 only, lengths that agree at 24 only: the list tells
// no rate, and says which lines disagree.
TEST(GvgFrameRate, AContradictionNamesItsLines) {
  GvgRead read = ReadGvgList(
      kHeading + Line("0001", "TAPE01", "00:10:00:27", "00:10:01:27", "01:00:00:00", "01:00:01:00") +
          Line("0002", "TAPE02", "00:10:00:20", "00:10:01:02", "01:00:01:00", "01:00:01:06"),
      30);
  Result<FoundFrameRate> found = FindGvgFrameRate(read.list, "L.EDL", std::nullopt, nullptr);
  ASSERT_FALSE(Succeeded(found));
  EXPECT_EQ(
      FailureOf(found).message,
      "L.EDL: the list's frame rate contradicts itself: line 7 has source and record lengths that agree at "
      "24 only, but line 6 has frame 27 (30 only); give --frame-rate");
}

}  // namespace
