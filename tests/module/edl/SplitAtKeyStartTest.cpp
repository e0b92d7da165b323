/*
 * Checks that an event whose key starts partway through is cut in two at that point: the first
 * half loses the key and the second, put right after it, takes it over. Curve and sub-events are
 * shared out between the halves. Three further tests take away events or memory at different
 * steps: the first two find everything as it was, while the last finds the cut already made.
 */
#include <gtest/gtest.h>

#include <vector>

#include "module/edl/SplitAtKeyStart.h"
#include "module/model/RunStatus.h"
#include "tests/module/edl/EdlTestSupport.h"
#include "tests/support/EventPoolAccess.h"

namespace {

class SplitAtKeyStartTest : public EdlTest {
 protected:
  void SetUp() override {
    EdlTest::SetUp();
    event = Append(Clip("TAPE01", Tc(0, 10, 0, 0), 0, 300));
    event->channels = 19;
    // Falls from 20 to 0 over 300 frames, so at the key start 100 the level is 20 * 200 / 300,
    // rounded to 13.
    event->rubberBand = Band({{0, 20}, {300, 0}});
    key = Clip("TAPE04", Tc(0, 40, 0, 0), 100, 300);
    event->keyEvent = key;
  }
  /// Leaves the pool with `spare` as its only event and no room to grow.
  void EmptyPool(EditEvent* spare = nullptr) {
    // A spare has to be taken from the pool before this runs; handing it back afterwards makes it
    // the next event given out.
    StarveEventPool(ctx, 0, &aside);
    if (spare != nullptr) ReleaseEvent(ctx, spare);
  }
  std::vector<EditEvent*> Events(EventList* list) {
    std::vector<EditEvent*> events;
    for (ListNode* node = list->next; node != list; node = node->next) {
      // Checks the back links too, which a walk forward would not notice.
      EXPECT_EQ(node->next->prev, node);
      events.push_back(AsEvent(node));
    }
    return events;
  }
  std::vector<std::pair<int32_t, int32_t>> Times(EventList* list) {
    std::vector<std::pair<int32_t, int32_t>> times;
    for (EditEvent* e : Events(list)) times.emplace_back(e->recordStart, e->recordEnd);
    return times;
  }
  std::vector<std::pair<int32_t, int16_t>> Points(RubberBand* band) {
    std::vector<std::pair<int32_t, int16_t>> points;
    for (int32_t i = 0; i < band->count; ++i) {
      auto time = static_cast<int32_t>(BandPoint(band, i)->time);
      auto level = static_cast<int16_t>(BandPoint(band, i)->level);
      points.emplace_back(time, level);
    }
    return points;
  }

  EditEvent* event = nullptr;
  EventList aside{&aside, &aside};  // events taken out of the pool
  EditEvent* key = nullptr;
};

TEST_F(SplitAtKeyStartTest, SplitsCurveAndSubEvents) {
  EditEvent* before = AddSubEvent(event, Clip("SUB1", -1, 0, 100));
  EditEvent* across = AddSubEvent(event, Clip("SUB2", -1, 50, 200));
  EditEvent* after = AddSubEvent(event, Clip("SUB3", -1, 150, 300));
  EditEvent* atStart = AddSubEvent(event, Clip("SUB4", -1, 100, 150));

  ASSERT_TRUE(SplitAtKeyStart(event, ctx));
  std::vector<EditEvent*> events = Events(&ctx->mainList);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0], event);
  EditEvent* split = events[1];
  EXPECT_EQ(Times(&ctx->mainList), (std::vector<std::pair<int32_t, int32_t>>{{0, 100}, {100, 300}}));
  EXPECT_EQ(event->keyEvent, nullptr);
  EXPECT_EQ(split->keyEvent, key);
  EXPECT_EQ(split->clipRef, event->clipRef);
  // The offset is record time less source time, so it holds unchanged for a later start.
  EXPECT_EQ(split->sourceOffset, event->sourceOffset);
  EXPECT_EQ(Points(event->rubberBand), (std::vector<std::pair<int32_t, int16_t>>{{0, 20}, {100, 13}}));
  // Times are counted from the new start, so 300 becomes 200.
  EXPECT_EQ(Points(split->rubberBand), (std::vector<std::pair<int32_t, int16_t>>{{0, 13}, {200, 0}}));

  // A sub-event ending at 100 stays, one starting at 100 moves, and the one across it stays while
  // a copy goes to the second half.
  EXPECT_EQ(Events(&event->subEvents), (std::vector<EditEvent*>{before, across}));
  std::vector<EditEvent*> moved = Events(&split->subEvents);
  ASSERT_EQ(moved.size(), 3u);
  EXPECT_NE(moved[0], across);  // a copy, times unchanged
  EXPECT_STREQ(moved[0]->reelName, "SUB2");
  EXPECT_EQ(Times(&split->subEvents),
            (std::vector<std::pair<int32_t, int32_t>>{{50, 200}, {150, 300}, {100, 150}}));
  EXPECT_EQ(moved[1], after);
  EXPECT_EQ(moved[2], atStart);
  // The copy needs a ring of its own; copied links would lead into the original's.
  EXPECT_TRUE(ListIsEmpty(&moved[0]->subEvents));
  EXPECT_FALSE(RunOutOfMemory());
}

TEST_F(SplitAtKeyStartTest, WithoutAnEventNothingChanges) {
  RubberBand* band = event->rubberBand;
  EmptyPool();
  EXPECT_FALSE(SplitAtKeyStart(event, ctx));
  EXPECT_TRUE(RunOutOfMemory());
  EXPECT_EQ(Times(&ctx->mainList), (std::vector<std::pair<int32_t, int32_t>>{{0, 300}}));
  EXPECT_EQ(event->keyEvent, key);
  // Same pointer: the curve has not even been replaced.
  EXPECT_EQ(event->rubberBand, band);
}

TEST_F(SplitAtKeyStartTest, WithoutMemoryForTheCurveNothingChanges) {
  host.Allocator().FailFrom(host.Allocator().Requests() + 1);
  EXPECT_FALSE(SplitAtKeyStart(event, ctx));
  // Zero turns the failures off again.
  host.Allocator().FailFrom(0);
  EXPECT_TRUE(RunOutOfMemory());
  EXPECT_EQ(Times(&ctx->mainList), (std::vector<std::pair<int32_t, int32_t>>{{0, 300}}));
  EXPECT_EQ(event->keyEvent, key);
  EXPECT_EQ(Points(event->rubberBand), (std::vector<std::pair<int32_t, int16_t>>{{0, 20}, {300, 0}}));
}

TEST_F(SplitAtKeyStartTest, WithoutAnEventForASubEventCopy) {
  AddSubEvent(event, Clip("SUB2", -1, 50, 200));
  // The split's own event comes from the free list; the copy finds none.
  EmptyPool(NewEvent(ctx));
  EXPECT_FALSE(SplitAtKeyStart(event, ctx));
  EXPECT_TRUE(RunOutOfMemory());
  // False does not mean unchanged here: the cut stays in place when a sub-event copy fails.
  EXPECT_EQ(Times(&ctx->mainList), (std::vector<std::pair<int32_t, int32_t>>{{0, 100}, {100, 300}}));
}

}  // namespace
