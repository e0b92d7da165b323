/*
 * Tests BuildBReel, which looks for main events that need one reel twice at the same time, puts
 * one clip of each such conflict on ctx->bReel as an event to dub, and points the clip's uses at
 * "B.REEL". The fixture makes events from a small pool; tests join them into dissolves, keys and
 * sub-events, run the pass once and check the B-reel list and each use. Source time is record time
 * minus sourceOffset throughout, and each dubbed range carries 10 extra frames at both ends.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <stdexcept>
#include <vector>

#include "module/audio/BReel.h"
#include "module/model/AttachedBlocks.h"
#include "module/model/RunStatus.h"
#include "module/video/TransitionInfo.h"
#include "tests/support/TestHost.h"

namespace {

class BReelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ctx = NewWorkspace();
    ASSERT_NE(ctx, nullptr);
    ctx->eventsPerBlock = 64;
    ListInit(&ctx->mainList);
    ListInit(&ctx->bReel);
  }

  // The check for live blocks comes last, once both the attached blocks and the workspace have
  // been released. Tests with case tables also call this between cases.
  void TearDown() override {
    FreeAllAttachedBlocks();
    FreeWorkspace(ctx);
    EXPECT_EQ(host.Memory().LiveBlocks(), 0);
  }

  /// An event on no list: clip `clipId` of `reel`, record [start, end), source = record - offset.
  EditEvent* Clip(int16_t clipId, const char* reel, int32_t start, int32_t end, int32_t offset) {
    EditEvent* e = NewEvent(ctx);
    // A fatal gtest assertion can't be used in a function that returns a value, hence the
    // exception.
    if (e == nullptr) throw std::runtime_error("event pool exhausted");
    // Any clip id used here gives a reference other than 0, so the event doesn't count as a gap.
    e->clipRef = 100 + clipId;
    e->clipId = clipId;
    std::strncpy(e->reelName, reel, sizeof e->reelName - 1);
    e->recordStart = start;
    e->recordEnd = end;
    e->sourceOffset = offset;
    e->channels = kVideoChannel;
    e->reelStart = kOwnReelStart;
    return e;
  }

  EditEvent* OnMain(EditEvent* e) {
    ListInsertAfter(e, ctx->mainList.prev);
    return e;
  }

  static void AddSub(EditEvent* event, EditEvent* sub) { ListInsertAfter(sub, event->subEvents.prev); }

  // The outgoing event is on no list and is reached only through the transition. The transition is
  // an attached block, so TearDown frees it.
  static void Dissolve(EditEvent* to, EditEvent* outgoing, int32_t start, int32_t end) {
    auto* t = static_cast<TransitionInfo*>(NewAttachedBlock(sizeof(TransitionInfo), true));
    ASSERT_NE(t, nullptr);
    t->start = start;
    t->end = end;
    std::memcpy(t->code, "DISS", 4);
    t->outgoing = outgoing;
    to->transition = t;
  }

  std::vector<EditEvent*> BReel() {
    std::vector<EditEvent*> events;
    for (EditEvent* b = FirstEvent(&ctx->bReel); b != nullptr; b = NextEvent(&ctx->bReel, b))
      events.push_back(b);
    return events;
  }

  // Differs from startTime in frames and drop-frame flag, so a use that was moved can be told from
  // one that was not.
  static constexpr TimeRecord kOwnReelStart{54000, 0, 30};
  TestHost host;
  EdlContext* ctx = nullptr;
  TimeRecord startTime{108000, 1, 30};
};

void ExpectOnBReel(const EditEvent* use, int32_t sourceOffset, const TimeRecord& startTime) {
  EXPECT_STREQ(use->reelName, "B.REEL");
  EXPECT_EQ(use->sourceOffset, sourceOffset);
  EXPECT_EQ(use->reelStart.frames, startTime.frames);
  EXPECT_EQ(use->reelStart.dropFrame, startTime.dropFrame);
  EXPECT_EQ(use->reelStart.timebase, startTime.timebase);
}

void ExpectOnOwnReel(const EditEvent* use, const char* reel, int32_t sourceOffset) {
  EXPECT_STREQ(use->reelName, reel);
  EXPECT_EQ(use->sourceOffset, sourceOffset);
}

// For a dissolve within one reel, the outgoing clip is dubbed on track 0 and the event's own clip
// on the other tracks tried. For a key, the event's own clip is dubbed on track 1 and the key's
// clip on tracks 0 and 5. A sub-event that shares a reel with the event, its outgoing event or its
// key is dubbed itself; failing that, the later of the first two sub-events on one reel, so clip
// 12 rather than clip 10.
TEST_F(BReelTest, FindsTheClipToDub) {
  // E is clip 1, its outgoing event clip 2, its key clip 3, its sub-events clips 10, 11, ...
  const struct {
    const char* name;
    const char* eReel;
    int32_t track;
    const char* outgoingReel;  // null: no transition
    const char* keyReel;       // null: no key
    std::vector<const char*> subReels;
    int16_t dubbed;  // 0: no conflict
  } kCases[] = {
      {"dissolve, case ignored, track 0", "tape1", 0, "TAPE1", nullptr, {}, 2},
      {"dissolve between two reels", "TAPE1", 0, "TAPE2", nullptr, {}, 0},
      {"empty reels never match", "", 0, "", "", {"", ""}, 0},
      {"dissolve on track 1", "TAPE1", 1, "TAPE1", nullptr, {}, 1},
      {"dissolve on track 5", "TAPE1", 5, "TAPE1", nullptr, {}, 1},
      {"dissolve before key", "TAPE1", 0, "TAPE1", "TAPE1", {}, 2},
      {"key on track 0", "TAPE1", 0, nullptr, "tape1", {}, 3},
      {"key on track 1", "TAPE1", 1, nullptr, "TAPE1", {}, 1},
      {"key on track 5", "TAPE1", 5, nullptr, "TAPE1", {}, 3},
      {"own-reel sub-event before a pair", "TAPE1", 0, nullptr, nullptr, {"TAPE3", "tape1", "TAPE3"}, 11},
      {"sub-event on the outgoing reel", "TAPE1", 0, "TAPE2", nullptr, {"TAPE4", "tape2"}, 11},
      {"sub-event on the key's reel", "TAPE1", 0, nullptr, "TAPE2", {"tape2"}, 10},
      {"first pair of sub-events", "TAPE9", 0, nullptr, nullptr, {"TAPE3", "TAPE4", "tape3", "TAPE4"}, 12},
      {"sub-events on different reels", "TAPE9", 0, nullptr, nullptr, {"TAPE3", "TAPE4"}, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // Each case needs an empty workspace. The fixture's own TearDown later releases the last one.
    TearDown();
    SetUp();
    EditEvent* e = OnMain(Clip(1, c.eReel, 0, 100, 0));
    e->trackId = c.track;
    std::map<int16_t, EditEvent*> elements{{1, e}};
    if (c.outgoingReel != nullptr) Dissolve(e, elements[2] = Clip(2, c.outgoingReel, 0, 20, 0), 0, 20);
    if (c.keyReel != nullptr) e->keyEvent = elements[3] = Clip(3, c.keyReel, 0, 100, 0);
    int16_t id = 10;
    for (const char* reel : c.subReels) {
      elements[id] = Clip(id, reel, 0, 0, 0);
      AddSub(e, elements[id]);
      ++id;
    }

    BuildBReel(ctx, &startTime);

    std::vector<EditEvent*> bReel = BReel();
    if (c.dubbed == 0) {
      EXPECT_TRUE(bReel.empty());
      EXPECT_EQ(e->bReelDone, 0);
      continue;
    }
    ASSERT_EQ(bReel.size(), 1u);
    EXPECT_EQ(bReel[0]->clipId, c.dubbed);
    EXPECT_STREQ(elements[c.dubbed]->reelName, "B.REEL");
    EXPECT_EQ(e->bReelDone, 1);
  }
}

TEST_F(BReelTest, DubsEachClipOnceEndToEnd) {
  // Clip 7 dissolves from clip 3 of its own reel on track 1, so clip 7 is dubbed.
  EditEvent* m1 = OnMain(Clip(7, "TAPE1", 100, 200, 40));  // source 60 to 160
  m1->trackId = 1;
  m1->channels = kVideoChannel | 1;
  EditEvent* outgoing = Clip(3, "tape1", 70, 130, 0);
  Dissolve(m1, outgoing, 100, 130);
  EditEvent* middle = OnMain(Clip(5, "TAPE5", 200, 500, 0));
  // This event has no conflict of its own. It is moved because it plays the clip dubbed for the
  // first event, and its source frames widen the dubbed range.
  EditEvent* m2 = OnMain(Clip(7, "TAPE1", 500, 550, 300));  // source 200 to 250
  m2->channels = kVideoChannel | 2;
  // A key of one reel over track 0 dubs the key's clip: source 500 to 780.
  EditEvent* m3 = OnMain(Clip(8, "TAPE2", 600, 880, 0));
  EditEvent* key = Clip(9, "tape2", 600, 880, 100);
  m3->keyEvent = key;

  BuildBReel(ctx, &startTime);

  std::vector<EditEvent*> bReel = BReel();
  ASSERT_EQ(bReel.size(), 2u);
  // Source 50 to 260 of TAPE1, handles included.
  EditEvent* b1 = bReel[0];
  EXPECT_EQ(b1->clipId, 7);
  EXPECT_EQ(b1->recordStart, 0);
  EXPECT_EQ(b1->recordEnd, 210);
  // Source 50 lies at record 0, so the offset is 0 - 50. A use's new offset is its old one minus
  // this: 40 + 50 = 90 for the first event, whose record 100 then reads B-reel frame 10, just
  // after the leading handle.
  EXPECT_EQ(b1->sourceOffset, -50);
  EXPECT_STREQ(b1->reelName, "TAPE1");
  EXPECT_EQ(b1->reelStart.frames, kOwnReelStart.frames);
  // The channels of both uses are joined: 1 and 2 give 3, next to the video channel.
  EXPECT_EQ(b1->channels, kVideoChannel | 3);
  EXPECT_EQ(b1->trackId, 1);
  EXPECT_EQ(b1->transition, nullptr);
  EXPECT_TRUE(ListIsEmpty(&b1->subEvents));
  ExpectOnBReel(m1, 90, startTime);
  ExpectOnBReel(m2, 350, startTime);
  ExpectOnOwnReel(outgoing, "tape1", 0);
  ExpectOnOwnReel(middle, "TAPE5", 0);
  EXPECT_EQ(middle->bReelDone, 0);
  // Source 490 to 790 of TAPE2: 300 frames, right after the first.
  EditEvent* b2 = bReel[1];
  EXPECT_EQ(b2->clipId, 9);
  EXPECT_EQ(b2->recordStart, 210);
  EXPECT_EQ(b2->recordEnd, 510);
  // The second range starts at source 490 but lies at record 210, so the offset is 210 - 490 =
  // -280, and the key's becomes 100 + 280 = 380.
  EXPECT_EQ(b2->sourceOffset, -280);
  EXPECT_STREQ(b2->reelName, "tape2");
  ExpectOnBReel(key, 380, startTime);
  ExpectOnOwnReel(m3, "TAPE2", 0);
  // An event is marked even when only its key was moved.
  EXPECT_EQ(m1->bReelDone + m2->bReelDone + m3->bReelDone, 3);
}

// The two uses that count cover source 50 to 70 and 100 to 200, so with handles the range is 40 to
// 210, or 170 frames. Had the sub-event or the marked event been measured too, it would reach 410
// or 910.
TEST_F(BReelTest, MovesOnlyTheFirstUseOfUnmarkedEvents) {
  EditEvent* e = OnMain(Clip(1, "TAPE1", 0, 100, 0));
  EditEvent* outgoing = Clip(2, "TAPE1", 0, 100, -50);  // source 50 to 70 under the dissolve
  Dissolve(e, outgoing, 0, 20);
  EditEvent* m2 = OnMain(Clip(5, "TAPE5", 100, 200, 0));
  EditEvent* key = Clip(2, "TAPE2", 100, 200, 0);  // source 100 to 200
  m2->keyEvent = key;
  EditEvent* sub = Clip(2, "TAPE6", 0, 0, -200);  // would be source 300 to 400
  AddSub(m2, sub);
  EditEvent* done = OnMain(Clip(2, "TAPE1", 300, 400, -500));  // would be source 800 to 900
  done->bReelDone = 1;

  BuildBReel(ctx, &startTime);

  std::vector<EditEvent*> bReel = BReel();
  ASSERT_EQ(bReel.size(), 1u);
  EXPECT_EQ(bReel[0]->recordEnd, 170);
  EXPECT_EQ(bReel[0]->sourceOffset, -40);
  ExpectOnBReel(outgoing, -10, startTime);
  ExpectOnBReel(key, 40, startTime);
  ExpectOnOwnReel(sub, "TAPE6", -200);
  ExpectOnOwnReel(done, "TAPE1", -500);
  EXPECT_EQ(m2->bReelDone, 1);
}

// A sub-event with an empty interval takes its length from the event above it. Speed is a
// percentage, with 0 standing for full speed, and fractions are dropped: 10 frames at 33 use 3
// source frames, 23 with handles, and 50 at 1 use none.
TEST_F(BReelTest, SpeedScalesTheSourceMeasured) {
  const struct {
    int32_t duration;
    int16_t speed;
    int32_t width;  // B-reel event, 20 frames of handles included
  } kCases[] = {{100, 50, 70}, {100, 0, 120}, {100, 200, 220}, {10, 33, 23}, {50, 1, 20}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.duration << " frames at " << c.speed);
    TearDown();
    SetUp();
    // The sub-event plays source 300 onwards on the event's own reel.
    EditEvent* e = OnMain(Clip(1, "TAPE1", 1000, 1000 + c.duration, 0));
    EditEvent* sub = Clip(2, "tape1", 0, 0, 700);
    sub->speed = c.speed;
    AddSub(e, sub);

    BuildBReel(ctx, &startTime);

    std::vector<EditEvent*> bReel = BReel();
    ASSERT_EQ(bReel.size(), 1u);
    EXPECT_EQ(bReel[0]->recordEnd - bReel[0]->recordStart, c.width);
    EXPECT_EQ(bReel[0]->speed, 0);
    // A use of no source frames leaves the range unset: lo is then -1 - 10.
    int32_t lo = c.width == 20 ? -11 : 290;
    EXPECT_EQ(bReel[0]->sourceOffset, -lo);
    ExpectOnBReel(sub, 700 + lo, startTime);
  }
}

// The first use begins at source -20, and a start below zero counts as a range not yet set. The
// second use therefore replaces it instead of widening it: 100 to 110 becomes 90 to 120 with
// handles, 30 frames.
TEST_F(BReelTest, UseBeforeSourceZeroIsReplacedByTheNext) {
  EditEvent* e = OnMain(Clip(1, "TAPE1", 0, 30, 20));  // source -20 to 10
  Dissolve(e, Clip(2, "TAPE1", 0, 10, 0), 0, 10);
  e->trackId = 1;
  OnMain(Clip(1, "TAPE1", 100, 110, 0));  // source 100 to 110

  BuildBReel(ctx, &startTime);

  std::vector<EditEvent*> bReel = BReel();
  ASSERT_EQ(bReel.size(), 1u);
  EXPECT_EQ(bReel[0]->recordEnd, 30);
  EXPECT_EQ(bReel[0]->sourceOffset, -90);
}

TEST_F(BReelTest, StopsWhenThePoolIsEmpty) {
  TearDown();
  ctx = NewWorkspace();
  ASSERT_NE(ctx, nullptr);
  // Must be set before the first event is made, since that is when the pool takes its block.
  ctx->eventsPerBlock = 7;  // the six events below and one B-reel event
  ListInit(&ctx->mainList);
  ListInit(&ctx->bReel);
  EditEvent* first = OnMain(Clip(1, "TAPE1", 0, 100, 0));
  Dissolve(first, Clip(2, "TAPE1", 0, 20, 0), 0, 20);
  EditEvent* second = OnMain(Clip(3, "TAPE3", 100, 200, 0));
  EditEvent* sub = Clip(4, "TAPE3", 0, 0, 0);
  AddSub(second, sub);
  OnMain(Clip(5, "TAPE5", 200, 300, 0));
  OnMain(Clip(6, "TAPE6", 300, 400, 0));
  // The pass's lists of each clip's users take three blocks at the first
  // conflict; the pool's next block is the request after them.
  host.Allocator().FailFrom(host.Allocator().Requests() + 4);

  // The first conflict uses up the seventh event; the second, between clips 3 and 4 on TAPE3,
  // needs a new block and can't get one.
  BuildBReel(ctx, &startTime);

  EXPECT_EQ(BReel().size(), 1u);
  EXPECT_TRUE(RunOutOfMemory());
  // Nothing of the second conflict may be changed: a use pointed at "B.REEL" without a B-reel
  // event would refer to material that is never dubbed.
  ExpectOnOwnReel(sub, "TAPE3", 0);
  EXPECT_EQ(second->bReelDone, 0);
}

}  // namespace
