/*
 * Exercises the edits of a level curve, the band of (time, level) points that an event carries:
 * inserting a point, dividing the band, and dropping what lies before or after a time. Point times
 * count from the event's start while the event-level calls take timeline times, so whatever
 * remains after a cut has to be rebased. A cut first inserts a point at its time and then divides
 * the band there, which is why the failure cases number the memory requests in that order. Block
 * sizes and block counts are compared as well, because a growing band may move and its old block
 * must go.
 */
#include <gtest/gtest.h>

#include <vector>

#include "module/model/AttachedBlocks.h"
#include "module/model/RunStatus.h"
#include "module/video/LevelCurves.h"
#include "tests/module/video/VideoTestSupport.h"

namespace {

class LevelCurvesTest : public VideoTest {
 protected:
  /// An event from `start` to `end` with `band` in rubberBand.
  EditEvent* Event(int32_t start, int32_t end, RubberBand* band) {
    // Qualified because this method hides the base one of the same name. The 0 stands where the
    // base takes a clip, so these events are gaps.
    return VideoTest::Event(start, end, 0, band);
  }
};

// The new level lies on the straight line between the neighbours, rounded to the nearest whole
// number and raised to at least 1. At 25 between (0, 20) and (100, 0) that is 20 - 20 * 25 / 100 =
// 15. Where the time already has a point, the band keeps its points.
TEST_F(LevelCurvesTest, InsertBandPoint) {
  const struct {
    Points band;
    int32_t t;
    Points expected;
  } kCases[] = {
      {{{0, 20}, {100, 0}}, 25, {{0, 20}, {25, 15}, {100, 0}}},
      {{{0, 20}, {100, 0}}, 99, {{0, 20}, {99, 1}, {100, 0}}},  // 0.2 is raised to 1
      {{{0, 20}, {100, 0}}, 100, {{0, 20}, {100, 0}}},          // a point is there already
      {{{0, 20}, {100, 0}}, 0, {{0, 20}, {100, 0}}},
      {{{0, 0}, {10, 0}}, 5, {{0, 0}, {5, 1}, {10, 0}}},
      {{{0, 10}, {3, 11}}, 1, {{0, 10}, {1, 10}, {3, 11}}},     // 10.333
      {{{0, 10}, {3, 11}}, 2, {{0, 10}, {2, 11}, {3, 11}}},     // 10.666
      {{{0, 0}, {4, 10}}, 1, {{0, 0}, {1, 3}, {4, 10}}},        // 2.5 rounds up
      {{{0, 0}, {100, 10}}, 49, {{0, 0}, {49, 5}, {100, 10}}},  // 4.9
      {{{0, 0}, {100, 10}}, 44, {{0, 0}, {44, 4}, {100, 10}}},  // 4.4
      {{{0, 20}, {10, 0}, {20, 20}}, 15, {{0, 20}, {10, 0}, {15, 10}, {20, 20}}},
      {{{10, 5}, {20, 7}}, 0, {{0, 5}, {10, 5}, {20, 7}}},    // before the first point: flat
      {{{10, 5}, {20, 7}}, 30, {{10, 5}, {20, 7}, {30, 7}}},  // after the last point: flat
      {{{0, 4}, {10, 0}}, -3, {{-3, 4}, {0, 4}, {10, 0}}},
      {{{0, 0}, {80000, 20}}, 60000, {{0, 0}, {60000, 15}, {80000, 20}}},  // beyond 16 bits
      {{}, 7, {{7, 1}}},  // an empty band has no level to take
  };
  for (const auto& c : kCases) {
    // Continue with the returned pointer: the insert may have moved the band and freed the block
    // passed in.
    RubberBand* band = InsertBandPoint(MakeBand(c.band), c.t);
    EXPECT_EQ(PointsOf(band), c.expected) << "t = " << c.t;
    EXPECT_EQ(host.GetBlockSize(band), BandBytes(static_cast<int32_t>(c.expected.size())));
  }
  EXPECT_FALSE(RunOutOfMemory());
}

TEST_F(LevelCurvesTest, InsertBandPointGrowsToExactlyOneMorePoint) {
  // The cut at 110 falls on the point at 110 - 100 = 10, so two points remain in a block sized for
  // four.
  RubberBand* band = MakeBand({{0, 20}, {10, 10}, {20, 0}, {30, 0}});
  EditEvent* event = Event(100, 130, band);
  ASSERT_TRUE(DropBandAfter(event, 110));
  EXPECT_EQ(band->count, 2);
  EXPECT_EQ(host.GetBlockSize(band), BandBytes(4));  // never shrunk by a cut

  // The insert sizes the block for the new count, 2 + 1 = 3, so this resize makes the block
  // smaller although a point is added.
  RubberBand* grown = InsertBandPoint(band, 5);
  EXPECT_EQ(grown, band);  // the block had room
  EXPECT_EQ(host.GetBlockSize(grown), BandBytes(3));
  EXPECT_EQ(PointsOf(grown), (Points{{0, 20}, {5, 15}, {10, 10}}));
}

TEST_F(LevelCurvesTest, InsertBandPointMovesWhenTheBlockCannotGrow) {
  const Points before = {{0, 20}, {100, 0}};
  const Points after = {{0, 20}, {25, 15}, {100, 0}};
  // Our host grows a block in place within 16 bytes of slack: 4 points fill
  // 28 of 32 bytes, so a fifth must move. A failed resize must move too.
  for (bool injected : {false, true}) {
    // The four-point band has to move by itself. The two-point band could grow where it is, so its
    // move depends on the injected failure.
    RubberBand* band = MakeBand(injected ? before : Points{{0, 20}, {50, 10}, {75, 5}, {100, 0}});
    int64_t live = host.Memory().LiveBlocks();
    int32_t attached = AttachedBlockCount();
    // Fails the resize alone; the request for the new block that follows succeeds.
    if (injected) FailNextRequests(1);
    RubberBand* moved = InsertBandPoint(band, 25);
    EXPECT_NE(moved, band);
    EXPECT_EQ(PointsOf(moved), injected ? after : (Points{{0, 20}, {25, 15}, {50, 10}, {75, 5}, {100, 0}}));
    EXPECT_EQ(host.GetBlockSize(moved), BandBytes(moved->count));
    EXPECT_EQ(host.Memory().LiveBlocks(), live);  // the old block is gone
    EXPECT_EQ(AttachedBlockCount(), attached);
  }
  EXPECT_FALSE(RunOutOfMemory());
}

TEST_F(LevelCurvesTest, InsertBandPointWithoutMemoryLeavesTheBand) {
  RubberBand* band = MakeBand({{0, 20}, {100, 0}});
  FailNextRequests(2);  // the resize, then the new block
  // The result is the old band, just as after an insert that grew in place, so only the run status
  // tells the caller about the failure.
  EXPECT_EQ(InsertBandPoint(band, 25), band);
  EXPECT_EQ(PointsOf(band), (Points{{0, 20}, {100, 0}}));
  EXPECT_EQ(host.GetBlockSize(band), BandBytes(2));
  EXPECT_TRUE(RunOutOfMemory());
}

// The point at the index ends the head and also starts the tail, so neither half lacks a level at
// the cut. Tail times restart at 0: at index 1, (30, 5) becomes (30 - 10, 5). The tail stays in
// the band passed in, and the head arrives through the out parameter.
TEST_F(LevelCurvesTest, SplitBandAtIndex) {
  const struct {
    int32_t index;
    Points head;
    Points tail;
  } kCases[] = {
      {0, {{0, 20}}, {{0, 20}, {10, 15}, {30, 5}}},
      {1, {{0, 20}, {10, 15}}, {{0, 15}, {20, 5}}},
      {2, {{0, 20}, {10, 15}, {30, 5}}, {{0, 5}}},
  };
  for (const auto& c : kCases) {
    RubberBand* band = MakeBand({{0, 20}, {10, 15}, {30, 5}});
    RubberBand* head = nullptr;
    ASSERT_TRUE(SplitBandAtIndex(band, &head, c.index));
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(PointsOf(head), c.head) << c.index;
    EXPECT_EQ(PointsOf(band), c.tail) << c.index;
    EXPECT_EQ(host.GetBlockSize(head), BandBytes(3)) << "a head has the full size of its band";
  }
}

TEST_F(LevelCurvesTest, SplitBandAtIndexWithoutMemoryChangesNothing) {
  RubberBand* band = MakeBand({{0, 20}, {10, 15}, {30, 5}});
  // Preset to a known pointer, so that a write to it on the failing path would show.
  RubberBand* head = band;
  FailNextRequests(1);
  EXPECT_FALSE(SplitBandAtIndex(band, &head, 1));
  EXPECT_EQ(head, band);
  EXPECT_EQ(PointsOf(band), (Points{{0, 20}, {10, 15}, {30, 5}}));
  EXPECT_TRUE(RunOutOfMemory());
}

// The time is a timeline time and must match a point exactly: 1050 - 1000 = 50 fits points 1 and
// 2, and the first is returned. A miss yields the count, here 4. An event without a band yields 0,
// the same value as a hit on the first point, so a caller has to tell the two apart itself.
TEST_F(LevelCurvesTest, FindBandPoint) {
  EditEvent* event = Event(1000, 1100, MakeBand({{0, 20}, {50, 10}, {50, 5}, {100, 0}}));
  EXPECT_EQ(FindBandPoint(event, BandField::kRubberBand, 1000), 0);
  EXPECT_EQ(FindBandPoint(event, BandField::kRubberBand, 1050), 1);  // the first of equal times
  EXPECT_EQ(FindBandPoint(event, BandField::kRubberBand, 1100), 3);
  EXPECT_EQ(FindBandPoint(event, BandField::kRubberBand, 1025), 4);  // none: the count
  EXPECT_EQ(FindBandPoint(event, BandField::kKeyBand, 1000), 0);     // no band
}

TEST_F(LevelCurvesTest, SplitEventBand) {
  const struct {
    Points band;
    int32_t t;
    Points head;
    Points tail;
  } kCases[] = {
      {{{0, 20}, {50, 10}, {100, 0}}, 1025, {{0, 20}, {25, 15}}, {{0, 15}, {25, 10}, {75, 0}}},
      {{{0, 20}, {50, 10}, {100, 0}}, 1050, {{0, 20}, {50, 10}}, {{0, 10}, {50, 0}}},  // a shared point
      // Rebased by the full 32-bit time of the split point.
      {{{0, 20}, {40000, 10}, {40010, 0}}, 41000, {{0, 20}, {40000, 10}}, {{0, 10}, {10, 0}}},
  };
  // `other` takes the part before the cut and `event` keeps the rest. In the last case the cut
  // lies at 41000 - 1000 = 40000, past the signed 16-bit range, and (40010, 0) must come out as
  // (10, 0).
  for (const auto& c : kCases) {
    RubberBand* band = MakeBand(c.band);
    EditEvent* event = Event(1000, 1000 + c.band.back().first, band);
    EditEvent* other = Event(1000, c.t, band);  // a copy shares the band until it is split
    ASSERT_TRUE(SplitEventBand(event, other, c.t));
    // The halves need blocks of their own, or editing one event's curve would change the other's.
    ASSERT_NE(other->rubberBand, event->rubberBand);
    EXPECT_EQ(PointsOf(other->rubberBand), c.head) << c.t;
    EXPECT_EQ(PointsOf(event->rubberBand), c.tail) << c.t;
  }
}

TEST_F(LevelCurvesTest, SplitEventBandWorksOnTheNamedField) {
  RubberBand* audio = MakeBand({{0, 20}, {100, 0}});
  EditEvent* event = Event(0, 100, audio);
  EditEvent* other = Event(0, 50, nullptr);
  RubberBand* untouched = MakeBand({{0, 1}});
  other->keyBand = untouched;
  // No curve in the named field means nothing to split. That counts as success and leaves the
  // field of `other` as it was.
  ASSERT_TRUE(SplitEventBand(event, other, 50, BandField::kKeyBand));  // event has no keyBand
  EXPECT_EQ(other->keyBand, untouched);
  EXPECT_EQ(other->rubberBand, nullptr);

  event->keyBand = MakeBand({{0, 10}, {100, 0}});
  // Halfway from 10 to 0 the level is 5, and both halves get that point. The audio band on the
  // same event must stay whole.
  ASSERT_TRUE(SplitEventBand(event, other, 50, BandField::kKeyBand));
  EXPECT_EQ(PointsOf(other->keyBand), (Points{{0, 10}, {50, 5}}));
  EXPECT_EQ(PointsOf(event->keyBand), (Points{{0, 5}, {50, 0}}));
  EXPECT_EQ(PointsOf(audio), (Points{{0, 20}, {100, 0}}));
  EXPECT_EQ(other->rubberBand, nullptr);
}

// Both cuts insert the point (25, 15), since 125 - 100 = 25. Dropping the part before then shifts
// the rest to start at 0, so (100, 0) becomes (75, 0), while dropping the part after keeps the
// times.
TEST_F(LevelCurvesTest, DropBandBeforeAndAfter) {
  EditEvent* before = Event(100, 200, MakeBand({{0, 20}, {100, 0}}));
  EditEvent* after = Event(100, 200, MakeBand({{0, 20}, {100, 0}}));
  int32_t attached = AttachedBlockCount();
  int64_t live = host.Memory().LiveBlocks();
  ASSERT_TRUE(DropBandBefore(before, 125));
  ASSERT_TRUE(DropBandAfter(after, 125));
  EXPECT_EQ(PointsOf(before->rubberBand), (Points{{0, 15}, {75, 0}}));
  EXPECT_EQ(PointsOf(after->rubberBand), (Points{{0, 20}, {25, 15}}));
  EXPECT_EQ(AttachedBlockCount(), attached);  // the dropped head is freed at once
  EXPECT_EQ(host.Memory().LiveBlocks(), live);

  // Without a curve both drops report success and create none.
  EditEvent* none = Event(100, 200, nullptr);
  EXPECT_TRUE(DropBandBefore(none, 125));
  EXPECT_TRUE(DropBandAfter(none, 125));
  EXPECT_EQ(none->rubberBand, nullptr);
}

// A cut that runs out of memory must also take back the point it had inserted, so the event shows
// its original two points whichever request failed.
TEST_F(LevelCurvesTest, CutsWithoutMemoryLeaveTheCurve) {
  enum Op { kSplit, kBefore, kAfter };
  const Points original = {{0, 20}, {100, 0}};
  // A cut's requests, counted from 1: the resize, the moved block when the
  // resize failed, then the head of a split.
  const struct {
    Op op;
    // {2} fails the head, since a resize that works needs no moved block. {1, 3} lets the move
    // succeed and fails the head after it.
    std::vector<int> failing;
    // Whether the band ends up in a new block; its points are the original ones either way.
    bool moves;
  } kCases[] = {
      {kSplit, {1, 2}, false}, {kSplit, {2}, false},    {kSplit, {1, 3}, true},  {kBefore, {1, 2}, false},
      {kBefore, {2}, false},   {kBefore, {1, 3}, true}, {kAfter, {1, 2}, false},
  };
  for (const auto& c : kCases) {
    RubberBand* band = MakeBand(original);
    EditEvent* event = Event(100, 200, band);
    EditEvent* other = Event(100, 200, band);
    int64_t next = host.Allocator().Requests();
    // `next` is the number of requests made so far, so the cut's k-th request is next + k.
    for (int k : c.failing) host.Allocator().FailRequest(next + k);
    bool done = c.op == kSplit    ? SplitEventBand(event, other, 125)
                : c.op == kBefore ? DropBandBefore(event, 125)
                                  : DropBandAfter(event, 125);
    EXPECT_FALSE(done) << c.op;
    EXPECT_EQ(PointsOf(event->rubberBand), original) << c.op;
    EXPECT_EQ(event->rubberBand != band, c.moves) << c.op;
    if (c.op == kSplit) {
      EXPECT_EQ(other->rubberBand, event->rubberBand) << "a sharing copy follows a moved band";
    }
    // The cut must give up at its last listed failure and ask for nothing more.
    EXPECT_EQ(host.Allocator().Requests(), next + c.failing.back()) << c.op;
  }
  EXPECT_TRUE(RunOutOfMemory());
}

}  // namespace
