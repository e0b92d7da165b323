/*
 * Checks the lines that describe sub-events and speeds below an event. SLV lines give each
 * sub-event's reel and source time; PEG lines give a reel's letter and speed, followed by a count
 * of both kinds. Letters come from a list built over the main list, passed to each PEG call and
 * freed at the end, and a reel missing from it is added while PEG lines are written. Tests
 * therefore put their events on the main list before the letters are built.
 */
#include <gtest/gtest.h>

#include <string>

#include "module/edl/ReelLetters.h"
#include "module/edl/SubEventRecords.h"
#include "module/model/RunStatus.h"
#include "tests/module/edl/EdlTestSupport.h"

namespace {

class SubEventRecordsTest : public EdlTest {
 protected:
  /// The PEG records of the given main-list events, in order, with the letters of the main list.
  std::string PegRecords(std::initializer_list<EditEvent*> events) {
    // The letters are built once for all events, since an entry added for one event is found again
    // by the next.
    ReelLetterList letters = BuildReelLetters(&ctx->mainList);
    FileRef file = Create();
    for (EditEvent* event : events) WritePegRecords(event, file, letters);
    FreeReelLetters(letters);
    return Contents(file);
  }
  EditEvent* AtSpeed(EditEvent* event, int16_t speed) {
    event->speed = speed;
    return event;
  }
  void FailNextRequests(int count) {
    // The request count does not move inside the loop, so these are the next `count` requests in a
    // row; later ones succeed.
    for (int k = 1; k <= count; ++k) host.Allocator().FailRequest(host.Allocator().Requests() + k);
  }
};

TEST_F(SubEventRecordsTest, SlvAndPegExample) {
  Append(Clip("TAPE01", Tc(0, 10, 0, 0), 0, 100));
  Append(Clip("TAPE03", Tc(0, 30, 0, 0), 100, 200));
  EditEvent* event = Append(AtSpeed(Clip("TAPE01", Tc(0, 10, 0, 0), 200, 300), 50));
  AddSubEvent(event, Clip("TAPE07", Tc(0, 12, 0, 0), 200, 300));

  FileRef file = Create();
  ReelLetterList letters = BuildReelLetters(&ctx->mainList);
  WriteSubEventLines(event, &settings.startTime, file);
  WritePegRecords(event, file, letters);
  FreeReelLetters(letters);
  // TAPE01 is A, TAPE03 is B and TAPE07 is C. The event comes before its sub-event, and both count
  // as PEGs.
  EXPECT_EQ(Contents(file), Text("SLV TAPE07 00:12:00:00 0 ") + Text("PEG A  050 00:00:00  TAPE01") +
                                Text("PEG C  000 00:00:00  TAPE07") + Text("* 002 PEGS, 001 SLVS"));
}

TEST_F(SubEventRecordsTest, SubEventTimes) {
  settings.startTime = TimeRecord{kOneHourDropFrame, 1, 30};
  EditEvent* event = Append(Clip("TAPE01", Tc(0, 10, 0, 0), 300, 400));
  // 1800 frames are one minute, where drop-frame numbering skips ;00 and ;01, so the time reads
  // ;02. The reel name is cut to six characters.
  EditEvent* dropReel = AddSubEvent(event, Clip("LONGREELNAME", 0, 300, 400, 1800));
  dropReel->reelStart.dropFrame = 1;
  // Without its own time code: the bare source count, not rebased and never drop-frame.
  AddSubEvent(event, Clip("", -1, 300, 400, 450));
  FileRef file = Create();
  WriteSubEventLines(event, &settings.startTime, file);
  EXPECT_EQ(Contents(file), Text("SLV LONGRE 00:01:00;02 0 ") + Text("SLV AUX    00:00:15:00 0 "));
}

TEST_F(SubEventRecordsTest, PegRecordsInOrder) {
  EditEvent* event = Append(Clip("TAPE01", Tc(0, 10, 0, 0), 100, 200));
  EditEvent* outgoing = AtSpeed(Clip("TAPE02", Tc(0, 20, 0, 0), 0, 130), 200);
  // The outgoing event's PEG comes first, then the key's, then the sub-event's. The event itself
  // has no speed and gets none.
  Transition(event, outgoing, 100, 130);
  event->keyEvent = AtSpeed(Clip("TAPE05", Tc(0, 50, 0, 0), 100, 200), 75);
  AddSubEvent(event, Clip("TAPE06", Tc(0, 50, 0, 0), 100, 200));  // a sub-event always gets one
  EditEvent* plain = Append(Clip("TAPE03", Tc(0, 30, 0, 0), 200, 300));
  EditEvent* gap = Append(AtSpeed(Gap(300, 400), 50));  // gaps never get one
  EditEvent* fromBlack = Append(Clip("TAPE04", Tc(0, 40, 0, 0), 400, 500));
  // A gap gets none as the outgoing event either, whatever its speed.
  Transition(fromBlack, AtSpeed(Gap(370, 430), 50), 400, 430);

  // Letters: TAPE01, TAPE05, TAPE06, TAPE03, TAPE04; the outgoing TAPE02 comes next.
  EXPECT_EQ(PegRecords({event, plain, gap, fromBlack}),
            Text("PEG F  200 00:00:00  TAPE02") + Text("PEG B  075 00:00:00  TAPE05") +
                Text("PEG C  000 00:00:00  TAPE06") + Text("* 003 PEGS, 001 SLVS"));
}

TEST_F(SubEventRecordsTest, SevenReelsAndCaseDifferingNames) {
  const char* kReels[] = {"TAPE01", "TAPE02", "tape01", "TAPE03", "TAPE04", "TAPE05", "TAPE06", "TAPE07"};
  std::vector<EditEvent*> events;
  // Speed 500 is held to 300 in the line.
  for (int i = 0; i < 8; ++i)
    events.push_back(Append(AtSpeed(Clip(kReels[i], -1, 100 * i, 100 * i + 100), 500)));
  ReelLetterList letters = BuildReelLetters(&ctx->mainList);
  FileRef file = Create();
  for (EditEvent* event : events) WritePegRecords(event, file, letters);
  FreeReelLetters(letters);
  std::string expected;
  // `tape01` shares the entry of TAPE01 and prints like it; TAPE07, the seventh reel, starts over
  // at A.
  for (const char* line :
       {"PEG A  300 00:00:00  TAPE01", "PEG B  300 00:00:00  TAPE02", "PEG A  300 00:00:00  TAPE01",
        "PEG C  300 00:00:00  TAPE03", "PEG D  300 00:00:00  TAPE04", "PEG E  300 00:00:00  TAPE05",
        "PEG F  300 00:00:00  TAPE06", "PEG A  300 00:00:00  TAPE07"}) {
    expected += Text(line) + Text("* 001 PEGS, 000 SLVS");
  }
  EXPECT_EQ(Contents(file), expected);
}

TEST_F(SubEventRecordsTest, TwelveSubEvents) {
  EditEvent* event = Append(Clip("TAPE01", Tc(0, 10, 0, 0), 0, 100));
  std::string slv, peg;
  for (int i = 0; i < 12; ++i) {
    char reel[8];
    std::snprintf(reel, sizeof reel, "R%02d", i);
    AddSubEvent(event, Clip(reel, Tc(0, i, 0, 0), 0, 100));
    // The two digits of the reel name serve as the minutes, as `i` is also the minute of its time
    // code.
    slv += Text(std::string("SLV ") + reel + "    00:" + (reel + 1) + ":00:00 0 ");
    // R00 to R04 are B to F; R05 is A again, and so on.
    peg += Text(std::string("PEG ") + "ABCDEF"[(i + 1) % 6] + "  000 00:00:00  " + reel + "   ");
  }
  ReelLetterList letters = BuildReelLetters(&ctx->mainList);
  FileRef file = Create();
  WriteSubEventLines(event, &settings.startTime, file);
  WritePegRecords(event, file, letters);
  FreeReelLetters(letters);
  // The event has no speed, so the twelve PEGs are all from sub-events.
  EXPECT_EQ(Contents(file), slv + peg + Text("* 012 PEGS, 012 SLVS"));
}

TEST_F(SubEventRecordsTest, NothingWithoutSpeedOrSubEvents) {
  EditEvent* event = Append(Clip("TAPE01", Tc(0, 10, 0, 0), 0, 100));
  // A transition and a key do not bring records by themselves; without a speed even the count line
  // is left out.
  Transition(event, Clip("TAPE02", -1, 0, 30), 0, 30);
  event->keyEvent = Clip("TAPE03", -1, 0, 100);
  EXPECT_EQ(PegRecords({event}), "");
}

TEST_F(SubEventRecordsTest, ReelsWithoutAnEntryTakeTheNextLetter) {
  Append(Clip("TAPE01", -1, 0, 100));
  EditEvent* event = Append(Clip("TAPE02", -1, 100, 200));
  event->keyEvent = AtSpeed(Clip("TAPE09", -1, 100, 200), 50);
  event->keyEvent->sourceFile = 0;  // adds no entry when the letters are built
  AddSubEvent(event, Clip("TAPE08", -1, 100, 200))->sourceFile = 0;
  // This event puts TAPE09 into the list as C, so the key finds that entry by name; TAPE08 is
  // nowhere and is added as D.
  EditEvent* later = Append(AtSpeed(Clip("TAPE09", -1, 200, 300), 50));
  EXPECT_EQ(PegRecords({event, later}),
            Text("PEG C  050 00:00:00  TAPE09") + Text("PEG D  000 00:00:00  TAPE08") +
                Text("* 002 PEGS, 001 SLVS") + Text("PEG C  050 00:00:00  TAPE09") +
                Text("* 001 PEGS, 000 SLVS"));
  EXPECT_FALSE(RunOutOfMemory());
}

TEST_F(SubEventRecordsTest, LettersWithoutMemory) {
  EditEvent* first = Append(AtSpeed(Clip("TAPE01", -1, 0, 100), 50));
  EditEvent* second = Append(AtSpeed(Clip("TAPE02", -1, 100, 200), 50));

  // Requests come in a fixed order: the list's head, the entry of TAPE01, then the entry of
  // TAPE02.
  FailNextRequests(1);  // no head: no letters at all
  EXPECT_EQ(PegRecords({first, second}), Text("PEG    050 00:00:00  TAPE01") + Text("* 001 PEGS, 000 SLVS") +
                                             Text("PEG    050 00:00:00  TAPE02") +
                                             Text("* 001 PEGS, 000 SLVS"));
  EXPECT_TRUE(RunOutOfMemory());

  // The memory flag stays set until reset, and would otherwise answer for the case before.
  ResetRunStatus();
  host.Allocator().FailRequest(host.Allocator().Requests() + 3);  // the entry of TAPE02, when built
  host.Allocator().FailRequest(host.Allocator().Requests() + 4);  // and again when its PEG line asks
  EXPECT_EQ(PegRecords({first, second}), Text("PEG A  050 00:00:00  TAPE01") + Text("* 001 PEGS, 000 SLVS") +
                                             Text("PEG    050 00:00:00  TAPE02") +
                                             Text("* 001 PEGS, 000 SLVS"));
  EXPECT_TRUE(RunOutOfMemory());

  ResetRunStatus();
  host.Allocator().FailRequest(host.Allocator().Requests() + 3);  // only when built: appended later
  // The PEG line of TAPE02 asks again and succeeds, so the reel still becomes B.
  EXPECT_EQ(PegRecords({first, second}), Text("PEG A  050 00:00:00  TAPE01") + Text("* 001 PEGS, 000 SLVS") +
                                             Text("PEG B  050 00:00:00  TAPE02") +
                                             Text("* 001 PEGS, 000 SLVS"));
}

}  // namespace
