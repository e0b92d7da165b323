/*
 * Checks how an event merges into a list: a listed event that overlaps it and carries all its
 * channels absorbs it as a sub-event, and the uncovered rest is inserted by start time with its
 * part of the curve. Each test builds a list on an AudioBench, merges or inserts, then compares
 * the whole list with one Describe string. Ranges are half-open, and channels are bits: 16 is
 * video, 3 two audio channels, 19 all of them.
 */
#include <gtest/gtest.h>

#include "module/audio/InsertByStart.h"
#include "module/audio/MergeEvent.h"
#include "module/model/RunStatus.h"
#include "tests/module/audio/AudioBench.h"

namespace {

/// An audio event N on channels 3 rising from level 0 to 20 over [100, 200).
EditEvent* RisingAudio(AudioBench& bench, int16_t channels = 3) {
  // Curve times count from the event's start, so the level is 4 at 120 and 10 at 150. The null
  // list leaves placing the event to the merge.
  return bench.Curved(100, 200, channels, nullptr, {{0, 0}, {100, 20}});
}

/// Merges one event into `list`, opened as a merge target for it alone.
void MergeEvent(EditEvent* event, EventList* list, EdlContext* ctx) {
  MergeTarget* target = OpenMergeTarget(list);
  ASSERT_NE(target, nullptr);
  // The target argument selects the overload under test; passing the list again would call this
  // helper without end.
  MergeEvent(event, target, ctx);
  CloseMergeTarget(target);
}

}  // namespace

TEST(MergeEvent, CarrierCoversTheStart) {
  AudioBench bench;
  EventList* list = &bench.ctx->mainList;
  bench.Event(0, 150, 19, list);
  bench.Event(150, 300, 16, list, 0);
  MergeEvent(RisingAudio(bench), list, bench.ctx);
  // The sub-event keeps its full [100,200) though the carrier ends at 150. The rest starts with
  // the gap at 150, so it goes behind it.
  EXPECT_EQ(Describe(list),
            "[0,150) ch19 - {[100,200)} | [150,300) ch16 - gap | [150,200) ch3 (0,10)(50,20)");
  EXPECT_EQ(AsEvent(list->next)->subEvents.next->next, &AsEvent(list->next)->subEvents);
  EXPECT_EQ(AsEvent(AsEvent(list->next)->subEvents.next)->rubberBand, nullptr);
}

TEST(MergeEvent, CoveredEventIsReleasedWithItsCurve) {
  AudioBench bench;
  EventList* list = &bench.ctx->mainList;
  bench.Event(50, 400, 19, list);
  EditEvent* event = RisingAudio(bench);
  MergeEvent(event, list, bench.ctx);
  EXPECT_EQ(Describe(list), "[50,400) ch19 - {[100,200)}");
  // The event is back on the free list, so a caller must not use it after the merge.
  EXPECT_EQ(AsEvent(bench.ctx->freeEvents.next), event);
  EXPECT_EQ(AttachedBlockCount(), 0);
}

TEST(MergeEvent, CarrierInsideSplitsTheEvent) {
  AudioBench bench;
  EventList* list = &bench.ctx->mainList;
  bench.Event(0, 100, 16, list, 0);
  bench.Event(120, 150, 19, list);
  bench.Event(150, 300, 16, list, 0);
  MergeEvent(RisingAudio(bench), list, bench.ctx);
  EXPECT_EQ(Describe(list),
            "[0,100) ch16 - gap | [100,120) ch3 (0,0)(20,4) | [120,150) ch19 - {[100,200)} | "
            "[150,300) ch16 - gap | [150,200) ch3 (0,10)(50,20)");
}

TEST(MergeEvent, InsertedWhereNothingCarriesItsChannels) {
  const struct {
    const char* name;
    int32_t start, end;
    int16_t channels;
  } kCases[] = {
      {"touching ends", 0, 100, 19},
      {"video only", 100, 300, 16},
      {"one channel of two", 100, 300, 17},
  };
  for (const auto& c : kCases) {
    AudioBench bench;
    EventList* list = &bench.ctx->mainList;
    bench.Event(c.start, c.end, c.channels, list);
    MergeEvent(RisingAudio(bench), list, bench.ctx);
    EXPECT_EQ(Describe(list), Span(AsEvent(list->next)) + " ch" + std::to_string(c.channels) +
                                  " - | [100,200) ch3 (0,0)(100,20)")
        << c.name;
  }
}

