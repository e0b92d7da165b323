/*
 * Tests the two steps that prepare an event's level curve: ReadLevelCurve, which builds it from
 * the clip's chunks, and CutAtSilence, which trims silent ends and splits the event where the
 * level reaches 0. The first group stores real chunks through ClipEvent or Clip, while the second
 * attaches ready curves with Curved and needs no chunks. Failed lookups and allocations are set up
 * just before the call, and the tests then check what the event and its list still hold.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "module/audio/AudioLevelCurves.h"
#include "module/model/RunStatus.h"
#include "tests/module/audio/AudioBench.h"

TEST(ReadLevelCurve, ReadsEveryPointHeldToTheMaximum) {
  AudioBench bench;
  // 25 is above the maximum 20; -3 stays, the maximum being compared signed.
  EditEvent* event = bench.ClipEvent(100, 200, 3, nullptr, {{0, 25}, {40, -3}, {100, 20}});
  // Kept for comparison, because an event whose curve can't be used has its reference set to 0.
  ChunkRef clip = event->clipRef;
  ReadLevelCurve(event);
  EXPECT_EQ(event->clipRef, clip);
  EXPECT_EQ(Points(event->rubberBand), "(0,20)(40,-3)(100,20)");
}

// A curve needs at least two points. With fewer, or with no RBND at all, the event becomes a gap,
// and no block may stay attached.
TEST(ReadLevelCurve, ClipWithoutUsableCurveBecomesGap) {
  AudioBench bench;
  ChunkRef noBand = bench.store.Add(0, kTagTREC, 0);
  const struct {
    const char* name;
    ChunkRef clip;
  } kCases[] = {
      {"one point", bench.Clip({{0, 10}})},
      {"no points", bench.Clip({})},
      {"no RBND", noBand},
  };
  for (const auto& c : kCases) {
    EditEvent* event = bench.Event(0, 50, 3, nullptr, c.clip);
    ReadLevelCurve(event);
    EXPECT_EQ(event->clipRef, 0) << c.name;
    EXPECT_EQ(event->rubberBand, nullptr) << c.name;
  }
  EXPECT_EQ(AttachedBlockCount(), 0);
}

// Point 0 has already been read when point 1 can't be found. A curve that is only partly read must
// not survive, so the event becomes a gap just as for an unusable curve.
TEST(ReadLevelCurve, MissingPointLeavesNoCurve) {
  AudioBench bench;
  EditEvent* event = bench.ClipEvent(0, 50, 3, nullptr, {{0, 10}, {20, 5}, {50, 0}});
  bench.host.FailLookup(bench.host.Lookups() + 3);  // RBND, point 0, then point 1
  ReadLevelCurve(event);
  EXPECT_EQ(event->clipRef, 0);
  EXPECT_EQ(event->rubberBand, nullptr);
  EXPECT_EQ(AttachedBlockCount(), 0);
}

// Running out of memory says nothing about the clip, so the reference is kept and the failure
// shows only in the run status.
TEST(ReadLevelCurve, NoMemoryForTheCurve) {
  AudioBench bench;
  EditEvent* event = bench.ClipEvent(0, 50, 3, nullptr, {{0, 10}, {50, 0}});
  ChunkRef clip = event->clipRef;
  bench.host.Allocator().FailFrom(bench.host.Allocator().Requests() + 1);
  ReadLevelCurve(event);
  EXPECT_TRUE(RunOutOfMemory());
  EXPECT_EQ(event->clipRef, clip);
  EXPECT_EQ(event->rubberBand, nullptr);
}

// Point times count from the event's start, so trimming moves both. In the first case 20 silent
// frames go: the start moves from 100 to 120 and the point at 30 becomes 10. A single zero at
// either end is an ordinary fade and stays. In the last case the lone zero at 20 splits without
// losing a frame, while the silence from 60 to 80 is dropped.
TEST(CutAtSilence, TrimsSilenceAndSplitsAtIt) {
  const struct {
    int32_t start, end;
    std::vector<Pt> points;
    const char* expected;
  } kCases[] = {
      {100, 190, {{0, 0}, {10, 0}, {20, 0}, {30, 5}, {90, 5}}, "[120,190) ch3 (0,0)(10,5)(70,5)"},
      {0, 80, {{0, 5}, {50, 5}, {60, 0}, {70, 0}, {80, 0}}, "[0,60) ch3 (0,5)(50,5)(60,0)"},
      {0,
       100,
       {{0, 5}, {40, 5}, {50, 0}, {60, 0}, {70, 8}, {100, 8}},
       "[0,50) ch3 (0,5)(40,5)(50,0) | [60,100) ch3 (0,0)(10,8)(40,8)"},
      {0, 30, {{0, 0}, {30, 6}}, "[0,30) ch3 (0,0)(30,6)"},
      // A curve that falls silent twice inside gives three events.
      {0,
       100,
       {{0, 4}, {20, 0}, {40, 4}, {60, 0}, {80, 0}, {90, 4}, {100, 4}},
       "[0,20) ch3 (0,4)(20,0) | [20,60) ch3 (0,0)(20,4)(40,0) | [80,100) ch3 (0,0)(10,4)(20,4)"},
  };
  for (const auto& c : kCases) {
    AudioBench bench;
    EventList list;
    ListInit(&list);
    EditEvent* event = bench.Curved(c.start, c.end, 3, &list, c.points);
    CutAtSilence(event, &list, bench.ctx);
    EXPECT_EQ(Describe(&list), c.expected);
  }
}

// The gaps on either side show that the event is unlinked without disturbing its neighbours.
TEST(CutAtSilence, SilentEventLeavesItsList) {
  AudioBench bench;
  EventList list;
  ListInit(&list);
  bench.Event(0, 10, 3, &list, 0);
  EditEvent* event = bench.Curved(10, 100, 3, &list, {{0, 0}, {10, 0}, {50, 0}, {90, 0}});
  bench.Event(100, 120, 3, &list, 0);
  CutAtSilence(event, &list, bench.ctx);
  EXPECT_EQ(Describe(&list), "[0,10) ch3 - gap | [100,120) ch3 - gap");
  EXPECT_EQ(AttachedBlockCount(), 0);
  // The event went back to the pool, so its address may be compared here but its fields no longer
  // mean anything.
  EXPECT_EQ(AsEvent(bench.ctx->freeEvents.next), event);
}

// The silence from 50 to 60 calls for a second event, and the drained pool has to allocate a block
// for it. The first event must not be shortened before the second is in hand, or the part after
// the silence would be lost.
TEST(CutAtSilence, NoEventForTheSplitLeavesTheEventWhole) {
  AudioBench bench;
  EventList list;
  ListInit(&list);
  EditEvent* event = bench.Curved(0, 100, 3, &list, {{0, 5}, {40, 5}, {50, 0}, {60, 0}, {70, 8}, {100, 8}});
  bench.DrainPool();
  bench.host.Allocator().FailFrom(bench.host.Allocator().Requests() + 1);
  CutAtSilence(event, &list, bench.ctx);
  EXPECT_TRUE(RunOutOfMemory());
  EXPECT_EQ(Describe(&list), "[0,100) ch3 (0,5)(40,5)(50,0)(60,0)(70,8)(100,8)");
}

TEST(CutAtSilence, NoMemoryForTheSplitCurveLeavesTheEventWhole) {
  AudioBench bench;
  EventList list;
  ListInit(&list);
  EditEvent* event = bench.Curved(0, 100, 3, &list, {{0, 5}, {40, 5}, {50, 0}, {60, 0}, {70, 8}, {100, 8}});
  // Here the new event is to be had, so the request that fails is the one for its curve; the
  // original must still keep all six points.
  bench.host.Allocator().FailFrom(bench.host.Allocator().Requests() + 1);  // the pool still has events
  CutAtSilence(event, &list, bench.ctx);
  EXPECT_TRUE(RunOutOfMemory());
  EXPECT_EQ(Describe(&list), "[0,100) ch3 (0,5)(40,5)(50,0)(60,0)(70,8)(100,8)");
}
