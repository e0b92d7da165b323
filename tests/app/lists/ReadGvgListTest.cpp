/*
 * Checks the list reader from whole texts down to a single time field. The texts are built from
 * one shared heading plus record lines, so a record's line number follows from its place after
 * that heading. The same full list is read twice, once into a stored list and once through a
 * callback, and the two results are compared. Faulty lists then pin down the line, column and
 * wording of the problem reported, and a table of time codes fixes the frame arithmetic at several
 * rates.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/lists/GvgRecords.h"
#include "app/lists/ReadGvgList.h"
#include "tests/support/GvgListText.h"

namespace {

constexpr const char* kHeading =
    "\r\nPROMO CUT 3\r\nGVG SUPER EDIT V4.X - V7.X FROM TALVO VELDRANE V4.01\r\nSMPTE FRAME CODE\r\n\r\n";

/// A list with every kind of record, and a B-reel section after it.
std::string EveryKindOfRecord() {
  // Events 2 and 3 take two lines each under one number: a cut of no length before its dissolve,
  // and a K B background before its K O key. The B-reel section starts after two empty lines with
  // a heading of its own, and its event numbers begin again at 0001.
  return std::string(kHeading) +
         EventLineText("0001", "TAPE01", "V", "C   ", "-", "00:10:10:00", "00:10:15:00", "01:00:00:00",
                       "01:00:05:00") +
         EventLineText("0002", "TAPE01", "V", "C   ", "-", "00:10:15:00", "00:10:15:00", "01:00:05:00",
                       "01:00:05:00") +
         EventLineText("0002", "TAPE02", "A12V", "D   ", "030", "00:20:00:00", "00:20:05:00", "01:00:05:00",
                       "01:00:10:00") +
         "* EFFECTS NAME IS CROSS &DISSOLVE\r\n" +
         EventLineText("0003", "TAPE05", "V", "K B ", "-", "00:50:00:00", "00:50:03:00", "01:00:10:00",
                       "01:00:13:00") +
         EventLineText("0003", "TAPE04", "V", "K O ", "015", "00:40:00:00", "00:40:03:00", "01:00:10:00",
                       "01:00:13:00") +
         "* KEY TYPE IS CHROMA\r\n"
         "SLV TAPE07 00:12:00:00 0 \r\n"
         "PEG A  050 00:00:00  TAPE05\r\n"
         "PEG C  000 00:00:00  TAPE07\r\n"
         "* 002 PEGS, 001 SLVS\r\n"
         "\r\n\r\nPROMO CUT 3  B-REEL\r\nGVG SUPER EDIT V4.X - V7.X FROM TALVO VELDRANE V4.01\r\n"
         "SMPTE FRAME CODE\r\n\r\n" +
         EventLineText("0001", "TAPE02", "V", "C   ", "-", "00:20:00:00", "00:20:01:00", "01:00:00:00",
                       "01:00:01:00");
}

TEST(ReadGvgList, ReadsEveryKindOfRecordIntoItsEvent) {
  GvgRead read = ReadGvgList(EveryKindOfRecord(), 30);
  EXPECT_TRUE(read.problems.empty()) << ListedProblems(read.problems);
  const GvgSection& main = read.list.main;
  EXPECT_EQ(main.titleLine, 2);
  EXPECT_EQ(main.title, "PROMO CUT 3");
  // The title is kept apart, so the heading holds just the two lines below it.
  ASSERT_EQ(main.heading.size(), 2u);
  EXPECT_EQ(main.heading[1], "SMPTE FRAME CODE");
  ASSERT_EQ(main.events.size(), 3u);

  const GvgEvent& cut = main.events[0];
  EXPECT_EQ(cut.number, 1);
  EXPECT_FALSE(cut.outgoing);
  EXPECT_EQ(cut.edit.line, 6);
  EXPECT_EQ(cut.edit.reel, "TAPE01");
  // The code keeps its padding to four characters, so comparing it with a bare "C" would fail.
  EXPECT_EQ(cut.edit.code, "C   ");
  // A dash in the duration column reads as -1, which keeps "none given" distinct from a duration
  // of 0.
  EXPECT_EQ(cut.edit.duration, -1);
  // 00:10:10:00 is 610 seconds, or 18300 frames at 30.
  EXPECT_EQ(cut.edit.sourceIn.frames, (10 * 60 + 10) * 30);
  EXPECT_EQ(cut.edit.recordOut.frames, (3600 + 5) * 30);
  EXPECT_EQ(cut.edit.recordOut.text, "01:00:05:00");

  const GvgEvent& dissolve = main.events[1];
  ASSERT_TRUE(dissolve.outgoing);
  EXPECT_EQ(dissolve.outgoing->line, 7);
  EXPECT_EQ(dissolve.edit.line, 8);
  EXPECT_EQ(dissolve.edit.channels, "A12V");
  EXPECT_EQ(dissolve.edit.duration, 30);
  ASSERT_EQ(dissolve.notes.size(), 1u);
  // The note's text starts after the "* " that marks the line.
  EXPECT_EQ(dissolve.notes[0].text, "EFFECTS NAME IS CROSS &DISSOLVE");

  const GvgEvent& keyed = main.events[2];
  // A key event is the other way round from a dissolve: its first line, the K B background, is the
  // edit, and the second line is stored as the key.
  EXPECT_TRUE(keyed.edit.CarriesKey());
  ASSERT_TRUE(keyed.key);
  EXPECT_TRUE(keyed.key->IsKeyCode());
  EXPECT_EQ(keyed.key->reel, "TAPE04");
  EXPECT_EQ(keyed.key->duration, 15);
  ASSERT_EQ(keyed.subEvents.size(), 1u);
  EXPECT_EQ(keyed.subEvents[0].reel, "TAPE07");
  EXPECT_EQ(keyed.subEvents[0].source.text, "00:12:00:00");
  ASSERT_EQ(keyed.pegs.size(), 2u);
  EXPECT_EQ(keyed.pegs[0].letter, 'A');
  EXPECT_EQ(keyed.pegs[0].speed, 50);
  EXPECT_EQ(keyed.pegs[1].reel, "TAPE07");
  // The line "* 002 PEGS, 001 SLVS" looks like a note but is parsed into numbers, which here agree
  // with the two pegs and the one sub-event read above.
  ASSERT_TRUE(keyed.count);
  EXPECT_EQ(keyed.count->pegs, 2);
  EXPECT_EQ(keyed.count->slvs, 1);

  ASSERT_TRUE(read.list.bReel);
  EXPECT_EQ(read.list.bReel->title, "PROMO CUT 3  B-REEL");
  ASSERT_EQ(read.list.bReel->events.size(), 1u);
  EXPECT_EQ(read.list.bReel->events[0].edit.reel, "TAPE02");
}

// Read one at a time, the events are those of the whole read, each whole
// when handed over, in order, with its section; none is kept.
TEST(ReadGvgList, HandsEachEventOverWhole) {
  GvgRead whole = ReadGvgList(EveryKindOfRecord(), 30);
  std::vector<GvgEvent> expected = whole.list.main.events;
  // The callback is expected to deliver the main section first and the B-reel after it, so the
  // stored events are joined in that order.
  expected.insert(expected.end(), whole.list.bReel->events.begin(), whole.list.bReel->events.end());
  std::vector<std::pair<GvgEvent, bool>> handed;
  GvgRead read = ReadGvgListEvents(EveryKindOfRecord(), 30, [&](const GvgEvent& event, bool inBReel) {
    // Stores a copy of the event, since the list returned at the end holds no events to compare
    // with.
    handed.emplace_back(event, inBReel);
  });
  EXPECT_TRUE(read.problems.empty()) << ListedProblems(read.problems);
  ASSERT_EQ(handed.size(), expected.size());
  for (size_t i = 0; i < handed.size(); ++i) {
    SCOPED_TRACE(i);
    const GvgEvent& event = handed[i].first;
    // With three main events, indexes 0 to 2 must carry false and index 3 true.
    EXPECT_EQ(handed[i].second, i >= whole.list.main.events.size());
    // The line number identifies the event; the checks after it compare presence and counts, which
    // would differ if an event were handed over before its later records had been read.
    EXPECT_EQ(event.edit.line, expected[i].edit.line);
    EXPECT_EQ(event.outgoing.has_value(), expected[i].outgoing.has_value());
    EXPECT_EQ(event.key.has_value(), expected[i].key.has_value());
    EXPECT_EQ(event.subEvents.size(), expected[i].subEvents.size());
    EXPECT_EQ(event.pegs.size(), expected[i].pegs.size());
    EXPECT_EQ(event.count.has_value(), expected[i].count.has_value());
    EXPECT_EQ(event.notes.size(), expected[i].notes.size());
  }
  EXPECT_EQ(read.list.main.title, "PROMO CUT 3");
  // Titles are still filled in when events go to the callback; just the event vectors stay empty.
  EXPECT_TRUE(read.list.main.events.empty());
  ASSERT_TRUE(read.list.bReel);
  EXPECT_EQ(read.list.bReel->title, "PROMO CUT 3  B-REEL");
  EXPECT_TRUE(read.list.bReel->events.empty());
}

TEST(ReadGvgList, AListWithoutEventsHasItsHeadingOnly) {
  GvgRead read = ReadGvgList(kHeading, 25);
  EXPECT_TRUE(read.problems.empty()) << ListedProblems(read.problems);
  EXPECT_EQ(read.list.frameRate, 25);
  EXPECT_EQ(read.list.main.title, "PROMO CUT 3");
  EXPECT_TRUE(read.list.main.events.empty());
  EXPECT_FALSE(read.list.bReel);
}

// One fault a list, at the line and column the controller would trip over.
TEST(ReadGvgList, NamesEachFaultOfFormAtItsPlace) {
  // Its first 80 characters are the record without its line end. Rows below cut it there and add a
  // wrong ending, which puts the fault at column 81.
  const std::string good = EventLineText("0001", "TAPE01", "V", "C   ", "-", "00:10:10:00", "00:10:15:00",
                                         "01:00:00:00", "01:00:05:00");
  const struct {
    const char* name;
    std::string records;  // after the heading, which ends at line 5
    int32_t line, column;
    const char* says;
  } kCases[] = {
      {"shifted column",
       "0001  TAPE01 V      C        00:10:10:00 00:10:15:00  01:00:00:00 01:00:05:00   \r\n", 6, 12,
       "not in its columns"},
      {"frames at the rate",
       EventLineText("0001", "TAPE01", "V", "C   ", "-", "00:10:10:30", "00:10:15:00", "01:00:00:00",
                     "01:00:05:00"),
       6, 38, "frames 30 at or above the rate of 30"},
      {"no time code",
       EventLineText("0001", "TAPE01", "V", "C   ", "-", "00:10:10:00", "00:10-15:00", "01:00:00:00",
                     "01:00:05:00"),
       6, 41, "is not a time code"},
      {"drop label that does not exist",
       EventLineText("0001", "TAPE01", "V", "C   ", "-", "00:10:10;00", "00:10:15;00", "01:01:00;01",
                     "01:01:05;00"),
       6, 63, "does not exist"},
      {"bad channels",
       EventLineText("0001", "TAPE01", "A21V", "C   ", "-", "00:10:10:00", "00:10:15:00", "01:00:00:00",
                     "01:00:05:00"),
       6, 13, "not a channel text"},
      {"bad duration",
       EventLineText("0001", "TAPE01", "V", "D   ", "3O ", "00:10:10:00", "00:10:15:00", "01:00:00:00",
                     "01:00:05:00"),
       6, 25, "not a duration"},
      {"line too long", good.substr(0, 80) + "X\r\n", 6, 81, "more than 80"},
      {"line feed alone", good.substr(0, 80) + "\n", 6, 81, "line feed alone"},
      {"no line end", good.substr(0, 80), 6, 81, "does not end in CR LF"},
      {"outside 7-bit", "* EFFECTS NAME IS CAF\xC9\r\n", 6, 22, "0xC9 is outside 7-bit ASCII"},
      {"control character", "* EFFECTS\tNAME\r\n", 6, 10, "control character 0x09"},
      {"no record", "TAPE01 V C\r\n", 6, 1, "not a record"},
      {"number past 9999",
       "10000 TAPE01 V      C        00:10:10:00 00:10:15:00  01:00:00:00 01:00:05:00  \r\n", 6, 1,
       "more than 4 digits"},
      {"SLV before any event", "SLV TAPE07 00:12:00:00 0 \r\n", 6, 1, "before the first event"},
      {"empty line among records", good + "\r\n" + good, 7, 1, "empty line"},
      {"PEG letter", good + "PEG G  050 00:00:00  TAPE01\r\n", 7, 5, "not a reel letter"},
      {"SLV out of columns", good + "SLV TAPE07 00:12:00:00 00\r\n", 7, 25, "not in its columns"},
  };
  for (const auto& c : kCases) {
    GvgRead read = ReadGvgList(kHeading + c.records, 30);
    // Exactly one problem is wanted, so a fault must not set off further reports about the same
    // line or the records after it.
    ASSERT_EQ(read.problems.size(), 1u) << c.name << "\n" << ListedProblems(read.problems);
    EXPECT_EQ(read.problems[0].place.line, c.line) << c.name;
    EXPECT_EQ(read.problems[0].place.column, c.column) << c.name;
    // Looks for a fragment, so the wording around it can change without breaking the row.
    EXPECT_NE(read.problems[0].text.find(c.says), std::string::npos)
        << c.name << ": " << read.problems[0].text;
  }
  // Stands outside the table because the loop reads at 30. The semicolon itself is at fault here,
  // eight characters into the time that starts at column 54, hence 62.
  GvgRead at25 = ReadGvgList(kHeading + EventLineText("0001", "TAPE01", "V", "C   ", "-", "00:10:10:00",
                                                      "00:10:15:00", "01:00:00;00", "01:00:05:00"),
                             25);
  ASSERT_EQ(at25.problems.size(), 1u) << ListedProblems(at25.problems);
  EXPECT_EQ(at25.problems[0].place.column, 62);
  EXPECT_NE(at25.problems[0].text.find("only 30 counts drop-frame"), std::string::npos);
}

TEST(ReadTimeField, FramesAtEachRate) {
  // Drop-frame labels skip two numbers in each minute not divisible by ten. So 00:01:00;02
  // directly follows 00:00:59;29 and is frame 1800, and 00:10:00;00 is 18000 - 2 * 9 = 17982. The
  // last label of a day at 30 is 24 * 108000 - 1 = 2591999.
  const struct {
    const char* text;
    int rate;
    int64_t frames;  // -1: not a time code at that rate
  } kCases[] = {
      {"00:00:00:00", 30, 0},  {"01:00:00:00", 25, 90000},   {"00:00:01:23", 24, 47},
      {"00:00:01:24", 24, -1}, {"00:01:00;02", 30, 1800},    {"00:10:00;00", 30, 17982},
      {"00:01:00;00", 30, -1}, {"23:59:59:29", 30, 2591999}, {"24:00:00:00", 30, -1},
      {"00:60:00:00", 30, -1}, {"00:00:60:00", 30, -1},      {"0:00:00:000", 30, -1},
      {"00:00:00.00", 30, -1}, {"00:00:00;00", 24, -1},
  };
  for (const auto& c : kCases) {
    GvgProblems problems;
    GvgTime time = ReadTimeField(c.text, 29, c.rate, LineProblems{6, problems});
    EXPECT_EQ(time.frames, c.frames) << c.text << " at " << c.rate;
    // Failure has to show in both places: -1 goes with a reported problem, and a valid time
    // reports nothing.
    EXPECT_EQ(problems.empty(), c.frames >= 0) << c.text << " at " << c.rate;
    // The text is kept as written even when it is no time code.
    EXPECT_EQ(time.text, c.text);
  }
}

}  // namespace