TEST(MergeEvent, VideoOverVideoBecomesSubEventsOnly) {
  AudioBench bench;
  EventList* list = &bench.ctx->mainList;
  bench.Event(0, 120, 16, list);
  bench.Event(120, 160, 16, list, 0);
  bench.Event(160, 300, 16, list);
  MergeEvent(bench.Event(100, 200, 16), list, bench.ctx);
  // Each sub-event starts where the previous carrier ended but keeps the end at 200; the gap
  // absorbs too.
  EXPECT_EQ(Describe(list),
            "[0,120) ch16 - {[100,200)} | [120,160) ch16 - gap {[120,200)} | [160,300) ch16 - {[160,200)}");
}

TEST(MergeEvent, NoEventForASubEventStopsAtOnce) {
  AudioBench bench;
  EventList* list = &bench.ctx->mainList;
  bench.Event(0, 150, 19, list);
  EditEvent* event = RisingAudio(bench);
  MergeTarget* target = OpenMergeTarget(list);
  // Opened first, the target has its memory; the next thing to fail is the event for the
  // sub-event.
  bench.DrainPool();
  bench.host.Allocator().FailFrom(bench.host.Allocator().Requests() + 1);
  MergeEvent(event, target, bench.ctx);
  CloseMergeTarget(target);
  EXPECT_TRUE(RunOutOfMemory());
  EXPECT_EQ(Describe(list), "[0,150) ch19 -");
}

TEST(InsertByStart, GoesAfterEventsStartingWithIt) {
  AudioBench bench;
  EventList* list = &bench.ctx->mainList;
  bench.Event(0, 10, 3, list);
  bench.Event(10, 20, 3, list);
  bench.Event(30, 40, 3, list);
  StartCursor cursor = StartCursorOn(list);
  InsertByStart(&cursor, bench.Event(10, 15, 1));
  InsertByStart(&cursor, bench.Event(50, 60, 1));
  EXPECT_EQ(Describe(list), "[0,10) ch3 - | [10,20) ch3 - | [10,15) ch1 - | [30,40) ch3 - | [50,60) ch1 -");
}

// The place is the one a search from the first event finds, also on a list
// out of time order and for events that do not come in time order.
TEST(InsertByStart, PlacesAsASearchFromTheFirstEvent) {
  AudioBench bench;
  EventList* list = &bench.ctx->mainList;
  bench.Event(0, 10, 3, list);
  bench.Event(40, 50, 3, list);
  bench.Event(20, 30, 3, list);
  StartCursor cursor = StartCursorOn(list);
  InsertByStart(&cursor, bench.Event(30, 35, 1));
  InsertByStart(&cursor, bench.Event(30, 36, 1));
  InsertByStart(&cursor, bench.Event(5, 8, 1));
  // No event starts after 45, so this one goes last, behind [20,30).
  InsertByStart(&cursor, bench.Event(45, 48, 1));
  EXPECT_EQ(Describe(list),
            "[0,10) ch3 - | [5,8) ch1 - | [30,35) ch1 - | [30,36) ch1 - | [40,50) ch3 - | [20,30) ch3 - | "
            "[45,48) ch1 -");
}

// Merging into a list out of time order finds what a walk from the first
// event finds: every event that absorbs a part, in list order, and the
// place of the rest by its start.
TEST(MergeEvent, ListOutOfTimeOrderIsSearchedAsAWalk) {
  AudioBench bench;
  EventList* list = &bench.ctx->mainList;
  bench.Event(300, 400, 19, list);
  bench.Event(0, 120, 19, list);
  bench.Event(150, 170, 19, list);
  bench.Event(50, 500, 16, list);
  MergeEvent(bench.Event(100, 350, 3), list, bench.ctx);
  // In list order, [300,400) leaves [100,300), [0,120) leaves [120,300), and [150,170) splits that
  // into [120,150) and [170,300). Both pieces go before [300,400), the first event that starts
  // later.
  EXPECT_EQ(Describe(list),
            "[120,150) ch3 - | [170,300) ch3 - | [300,400) ch19 - {[100,350)} | [0,120) ch19 - {[100,300)} | "
            "[150,170) ch19 - {[120,300)} | [50,500) ch16 -");
}
