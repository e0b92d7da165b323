/*
 * Checks how superimpose tracks are merged into the first list, where a clip on a track of higher
 * index covers those below it. The merge turns each clip's chunks into an opacity curve, and zero
 * levels in that curve trim, split or remove the clip. Parts hidden by a higher track lose their
 * curve and go to ctx->pendingEvents. The tests compare the events and curves that result, first
 * for whole merges and then for the hiding and fitting steps alone. The last ones withhold memory
 * or pool events and expect the clip to stay whole.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/chunks/ChunkStore.h"
#include "module/model/AttachedBlocks.h"
#include "module/model/ChunkTags.h"
#include "module/model/RunStatus.h"
#include "module/video/InsertEvent.h"
#include "module/video/Superimpose.h"
#include "tests/module/video/VideoTestSupport.h"
#include "tests/support/EventPoolAccess.h"

namespace {

// End of the gap that Track lays down first, so a list built there covers 0 to 300 before the
// merge.
constexpr int32_t kTimelineEnd = 300;

/// A clip event as a test sees it, with its opacity curve.
struct Key {
  int32_t start;
  int32_t end;
  Points curve;
  bool operator==(const Key&) const = default;
};

// Lets a failed comparison print events and curves in readable form.
std::ostream& operator<<(std::ostream& out, const Key& key) {
  out << "[" << key.start << ", " << key.end << ")";
  for (const auto& [time, level] : key.curve) out << " (" << time << ", " << level << ")";
  return out;
}

/// The clips of `list` with their curves (an empty curve for none).
std::vector<Key> KeysOf(EventList* list) {
  std::vector<Key> keys;
  // The list is circular and its head is no event, so the walk ends on returning to the head.
  for (ListNode* node = list->next; node != list; node = node->next) {
    EditEvent* event = AsEvent(node);
    // A clipRef of 0 marks a gap, which has no curve worth comparing.
    if (event->clipRef == 0) continue;
    keys.push_back(
        {event->recordStart, event->recordEnd, event->keyBand ? PointsOf(event->keyBand) : Points{}});
  }
  return keys;
}

class SuperimposeTest : public VideoTest {
 protected:
  void SetUp() override {
    VideoTest::SetUp();
    host.SetProject(&store, 30, "test", "test.json");
    trak = store.Add(0, kTagTRAK, 4);
  }
  /// A TREC whose clip has an RBND with `ceiling` and one RPNT per point.
  ChunkRef ClipWithCurve(const Points& points, int16_t ceiling = 10) {
    // The chunks nest as TRAK, TREC, RBND, RPNT. The ceiling belongs to the RBND and applies to
    // all its points; point times count from the start of the clip.
    ChunkRef trec = store.Add(trak, kTagTREC, 0);
    ChunkRef rbnd = store.Add(trec, kTagRBND, 0, PayloadWriter().Int16(ceiling).Take());
    for (const auto& [time, level] : points) {
      store.Add(rbnd, kTagRPNT, 0, PayloadWriter().Int32(time).Int16(level).Take());
    }
    return trec;
  }
  /// Superimpose list k: a gap over the timeline with `clips` laid over it.
  EventList* Track(int k, const std::vector<Span>& clips) {
    EventList* list = &ctx->superimpose[k];
    ListInit(list);
    // The gap goes in first, since the clips are inserted over it and cut it: a clip at 100-150
    // leaves gaps at 0-100 and 150-300.
    Append(list, 0, kTimelineEnd);
    for (const Span& clip : clips)
      EXPECT_EQ(InsertEvent(Event(clip.start, clip.end, clip.clip), list, ctx), 0);
    return list;
  }
  /// Leaves `keep` events in the pool and lets it grow no more; curves still get memory.
  void StarvePool(int32_t keep) { StarveEventPool(ctx, keep, &spare); }

  ChunkStore store;
  ChunkRef trak = 0;
  // Linked to itself, which is the empty state of a list.
  EventList spare{&spare, &spare};
};

// Visible stretches keep their curve, rebased to the new start: in the first case the levels are
// above zero only between 10 and 40, so 100-150 becomes 110-140 and (20, 8) becomes (10, 8). A
// curve must run from 0 to the clip's length. One that does not, or is zero throughout, removes
// the event and leaves a hole in the list, whereas a missing curve or a single point leaves a gap
// event.
TEST_F(SuperimposeTest, MergeSuperimposeTracks) {
  const Points kNoCurve = {};
  const struct {
    const char* what;
    Points curve;  // empty: the clip has no RBND
    int32_t clipEnd;
    int16_t ceiling;
    std::vector<Span> shape;  // T stands for the clip
    std::vector<Key> keys;
  } kCases[] = {
      {"invisible ends trimmed",
       {{0, 0}, {10, 0}, {20, 8}, {30, 8}, {40, 0}, {50, 0}},
       150,
       10,
       {{0, 100, 0}, {110, 140, 1}, {150, 300, 0}},
       {{110, 140, {{0, 0}, {10, 8}, {20, 8}, {30, 0}}}}},
      {"split where it is invisible inside",
       {{0, 10}, {10, 0}, {20, 10}},
       120,
       10,
       {{0, 100, 0}, {100, 110, 1}, {110, 120, 1}, {120, 300, 0}},
       {{100, 110, {{0, 10}, {10, 0}}}, {110, 120, {{0, 0}, {10, 10}}}}},
      {"the rest after a split is trimmed again",
       {{0, 0}, {10, 8}, {20, 0}, {30, 0}, {40, 8}, {50, 0}},
       150,
       10,
       {{0, 100, 0}, {100, 120, 1}, {130, 150, 1}, {150, 300, 0}},
       {{100, 120, {{0, 0}, {10, 8}, {20, 0}}}, {130, 150, {{0, 0}, {10, 8}, {20, 0}}}}},
      {"levels above the ceiling",
       {{0, 10}, {25, 3}, {50, 7}},
       150,
       5,
       {{0, 100, 0}, {100, 150, 1}, {150, 300, 0}},
       {{100, 150, {{0, 5}, {25, 3}, {50, 5}}}}},
      {"all zero: dropped", {{0, 0}, {25, 0}, {50, 0}}, 150, 10, {{0, 100, 0}, {150, 300, 0}}, {}},
      {"ends before the clip: dropped", {{0, 10}, {40, 10}}, 150, 10, {{0, 100, 0}, {150, 300, 0}}, {}},
      {"ends after the clip: dropped", {{0, 10}, {60, 10}}, 150, 10, {{0, 100, 0}, {150, 300, 0}}, {}},
      {"starts late: dropped", {{5, 10}, {50, 10}}, 150, 10, {{0, 100, 0}, {150, 300, 0}}, {}},
      {"one point: a gap", {{0, 10}}, 150, 10, {{0, 100, 0}, {100, 150, 0}, {150, 300, 0}}, {}},
      {"no RBND: a gap", kNoCurve, 150, 10, {{0, 100, 0}, {100, 150, 0}, {150, 300, 0}}, {}},
  };
  for (const auto& c : kCases) {
    // An empty curve means a TREC without an RBND, not an RBND without points.
    ChunkRef trec = c.curve.empty() ? store.Add(trak, kTagTREC, 0) : ClipWithCurve(c.curve, c.ceiling);
    EventList* list = Track(0, {{100, c.clipEnd, trec}});
    // Taken per case and compared as a difference, so blocks left from earlier cases do not count.
    int32_t attached = AttachedBlockCount();
    MergeSuperimposeTracks(ctx->superimpose, 1, ctx);
    std::vector<Span> shape = c.shape;
    // The clip's reference exists only at run time, so the table writes 1 for it and 0 for a gap.
    for (Span& span : shape) span.clip = span.clip == 1 ? trec : 0;
    EXPECT_EQ(Shape(list), shape) << c.what;
    EXPECT_EQ(KeysOf(list), c.keys) << c.what;
    EXPECT_EQ(AttachedBlockCount() - attached, static_cast<int32_t>(c.keys.size()))
        << c.what << ": curves owned";
  }
  EXPECT_FALSE(RunOutOfMemory());
}

// Clip a loses 100-150 to b on the higher track, so its curve is cut at 100 - 50 = 50. The hidden
// part is kept as an event of its own, without a curve.
TEST_F(SuperimposeTest, HigherTrackWinsAndHiddenPartIsSetAside) {
  ChunkRef a = ClipWithCurve({{0, 10}, {100, 10}});
  ChunkRef b = ClipWithCurve({{0, 6}, {100, 6}});
  Track(0, {{50, 150, a}});
  Track(1, {{100, 200, b}});
  MergeSuperimposeTracks(ctx->superimpose, 2, ctx);
  EXPECT_EQ(Shape(&ctx->superimpose[0]),
            (std::vector<Span>{{0, 50, 0}, {50, 100, a}, {100, 200, b}, {200, 300, 0}}));
  EXPECT_EQ(KeysOf(&ctx->superimpose[0]),
            (std::vector<Key>{{50, 100, {{0, 10}, {50, 10}}}, {100, 200, {{0, 6}, {100, 6}}}}));
  EXPECT_TRUE(ListIsEmpty(&ctx->superimpose[1]));
  EXPECT_EQ(Shape(&ctx->pendingEvents), (std::vector<Span>{{100, 150, a}}));
  EXPECT_EQ(AsEvent(ctx->pendingEvents.next)->keyBand, nullptr);
}

TEST_F(SuperimposeTest, ThreeTracksHideInOrderFromTheTop) {
  ChunkRef a = ClipWithCurve({{0, 10}, {300, 10}});
  ChunkRef b = ClipWithCurve({{0, 7}, {100, 7}});
  ChunkRef c = ClipWithCurve({{0, 4}, {100, 4}});
  Track(0, {{0, 300, a}});
  Track(1, {{100, 200, b}});
  Track(2, {{150, 250, c}});
  MergeSuperimposeTracks(ctx->superimpose, 3, ctx);
  // Track 2 splits A and cuts B back; track 1, now 100-150, then cuts A back.
  EXPECT_EQ(Shape(&ctx->superimpose[0]),
            (std::vector<Span>{{0, 100, a}, {100, 150, b}, {150, 250, c}, {250, 300, a}}));
  EXPECT_EQ(KeysOf(&ctx->superimpose[0]), (std::vector<Key>{{0, 100, {{0, 10}, {100, 10}}},
                                                            {100, 150, {{0, 7}, {50, 7}}},
                                                            {150, 250, {{0, 4}, {100, 4}}},
                                                            {250, 300, {{0, 10}, {50, 10}}}}));
  // Parts are put at the front, so this reads backwards in time: track 2 first hid 150-200 of b,
  // then 150-250 of a, and track 1 last hid 100-150 of a.
  EXPECT_EQ(Shape(&ctx->pendingEvents), (std::vector<Span>{{100, 150, a}, {150, 250, a}, {150, 200, b}}));
  for (ListNode* node = ctx->pendingEvents.next; node != &ctx->pendingEvents; node = node->next) {
    EXPECT_EQ(AsEvent(node)->keyBand, nullptr);
  }
  EXPECT_TRUE(ListIsEmpty(&ctx->superimpose[1]));
  EXPECT_TRUE(ListIsEmpty(&ctx->superimpose[2]));
}

TEST_F(SuperimposeTest, HideUnderTrackSetsAsideCoveredAndHiddenParts) {
  EventList upper{&upper, &upper};
  EventList lower{&lower, &lower};
  Append(&upper, 0, 50);
  Append(&upper, 50, 200, 9);
  Append(&upper, 200, 300);
  // Three kinds of overlap with the upper clip at 50-200: the first clip loses its end, the next
  // lies wholly under it, and the last loses its start. The list must be built in time order,
  // hence l3 before l2.
  EditEvent* l1 = Append(&lower, 0, 60, 1);
  Append(&lower, 60, 80);
  EditEvent* l3 = Append(&lower, 80, 100, 3);
  EditEvent* l2 = Append(&lower, 100, 300, 2);
  l1->keyBand = MakeBand({{0, 10}, {60, 10}});
  l3->keyBand = MakeBand({{0, 10}, {20, 10}});
  l2->keyBand = MakeBand({{0, 8}, {200, 8}});
  EXPECT_TRUE(HideUnderTrack(&upper, &lower, ctx));
  // One gap of 50-200 replaces all that was covered, including the old gap at 60-80. The last clip
  // now starts 100 later, so its curve runs to 200 - 100 = 100.
  EXPECT_EQ(Shape(&lower), (std::vector<Span>{{0, 50, 1}, {50, 200, 0}, {200, 300, 2}}));
  EXPECT_EQ(KeysOf(&lower), (std::vector<Key>{{0, 50, {{0, 10}, {50, 10}}}, {200, 300, {{0, 8}, {100, 8}}}}));
  // The covered clip first, then the hidden copies in the order they were made, each to the front.
  EXPECT_EQ(Shape(&ctx->pendingEvents), (std::vector<Span>{{100, 200, 2}, {50, 60, 1}, {80, 100, 3}}));
  EXPECT_EQ(KeysOf(&ctx->pendingEvents), (std::vector<Key>{{100, 200, {}}, {50, 60, {}}, {80, 100, {}}}));
  // The two left are the curves of the clips still visible in `lower`.
  EXPECT_EQ(AttachedBlockCount(), 2) << "the covered clip's curve is freed";
  EXPECT_EQ(Shape(&upper), (std::vector<Span>{{0, 50, 0}, {50, 200, 9}, {200, 300, 0}}));
}

TEST_F(SuperimposeTest, WithoutMemoryForACurveTheClipStaysAsItWas) {
  ChunkRef trec = ClipWithCurve({{0, 10}, {50, 10}});
  EventList* list = Track(0, {{100, 150, trec}});
  // Every request from the next one on fails, so the merge cannot get a block for the curve.
  host.Allocator().FailFrom(host.Allocator().Requests() + 1);
  MergeSuperimposeTracks(ctx->superimpose, 1, ctx);
  EXPECT_TRUE(RunOutOfMemory());
  EXPECT_EQ(Shape(list), (std::vector<Span>{{0, 100, 0}, {100, 150, trec}, {150, 300, 0}}));
  // The clip keeps its reference and has no curve. It must not turn into a gap, as a clip without
  // an RBND does.
  EXPECT_EQ(KeysOf(list), (std::vector<Key>{{100, 150, {}}}));
}

TEST_F(SuperimposeTest, FitKeyBandWithoutAnEventForTheSplitKeepsTheWholeCurve) {
  EventList list{&list, &list};
  EditEvent* event = Append(&list, 100, 150, 1);
  // The zero at 25 lies inside the clip, so fitting needs a second event for the part from 125 on.
  RubberBand* band = MakeBand({{0, 10}, {25, 0}, {50, 10}});
  StarvePool(0);
  EXPECT_FALSE(FitKeyBand(event, band, &list, ctx));
  EXPECT_TRUE(RunOutOfMemory());
  EXPECT_EQ(KeysOf(&list), (std::vector<Key>{{100, 150, {{0, 10}, {25, 0}, {50, 10}}}}));
  // The event owns the band even though the fit failed, so the caller must not free it.
  EXPECT_EQ(event->keyBand, band);
}

// Hiding the middle of a clip takes three events: a gap for 120-150, a copy of the hidden part,
// and the clip's second half at 150-200. With only two to be had, the clip, its curve and the
// pending list must look untouched.
TEST_F(SuperimposeTest, HideUnderTrackWithoutAnEventForTheSecondHalfChangesNothing) {
  EventList upper{&upper, &upper};
  EventList lower{&lower, &lower};
  Append(&upper, 120, 150, 9);
  Append(&lower, 0, 100);
  EditEvent* clip = Append(&lower, 100, 200, 1);
  Append(&lower, 200, 300);
  clip->keyBand = MakeBand({{0, 10}, {100, 10}});
  StarvePool(2);  // the cover and the hidden copy, but no second half
  EXPECT_FALSE(HideUnderTrack(&upper, &lower, ctx));
  EXPECT_TRUE(RunOutOfMemory());
  EXPECT_EQ(Shape(&lower), (std::vector<Span>{{0, 100, 0}, {100, 200, 1}, {200, 300, 0}}));
  EXPECT_EQ(PointsOf(clip->keyBand), (Points{{0, 10}, {100, 10}}));
  EXPECT_TRUE(ListIsEmpty(&ctx->pendingEvents));
}

}  // namespace
