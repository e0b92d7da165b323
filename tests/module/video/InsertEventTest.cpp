/*
 * Exercises the basic operation on a track: putting an event into a list that is already filled
 * from end to end. InsertEvent first has to clear the interval, which means releasing covered
 * events, shortening those that stick out on one side and splitting one that sticks out on both.
 * The tests compare the list as spans and follow curves and pool events, so that none is leaked or
 * cut without need. MergeGaps, which joins neighbouring gaps, is checked on its own.
 */
#include <gtest/gtest.h>

#include <vector>

#include "module/model/AttachedBlocks.h"
#include "module/model/RunStatus.h"
#include "module/video/InsertEvent.h"
#include "tests/module/video/VideoTestSupport.h"
#include "tests/support/EventPoolAccess.h"

namespace {

class InsertEventTest : public VideoTest {
 protected:
  void SetUp() override {
    VideoTest::SetUp();
    ListInit(&list);
  }
  EventList list;
};

TEST_F(InsertEventTest, CutsTheInitialGap) {
  const struct {
    int32_t start, end;
    std::vector<Span> expected;
  } kCases[] = {
      {20, 50, {{0, 20, 0}, {20, 50, 7}, {50, 100, 0}}},
      {0, 30, {{0, 30, 7}, {30, 100, 0}}},
      {70, 100, {{0, 70, 0}, {70, 100, 7}}},
      {0, 100, {{0, 100, 7}}},
  };
  for (const auto& c : kCases) {
    ListInit(&list);
    Append(&list, 0, 100);
    EditEvent* event = Event(c.start, c.end, 7);
    EXPECT_EQ(InsertEvent(event, &list, ctx), 0);
    EXPECT_EQ(Shape(&list), c.expected) << c.start << "-" << c.end;
  }
}

TEST_F(InsertEventTest, ReplacesAnEventOfTheSameInterval) {
  Append(&list, 0, 20);
  EditEvent* old = Append(&list, 20, 50, 1, MakeBand({{0, 20}, {30, 0}}));
  Append(&list, 50, 100);
  // Counted before the new band exists: one block is added for it and one is freed with the old
  // event, so the number must come out the same.
  int64_t live = host.Memory().LiveBlocks();
  int32_t freeBefore = SpareEvents(ctx);
  RubberBand* band = MakeBand({{0, 5}, {30, 5}});
  EXPECT_EQ(InsertEvent(Event(20, 50, 2, band), &list, ctx), 0);
  EXPECT_EQ(Shape(&list), (std::vector<Span>{{0, 20, 0}, {20, 50, 2}, {50, 100, 0}}));
  EXPECT_EQ(host.Memory().LiveBlocks(), live) << "the replaced event's band is freed";
  EXPECT_EQ(ctx->freeEvents.next, old) << "the replaced event is released";
  EXPECT_EQ(SpareEvents(ctx), freeBefore);  // one taken for the new event, one released
  EXPECT_EQ(PointsOf(band), (Points{{0, 5}, {30, 5}})) << "the inserted event's band is never cut";
}

TEST_F(InsertEventTest, SpanRemovesCoveredEventsAndCutsBackBothEnds) {
  EditEvent* a = Append(&list, 0, 20, 1, MakeBand({{0, 20}, {20, 0}}));
  Append(&list, 20, 40, 2, MakeBand({{0, 1}, {20, 1}}));
  Append(&list, 40, 60, 3);
  EditEvent* d = Append(&list, 60, 100, 4, MakeBand({{0, 0}, {40, 20}}));
  int32_t attached = AttachedBlockCount();
  EXPECT_EQ(InsertEvent(Event(10, 70, 9), &list, ctx), 0);
  EXPECT_EQ(Shape(&list), (std::vector<Span>{{0, 10, 1}, {10, 70, 9}, {70, 100, 4}}));
  // The first clip's curve falls from 20 to 0 over 20, so cut at 10 it ends at level 10. The last
  // clip loses its first 10 of 40, where the level has risen to 20 * 10 / 40 = 5, and its
  // remaining times move back by 10.
  EXPECT_EQ(PointsOf(a->rubberBand), (Points{{0, 20}, {10, 10}}));
  EXPECT_EQ(PointsOf(d->rubberBand), (Points{{0, 5}, {30, 20}}));
  EXPECT_EQ(AttachedBlockCount(), attached - 1) << "only the covered band is freed";
}

TEST_F(InsertEventTest, TouchingNeighboursStayWhole) {
  const Points curve = {{0, 20}, {20, 0}};
  for (auto [start, end] : {std::pair{20, 40}, std::pair{20, 30}, std::pair{30, 40}}) {
    ListInit(&list);
    EditEvent* a = Append(&list, 0, 20, 1, MakeBand(curve));
    Append(&list, 20, 40);
    EditEvent* c = Append(&list, 40, 60, 3, MakeBand(curve));
    RubberBand* aBand = a->rubberBand;
    RubberBand* cBand = c->rubberBand;
    EXPECT_EQ(InsertEvent(Event(start, end, 9), &list, ctx), 0);
    std::vector<Span> expected = {{0, 20, 1}};
    if (start > 20) expected.push_back({20, start, 0});
    expected.push_back({start, end, 9});
    if (end < 40) expected.push_back({end, 40, 0});
    expected.push_back({40, 60, 3});
    EXPECT_EQ(Shape(&list), expected);
    // Same pointer, same points and same block size: a neighbour that merely touches the interval
    // must not have its curve resized or replaced.
    EXPECT_EQ(a->rubberBand, aBand);
    EXPECT_EQ(c->rubberBand, cBand);
    EXPECT_EQ(PointsOf(aBand), curve);
    EXPECT_EQ(PointsOf(cBand), curve);
    EXPECT_EQ(host.GetBlockSize(aBand), BandBytes(2));
    EXPECT_EQ(host.GetBlockSize(cBand), BandBytes(2));
  }
}

TEST_F(InsertEventTest, SplitKeepsTheClipAndCutsTheCurve) {
  EditEvent* y = Append(&list, 100, 200, 5, MakeBand({{0, 20}, {100, 0}}));
  y->sourceOffset = 40;
  y->channels = 17;
  EditEvent* event = Event(125, 150, 9);
  EXPECT_EQ(InsertEvent(event, &list, ctx), 0);
  EXPECT_EQ(Shape(&list), (std::vector<Span>{{100, 125, 5}, {125, 150, 9}, {150, 200, 5}}));
  // y keeps the part before the insertion and a new event takes the part behind it. The clip data
  // are copied as they are, so the new event also has sourceOffset 40.
  auto* y2 = AsEvent(event->next);
  EXPECT_EQ(y2->sourceOffset, 40);
  EXPECT_EQ(y2->channels, 17);
  EXPECT_TRUE(ListIsEmpty(&y2->subEvents));
  EXPECT_NE(y2->rubberBand, y->rubberBand);
  // On a line from 20 to 0 over 100 the level is 15 at 25 and 10 at 50, where the second half
  // starts.
  EXPECT_EQ(PointsOf(y->rubberBand), (Points{{0, 20}, {25, 15}}));
  EXPECT_EQ(PointsOf(y2->rubberBand), (Points{{0, 10}, {50, 0}})) << "starts at 0 with the level at T";
}

TEST_F(InsertEventTest, FailedSplitLeavesTheListAsItWas) {
  const Points curve = {{0, 20}, {100, 0}};
  // No event for the second half (the pool's block of two is used up and the
  // next block cannot be had even at half size), or a spare event but no
  // memory for the head of the curve.
  for (bool noEvent : {true, false}) {
    // A workspace of its own lets the test choose the size of the pool; the fixture's is put back
    // at the end of the pass.
    EdlContext* outer = ctx;
    ctx = NewWorkspace();
    // y and event take two of these, so with three there is one left for the second half.
    ctx->eventsPerBlock = noEvent ? 2 : 3;
    ListInit(&list);
    EditEvent* y = Append(&list, 0, 100, 5, MakeBand(curve));
    RubberBand* band = y->rubberBand;
    EditEvent* event = Event(20, 50, 9);
    int32_t attached = AttachedBlockCount();
    int32_t spare = SpareEvents(ctx);
    if (noEvent) {
      FailNextRequests(2);
    } else {
      host.Allocator().FailRequest(host.Allocator().Requests() + 2);  // the resize succeeds, the head fails
    }
    EXPECT_EQ(InsertEvent(event, &list, ctx), -1);
    EXPECT_EQ(Shape(&list), (std::vector<Span>{{0, 100, 5}}));
    EXPECT_EQ(y->rubberBand, band);
    EXPECT_EQ(PointsOf(band), curve);
    EXPECT_EQ(AttachedBlockCount(), attached);
    EXPECT_EQ(SpareEvents(ctx), spare) << "an unused half goes back to the pool";
    EXPECT_TRUE(RunOutOfMemory());
    FreeWorkspace(ctx);
    ctx = outer;
  }
}

// Only clip 0 counts as a gap: black events and ordinary clips are left alone, and an empty list
// is valid input.
TEST_F(InsertEventTest, MergeGaps) {
  const struct {
    std::vector<Span> before;
    std::vector<Span> after;
  } kCases[] = {
      {{{0, 10, 0}, {10, 20, 0}, {20, 30, 0}, {30, 40, 1}, {40, 50, 0}},
       {{0, 30, 0}, {30, 40, 1}, {40, 50, 0}}},
      {{{0, 10, 0}, {10, 20, kBlackClip}, {20, 30, 0}, {30, 40, 0}},
       {{0, 10, 0}, {10, 20, kBlackClip}, {20, 40, 0}}},
      {{{0, 10, 1}, {10, 20, 0}, {20, 30, 0}}, {{0, 10, 1}, {10, 30, 0}}},
      {{{0, 10, 1}, {10, 20, 2}}, {{0, 10, 1}, {10, 20, 2}}},
      {{}, {}},
  };
  for (const auto& c : kCases) {
    ListInit(&list);
    for (const Span& span : c.before) Append(&list, span.start, span.end, span.clip);
    int32_t freeBefore = SpareEvents(ctx);
    MergeGaps(&list, ctx);
    EXPECT_EQ(Shape(&list), c.after);
    // Each gap that is merged away goes back to the pool, so five events becoming three must leave
    // two more spare.
    EXPECT_EQ(SpareEvents(ctx) - freeBefore, static_cast<int32_t>(c.before.size() - c.after.size()));
  }
}

}  // namespace
