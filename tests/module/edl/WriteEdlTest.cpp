/*
 * Builds event lists by hand, runs WriteEdl over them and compares the whole EDL text with the
 * expected listing. Each test fills the main list, and where needed the B-reel list, then calls
 * Write, which opens fresh files and returns what was written. Times are in frames at 30 per
 * second and the record side starts at 01:00:00:00, so frame 150 prints as 01:00:05:00. Some tests
 * also count the main list afterwards, because writing can merge or split its events.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/chunks/ChunkStore.h"
#include "module/edl/WriteEdl.h"
#include "module/model/ChunkTags.h"
#include "module/model/RunStatus.h"
#include "tests/module/edl/EdlTestSupport.h"
#include "tests/support/EventPoolAccess.h"

namespace {

// Holds the settings, the file handling and the B-reel events that the tests share. Write changes
// bReelText only when a separate B-reel file is asked for; otherwise the text of an earlier run
// stays in it.
class WriteEdlTest : public EdlTest {
 protected:
  void SetUp() override {
    EdlTest::SetUp();
    // The mixed case lets every listing with this title show the upper-casing as well.
    std::strcpy(settings.title, "Promo cut 3");
  }
  /// Runs WriteEdl into a fresh EDL file (and B-reel file when asked for); the EDL's text.
  std::string Write() {
    settings.edlFile = Create();
    if (settings.bRollInSeparateFile != 0) settings.bReelFile = Create("OUT.EDL.BREEL");
    WriteEdl(&ctx->mainList, &settings, ctx);
    if (settings.bRollInSeparateFile != 0) bReelText = Contents(settings.bReelFile, "OUT.EDL.BREEL");
    return Contents(settings.edlFile);
  }
  int32_t MainLength() {
    int32_t n = 0;
    // The list is circular and ctx->mainList is its head, so the walk ends on returning there and
    // the head itself is not counted.
    for (ListNode* node = ctx->mainList.next; node != &ctx->mainList; node = node->next) ++n;
    return n;
  }
  /// The B-reel's two events, dubbed from TAPE01 and TAPE02.
  void FillBReel() {
    // The last argument moves the source in-point: 50 frames is 1 second 20 frames, so TAPE01
    // starts at 00:10:01:20, and its 210 frames end 7 seconds later at 00:10:08:20.
    Append(Clip("TAPE01", Tc(0, 10, 0, 0), 0, 210, 50), &ctx->bReel);
    Append(Clip("TAPE02", Tc(0, 20, 0, 0), 210, 510, 100), &ctx->bReel);
  }
  const std::string kBReelLines =
      Line("0001 TAPE01 V      C        00:10:01:20 00:10:08:20  01:00:00:00 01:00:07:00") +
      Line("0002 TAPE02 V      C        00:20:03:10 00:20:13:10  01:00:07:00 01:00:17:00");

  std::string bReelText;
};

TEST_F(WriteEdlTest, ExampleListing) {
  EditEvent* first = Append(Clip("TAPE01", Tc(0, 10, 0, 0), 0, 150, 300));
  EditEvent* second = Append(Clip("TAPE02", Tc(0, 20, 0, 0), 150, 300));
  // The outgoing clip runs on to frame 180, where the dissolve ends, yet its line is a cut of no
  // length at frame 150. Its source time there is 00:10:00:00 plus 300 plus 150 frames, which is
  // 00:10:15:00.
  EditEvent* fromFirst = Clip("TAPE01", Tc(0, 10, 0, 0), 0, 180, 300);
  fromFirst->clipRef = first->clipRef;
  Transition(second, fromFirst, 150, 180, "DISS");
  EditEvent* third = Append(Clip("TAPE03", Tc(0, 30, 0, 0), 300, 390));
  EditEvent* fromSecond = Clip("TAPE02", Tc(0, 20, 0, 0), 150, 320);
  fromSecond->clipRef = second->clipRef;
  Transition(third, fromSecond, 300, 320, "WI03");
  EditEvent* fourth = Append(Clip("TAPE05", Tc(0, 50, 0, 0), 390, 480));
  fourth->keyEvent = Clip("TAPE04", Tc(0, 40, 0, 0), 390, 480);
  // The key reaches its full level of 10 at frame 15, which gives the 015 on the key line. The
  // background and the key share event number 0004.
  fourth->keyEvent->keyBand = Band({{0, 0}, {15, 10}, {90, 10}});
  fourth->keyEvent->keyType = 3;

  EXPECT_EQ(Write(),
            Heading("PROMO CUT 3") +
                Line("0001 TAPE01 V      C        00:10:10:00 00:10:15:00  01:00:00:00 01:00:05:00") +
                Line("0002 TAPE01 V      C        00:10:15:00 00:10:15:00  01:00:05:00 01:00:05:00") +
                Line("0002 TAPE02 V      D    030 00:20:00:00 00:20:05:00  01:00:05:00 01:00:10:00") +
                Line("0003 TAPE02 V      C        00:20:05:00 00:20:05:00  01:00:10:00 01:00:10:00") +
                Line("0003 TAPE03 V      W003 020 00:30:00:00 00:30:03:00  01:00:10:00 01:00:13:00") +
                Line("0004 TAPE05 V      K B      00:50:00:00 00:50:03:00  01:00:13:00 01:00:16:00") +
                Line("0004 TAPE04 V      K    015 00:40:00:00 00:40:03:00  01:00:13:00 01:00:16:00") +
                Text("* KEY TYPE IS LUMINANCE"));
  EXPECT_STREQ(settings.title, "PROMO CUT 3");  // upper-cased in place
}

TEST_F(WriteEdlTest, RecordOrderOfOneEvent) {
  // The effect's name is found through the project: the DOSF chunk under the FILE chunk names the
  // module Wipe.fx, and the host maps that to its menu name, which is printed in upper case with
  // the ampersand kept.
  ChunkStore store;
  ChunkRef root = store.Add(0, kTagBLOK, 0);
  ChunkRef effect = store.Add(root, kTagFILE, 9);
  store.Add(effect, kTagDOSF, 0, std::vector<uint8_t>{'W', 'i', 'p', 'e', '.', 'f', 'x', 0});
  host.SetProject(&store, 30, "proj", folder + "/proj.json");
  host.menuNames["Wipe.fx"] = "Soft &Wipe";

  EditEvent* event = Append(Clip("TAPE02", Tc(0, 20, 0, 0), 150, 300));
  event->channels = 19;
  event->speed = 50;
  // Level 10 is unity gain: 15 gives 20 log10(1.5), or +3.5 dB, and 10 gives 0 dB. Point times
  // count from the event's start, so frame 30 falls at 01:00:06:00.
  event->rubberBand = Band({{0, 15}, {30, 10}});
  Transition(event, Clip("TAPE01", Tc(0, 10, 0, 0), 0, 180, 300), 150, 180, "WI01", effect);
  event->keyEvent = Clip("TAPE04", Tc(0, 40, 0, 0), 150, 300);
  event->keyEvent->keyBand = Band({{0, 0}, {15, 10}});
  AddSubEvent(event, Clip("TAPE07", Tc(0, 12, 0, 0), 150, 300));

  // With both a transition and a key, the event's own line keeps the wipe code rather than K B,
  // and the key line follows the effect name.
  const std::string records =
      Line("0001 TAPE01 A12V   C        00:10:15:00 00:10:15:00  01:00:05:00 01:00:05:00") +
      Line("0001 TAPE02 A12V   W001 030 00:20:00:00 00:20:05:00  01:00:05:00 01:00:10:00") +
      Text("* EFFECTS NAME IS SOFT &WIPE") +
      Line("0001 TAPE04 A12V   K    015 00:40:00:00 00:40:05:00  01:00:05:00 01:00:10:00") +
      Text("* KEY TYPE IS NONE") + Text("SLV TAPE07 00:12:00:00 0 ") + Text("PEG A  050 00:00:00  TAPE02") +
      Text("PEG C  000 00:00:00  TAPE07") + Text("* 002 PEGS, 001 SLVS");
  const std::string keyLevels =
      Text("* KEY LEVEL IS   0% AT 01:00:05:00") + Text("* KEY LEVEL IS 100% AT 01:00:05:15");
  const std::string audioGains =
      Text("* AUDIO GAIN IS +3.5 DB AT 01:00:05:00") + Text("* AUDIO GAIN IS 0 DB AT 01:00:06:00");
  const struct {
    int16_t levelNotes;
    std::string notes;
  } kCases[] = {{1, ""}, {2, audioGains}, {3, keyLevels}, {4, keyLevels + audioGains}};
  // The same list is written four times, so writing must leave the events in a state that gives
  // the same records again. With level notes 4, key levels come before audio gains.
  for (const auto& c : kCases) {
    settings.levelNotes = c.levelNotes;
    EXPECT_EQ(Write(), Heading("PROMO CUT 3") + records + c.notes) << c.levelNotes;
  }
}

TEST_F(WriteEdlTest, NumberingAndBlackTakeOver) {
  Append(Clip("TAPE01", Tc(0, 10, 0, 0), 0, 200));
  // This black event absorbs the plain gap after it. It then lasts from frame 200 to 400, 6
  // seconds 20 frames, while its dissolve stays at 30 frames.
  EditEvent* black = Append(Gap(200, 230, kBlackClip));
  Transition(black, Clip("TAPE01", Tc(0, 10, 0, 0), 0, 230), 200, 230);
  Append(Gap(230, 400));
  Append(Clip("TAPE02", Tc(0, 20, 0, 0), 400, 500));
  Append(Gap(500, 530, kBlackClip));  // a black event followed by a clip keeps its own end
  Append(Clip("TAPE03", Tc(0, 30, 0, 0), 530, 560));
  Append(Gap(560, 600));  // a gap on its own is a cut from black

  EXPECT_EQ(Write(),
            Heading("PROMO CUT 3") +
                Line("0001 TAPE01 V      C        00:10:00:00 00:10:06:20  01:00:00:00 01:00:06:20") +
                Line("0002 TAPE01 V      C        00:10:06:20 00:10:06:20  01:00:06:20 01:00:06:20") +
                Line("0002 BLK    V      D    030 00:00:00:00 00:00:06:20  01:00:06:20 01:00:13:10") +
                Line("0003 TAPE02 V      C        00:20:00:00 00:20:03:10  01:00:13:10 01:00:16:20") +
                Line("0004 BLK    V      C        00:00:00:00 00:00:01:00  01:00:16:20 01:00:17:20") +
                Line("0005 TAPE03 V      C        00:30:00:00 00:30:01:00  01:00:17:20 01:00:18:20") +
                Line("0006 BLK    V      C        00:00:00:00 00:00:01:10  01:00:18:20 01:00:20:00"));
  // Seven events were appended; the absorbed gap is gone from the list.
  EXPECT_EQ(MainLength(), 6);
}

TEST_F(WriteEdlTest, SplitsAtTheKeysStart) {
  settings.levelNotes = 2;
  EditEvent* event = Append(Clip("TAPE01", Tc(0, 10, 0, 0), 0, 300));
  event->channels = 19;
  // The gain falls from 20 to 0 over 300 frames. At the split, frame 100, it is 13.3, and the
  // printed +2.3 dB matches the whole level 13. Both halves carry that value at the cut, and level
  // 0 prints as -INF.
  event->rubberBand = Band({{0, 20}, {300, 0}});
  // The key starts 100 frames into the event, so the event is split there: the first part is a
  // plain cut and the second is the keyed background, each with its own number.
  event->keyEvent = Clip("TAPE04", Tc(0, 40, 0, 0), 100, 300);
  event->keyEvent->keyBand = Band({{0, 10}, {200, 10}});
  Append(Clip("TAPE02", Tc(0, 20, 0, 0), 300, 330));

  EXPECT_EQ(Write(),
            Heading("PROMO CUT 3") +
                Line("0001 TAPE01 A12V   C        00:10:00:00 00:10:03:10  01:00:00:00 01:00:03:10") +
                Text("* AUDIO GAIN IS +6.0 DB AT 01:00:00:00") +
                Text("* AUDIO GAIN IS +2.3 DB AT 01:00:03:10") +
                Line("0002 TAPE01 A12V   K B      00:10:03:10 00:10:10:00  01:00:03:10 01:00:10:00") +
                Line("0002 TAPE04 A12V   K    000 00:40:00:00 00:40:06:20  01:00:03:10 01:00:10:00") +
                Text("* KEY TYPE IS NONE") + Text("* AUDIO GAIN IS +2.3 DB AT 01:00:03:10") +
                Text("* AUDIO GAIN IS -INF AT 01:00:10:00") +
                Line("0003 TAPE02 V      C        00:20:00:00 00:20:01:00  01:00:10:00 01:00:11:00"));
  // Two events were appended and the split added one.
  EXPECT_EQ(MainLength(), 3);
}

TEST_F(WriteEdlTest, SplitWithoutMemoryStopsWriting) {
  Append(Clip("TAPE01", Tc(0, 10, 0, 0), 0, 100));
  EditEvent* event = Append(Clip("TAPE02", Tc(0, 20, 0, 0), 100, 300));
  event->keyEvent = Clip("TAPE04", Tc(0, 40, 0, 0), 200, 300);
  event->keyEvent->keyBand = Band({{0, 10}, {100, 10}});
  Append(Clip("TAPE03", Tc(0, 30, 0, 0), 300, 400));
  settings.createBRoll = 1;
  FillBReel();
  // Both links point at the list's own head, which makes it an empty circular list.
  EventList aside{&aside, &aside};
  // Starving comes after the lists are filled, so the split of TAPE02 at frame 200 is what runs
  // short.
  StarveEventPool(ctx, 0, &aside);  // the pool has no event left and cannot grow

  // Writing ends before the event that cannot be split: no part of it, no later event and no
  // B-reel section appears, although a B-reel was asked for.
  EXPECT_EQ(Write(),
            Heading("PROMO CUT 3") +
                Line("0001 TAPE01 V      C        00:10:00:00 00:10:03:10  01:00:00:00 01:00:03:10"));
  EXPECT_TRUE(RunOutOfMemory());
  // The failed split leaves the list as it was.
  EXPECT_EQ(MainLength(), 3);
}

TEST_F(WriteEdlTest, BReelInTheMainFile) {
  std::strcpy(settings.title, "A title of sixty-five characters, five more than a B-reel allows.");
  ASSERT_EQ(std::strlen(settings.title), 65u);
  Append(Clip("TAPE03", Tc(0, 30, 0, 0), 0, 30));
  settings.createBRoll = 1;
  FillBReel();
  // The main heading keeps all 65 characters while the B-reel heading keeps 60. The B-reel section
  // follows an empty line, and its event numbers and record times start over.
  EXPECT_EQ(Write(),
            Heading("A TITLE OF SIXTY-FIVE CHARACTERS, FIVE MORE THAN A B-REEL ALLOWS.") +
                Line("0001 TAPE03 V      C        00:30:00:00 00:30:01:00  01:00:00:00 01:00:01:00") +
                "\r\n" + Heading("A TITLE OF SIXTY-FIVE CHARACTERS, FIVE MORE THAN A B-REEL AL  B-REEL") +
                kBReelLines);
}

TEST_F(WriteEdlTest, BReelInItsOwnFile) {
  Append(Clip("TAPE03", Tc(0, 30, 0, 0), 0, 30));
  settings.createBRoll = 1;
  settings.bRollInSeparateFile = 1;
  FillBReel();
  const std::string main =
      Heading("PROMO CUT 3") +
      Line("0001 TAPE03 V      C        00:30:00:00 00:30:01:00  01:00:00:00 01:00:01:00");
  EXPECT_EQ(Write(), main);
  EXPECT_EQ(bReelText, Heading("PROMO CUT 3  B-REEL") + kBReelLines);

  settings.createBRoll = 0;  // not asked for: nothing, whatever the list holds
  settings.bRollInSeparateFile = 0;
  EXPECT_EQ(Write(), main);
}

TEST_F(WriteEdlTest, EmptyLists) {
  settings.createBRoll = 1;
  settings.bRollInSeparateFile = 1;
  // An empty main list still gives a heading.
  EXPECT_EQ(Write(), Heading("PROMO CUT 3"));
  EXPECT_EQ(bReelText, "");  // no B-reel section without B-reel events

  // The main list is still empty here, which does not hold back the B-reel section.
  settings.title[0] = '\0';
  settings.bRollInSeparateFile = 0;
  FillBReel();
  EXPECT_EQ(Write(), Heading("UNTITLED") + "\r\n" + Heading("UNTITLED  B-REEL") + kBReelLines);
}

TEST_F(WriteEdlTest, StopsAtEvent9999) {
  ctx->eventsPerBlock = 10001;
  // Plain gaps in a row are not merged with one another, so each one-frame gap becomes a numbered
  // event.
  for (int32_t i = 0; i < 9999; ++i) Append(Gap(i, i + 1));
  settings.createBRoll = 1;
  FillBReel();
  const std::string last =
      Line("9999 BLK    V      C        00:00:00:00 00:00:00:01  01:05:33:08 01:05:33:09");
  const std::string bReel = "\r\n" + Heading("PROMO CUT 3  B-REEL") + kBReelLines;
  // An event line is 80 characters plus the line end, 82 bytes, so mainBytes - 82 is where the
  // last main event begins. That event starts at frame 9998, which is 5 minutes 33 seconds 8
  // frames.
  const size_t mainBytes = Heading("PROMO CUT 3").size() + 9999 * 82;

  std::string text = Write();
  EXPECT_EQ(text.size(), mainBytes + bReel.size());
  EXPECT_EQ(text.substr(mainBytes - 82), last + bReel);
  EXPECT_FALSE(host.ModuleFailure().has_value());  // 9999 events all fit

  // The ten-thousandth event changes nothing in the text: it is left out, the B-reel still
  // follows, and the user is told how many events are missing.
  Append(Gap(9999, 10000));
  text = Write();
  EXPECT_EQ(text.size(), mainBytes + bReel.size());
  EXPECT_EQ(text.substr(mainBytes - 82), last + bReel);
  EXPECT_TRUE(host.ModuleFailure().has_value());
  EXPECT_EQ(host.calls.back(), "MessageBox The EDL stops at event 9999. Events left out: 1");
}

}  // namespace
