/*
 * Tests whether the records of a GVG list fit one another once each has been read without fault:
 * event numbers, transitions, keys, times and the counts that close an event. A helper puts a
 * fixed heading before a case's records, reads the text, expects the reader to find nothing wrong
 * and hands the list to the checker. One table pins the place and part of the wording of the first
 * problem; the other holds lists that look irregular but must give none. Line numbers in the first
 * table count the heading too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/lists/CheckGvgList.h"
#include "app/lists/ReadGvgList.h"
#include "tests/support/GvgListText.h"

namespace {

// A line added here would shift the expected line of each row in FaultsOfFit.
constexpr const char* kHeading = "\r\nLIST\r\nSMPTE FRAME CODE\r\n\r\n";  // lines 1 to 4

/// A cut of TAPE01 from 01:00:00:00 to 01:00:05:00, line 5.
std::string Cut() {
  // Source and record both last 5 s, so the cut has no fault of its own. Cases that add an event
  // 0002 on the same channel start it at 01:00:05:00, where this one ends.
  return EventLineText("0001", "TAPE01", "V", "C   ", "-", "00:10:00:00", "00:10:05:00", "01:00:00:00",
                       "01:00:05:00");
}

// The rate turns times into frames, and an expected text rests on it: the key fade's event of one
// second is "30 frames" only at 30.
GvgProblems ProblemsOf(const std::string& records, int rate = 30) {
  GvgRead read = ReadGvgList(kHeading + records, rate);
  // A problem found by the reader would mean the case is misspelt and does not test the checker.
  // The message is evaluated only when the check fails, so front() is never called on an empty
  // list.
  EXPECT_TRUE(read.problems.empty()) << read.problems.front().text;
  return CheckGvgList(read.list);
}

// Faults of how records fit together that the broken example lists do not
// show, one a list.
TEST(CheckGvgList, FaultsOfFit) {
  // Each row is built to break one rule, with the records around it kept in order so that the
  // fault looked for is the first one reported.
  const struct {
    const char* name;
    std::string records;
    int32_t line, column;
    // Only a part of the message, so the rest of the wording may change without touching the
    // table.
    const char* says;
  } kCases[] = {
      {"outgoing line with a length",
       Cut() +
           EventLineText("0002", "TAPE01", "V", "C   ", "-", "00:10:05:00", "00:10:06:00", "01:00:05:00",
                         "01:00:06:00") +
           EventLineText("0002", "TAPE02", "V", "D   ", "030", "00:20:00:00", "00:20:05:00", "01:00:05:00",
                         "01:00:10:00"),
       6, 54, "not a cut of no length"},
      {"repeated number without a transition",
       Cut() + EventLineText("0001", "TAPE02", "V", "C   ", "-", "00:20:00:00", "00:20:05:00", "01:00:05:00",
                             "01:00:10:00"),
       6, 1, "numbers repeat only"},
      {"K B without its key",
       EventLineText("0001", "TAPE01", "V", "K B ", "-", "00:10:00:00", "00:10:05:00", "01:00:00:00",
                     "01:00:05:00"),
       5, 20, "without its key line"},
      {"number 0000",
       EventLineText("0000", "TAPE01", "V", "C   ", "-", "00:10:00:00", "00:10:05:00", "01:00:00:00",
                     "01:00:05:00"),
       5, 1, "begin at 0001"},
      {"record out before record in",
       EventLineText("0001", "TAPE01", "V", "C   ", "-", "00:10:05:00", "00:10:00:00", "01:00:05:00",
                     "01:00:00:00"),
       5, 66, "before record in"},
      {"key fade longer than its event",
       EventLineText("0001", "TAPE01", "V", "K B ", "-", "00:10:00:00", "00:10:01:00", "01:00:00:00",
                     "01:00:01:00") +
           EventLineText("0001", "KEY01", "V", "K O ", "040", "00:40:00:00", "00:40:00:00", "01:00:00:00",
                         "01:00:00:00"),
       6, 25, "a key fade of 40 frames is longer than its event (30 frames)"},
      {"count that does not match",
       Cut() + "PEG A  050 00:00:00  TAPE01\r\nPEG A  050 00:00:00  TAPE01\r\n* 001 PEGS, 000 SLVS\r\n", 8, 3,
       "says 1 PEGS, event 0001 has 2"},
      {"PEG after the count", Cut() + "* 001 PEGS, 000 SLVS\r\nPEG A  050 00:00:00  TAPE01\r\n", 7, 1,
       "after the count record"},
      {"PEG without a count", Cut() + "PEG A  050 00:00:00  TAPE01\r\n", 6, 1,
       "not closed by a count record"},
      {"dissolve without its outgoing line",
       Cut() + EventLineText("0002", "TAPE02", "V", "D   ", "030", "00:20:00:00", "00:20:05:00",
                             "01:00:05:00", "01:00:10:00"),
       6, 20, "event 0002 is a transition (D) without its outgoing line"},
      {"wipe without its outgoing line, first in the list",
       EventLineText("0001", "TAPE02", "V", "W003", "020", "00:20:00:00", "00:20:05:00", "01:00:00:00",
                     "01:00:05:00"),
       5, 20, "transition (W003) without its outgoing line"},
      {"number that skips one",
       Cut() + EventLineText("0003", "TAPE02", "V", "C   ", "-", "00:20:00:00", "00:20:05:00", "01:00:05:00",
                             "01:00:10:00"),
       6, 1, "event number 0003 follows 0001: event 0002 is missing"},
      {"number that repeats after the event's records",
       Cut() + "SLV TAPE07 00:12:00:00 0 \r\n* 000 PEGS, 001 SLVS\r\n" +
           EventLineText("0001", "TAPE02", "V", "C   ", "-", "00:20:00:00", "00:20:05:00", "01:00:05:00",
                         "01:00:10:00"),
       8, 1, "event number 0001 repeats"},
  };
  for (const auto& c : kCases) {
    GvgProblems problems = ProblemsOf(c.records);
    // Further problems may follow from the first, so their number is left open. ASSERT is needed
    // because the lines below read problems[0]; it also ends the loop, and later rows do not run.
    ASSERT_GE(problems.size(), 1u) << c.name;
    EXPECT_EQ(problems[0].place.line, c.line) << c.name << "\n" << ListedProblems(problems);
    EXPECT_EQ(problems[0].place.column, c.column) << c.name << "\n" << ListedProblems(problems);
    EXPECT_NE(problems[0].text.find(c.says), std::string::npos) << c.name << "\n" << ListedProblems(problems);
  }
}

// What the checker must let pass: a speed record that explains a longer
// source, a list that runs past midnight, audio after all the video starting
// again from the top on channels of its own, a B-reel section numbered anew.
TEST(CheckGvgList, WhatIsNoFault) {
  // Several rows are near twins of faults above. Past midnight, a record from 23:59:58:00 to
  // 00:00:00:00 is 2 s long, while 01:00:05:00 to 01:00:00:00 is refused as running backwards. A
  // list may begin at 0042, but not at 0000, and may not skip from 0001 to 0003.
  const struct {
    const char* name;
    std::string records;
  } kCases[] = {
      {"speed record", EventLineText("0001", "TAPE01", "V", "C   ", "-", "00:10:00:00", "00:10:10:00",
                                     "01:00:00:00", "01:00:05:00") +
                           "PEG A  200 00:00:00  TAPE01\r\n* 001 PEGS, 000 SLVS\r\n"},
      {"past midnight", EventLineText("0001", "TAPE01", "V", "C   ", "-", "23:59:59:00", "00:00:01:00",
                                      "23:59:58:00", "00:00:00:00") +
                            EventLineText("0002", "TAPE02", "V", "C   ", "-", "00:20:00:00", "00:20:05:00",
                                          "00:00:00:00", "00:00:05:00")},
      {"audio at end", Cut() + EventLineText("0002", "TAPE03", "A12", "C   ", "-", "00:30:00:00",
                                             "00:30:05:00", "01:00:00:00", "01:00:05:00")},
      {"sub-events and their PEG records",
       Cut() + "SLV TAPE07 00:12:00:00 0 \r\nPEG A  000 00:00:00  TAPE07\r\n* 001 PEGS, 001 SLVS\r\n"},
      {"B-reel section", Cut() + "\r\n\r\nLIST  B-REEL\r\nSMPTE FRAME CODE\r\n\r\n" + Cut()},
      {"a key line after a transition's pair",
       Cut() +
           EventLineText("0002", "TAPE01", "V", "C   ", "-", "00:10:05:00", "00:10:05:00", "01:00:05:00",
                         "01:00:05:00") +
           EventLineText("0002", "TAPE02", "V", "D   ", "030", "00:20:00:00", "00:20:05:00", "01:00:05:00",
                         "01:00:10:00") +
           EventLineText("0003", "TAPE02", "V", "C   ", "-", "00:20:05:00", "00:20:10:00", "01:00:10:00",
                         "01:00:15:00")},
      {"a list that begins past 0001 (a later part)",
       EventLineText("0042", "TAPE01", "V", "C   ", "-", "00:10:00:00", "00:10:05:00", "01:00:00:00",
                     "01:00:05:00")},
  };
  for (const auto& c : kCases) {
    // Here the whole list of problems must be empty, not just its first entry. The second call
    // runs only on failure, to print what was found.
    EXPECT_TRUE(ProblemsOf(c.records).empty()) << c.name << "\n" << ListedProblems(ProblemsOf(c.records));
  }
}

}  // namespace
