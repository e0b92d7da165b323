/*
 * Checks how two tracks on the same channels become one list. Where events overlap, a fade out
 * against a fade in turns into a crossfade, and an overlap without fades cuts the first track's
 * event there and makes the second's part a sub-event of it. The first tests cover the fade checks
 * and MakeCrossfade alone; the later ones run the whole merge, which leaves its result in the
 * first list and empties the second.
 */
#include <gtest/gtest.h>

#include "module/audio/SameChannelTracks.h"
#include "module/model/RunStatus.h"
#include "tests/module/audio/AudioBench.h"

namespace {

/// Two track lists P and Q on channels 3.
struct TwoTracks {
  AudioBench bench;
  EventList p, q;
  // Both heads need linking before an event is appended, as the bench puts events straight onto
  // these lists.
  TwoTracks() {
    ListInit(&p);
    ListInit(&q);
  }
  void Merge() {
    MergeSameChannelTracks(&p, &q, bench.ctx);
    EXPECT_EQ(Describe(&q), "");
  }
};

}  // namespace

TEST(FadesOutAfter, ComparesTheLastLevelWithTheLevelAtTheTime) {
  AudioBench bench;
  EditEvent* event = bench.Curved(100, 200, 3, nullptr, {{0, 10}, {60, 10}, {100, 0}});
  // 170 is 70 into the event: 10 * 30 / 40 = 7.5, rounded to 8, and the last level 0 is lower. The
  // check writes that point into the curve, so asking changes the event.
  EXPECT_TRUE(FadesOutAfter(event, 170));
  EXPECT_EQ(Points(event->rubberBand), "(0,10)(60,10)(70,8)(100,0)");
  EXPECT_FALSE(FadesOutAfter(event, 200));
  EXPECT_FALSE(FadesOutAfter(bench.Event(0, 10, 3), 5));
}

TEST(FadesInUntil, ComparesTheLevelAtTheTimeWithTheFirstLevel) {
  AudioBench bench;
  EditEvent* event = bench.Curved(100, 200, 3, nullptr, {{0, 0}, {30, 10}, {100, 10}});
  // Ten frames in, the level is 10 * 10 / 30, rounded to 3 and above the first level 0.
  EXPECT_TRUE(FadesInUntil(event, 110));
  EXPECT_EQ(Points(event->rubberBand), "(0,0)(10,3)(30,10)(100,10)");
  EXPECT_FALSE(FadesInUntil(event, 100));
  EXPECT_FALSE(FadesInUntil(bench.Event(0, 10, 3), 5));
}

TEST(MakeCrossfade, DissolvesOverTheOverlap) {
  AudioBench bench;
  EditEvent* out = bench.Curved(0, 100, 3, nullptr, {{0, 10}, {60, 10}, {100, 0}});
  EditEvent* in = bench.Curved(70, 90, 3, nullptr, {{0, 0}, {20, 10}});
  in->sourceOffset = 33;
  in->transition = NewDissolve(70, 80, nullptr);  // dropped, left for the teardown
  MakeCrossfade(out, in, bench.ctx);
  // The outgoing event is cut where the dissolve starts, yet the dissolve still shows [0,100), so
  // it refers to a separate event with the old times.
  EXPECT_EQ(Describe(out), "[0,70) ch3 (0,10)(60,10)(70,8)");
  EXPECT_EQ(Describe(in), "[70,90) ch3 (0,0)(20,10) DISS[70,90)<-[0,100)");
  EXPECT_EQ(in->transition->effectSourceOffset, 33);
  EXPECT_EQ(in->transition->effectClip, 0);
  // Two curves, the dropped dissolve and the new one.
  EXPECT_EQ(AttachedBlockCount(), 4);

  MakeCrossfade(bench.Event(0, 50, 3), in, bench.ctx);  // ends before `in` starts
  EXPECT_EQ(Describe(in), "[70,90) ch3 (0,0)(20,10) DISS[70,90)<-[0,100)");
}

TEST(MergeSameChannelTracks, FadingOverlapBecomesCrossfade) {
  TwoTracks t;
  t.bench.Curved(0, 100, 3, &t.p, {{0, 10}, {60, 10}, {100, 0}});
  t.bench.Curved(70, 200, 3, &t.q, {{0, 0}, {30, 10}, {130, 10}});
  t.Merge();
  EXPECT_EQ(Describe(&t.p),
            "[0,70) ch3 (0,10)(60,10)(70,8) | [70,200) ch3 (0,0)(30,10)(130,10) DISS[70,100)<-[0,100)");
}

TEST(MergeSameChannelTracks, FlatOverlapBecomesSubEvent) {
  TwoTracks t;
  t.bench.Curved(0, 100, 3, &t.p, {{0, 10}, {100, 10}});
  t.bench.Curved(70, 200, 3, &t.q, {{0, 10}, {130, 10}});
  t.Merge();
  EXPECT_EQ(
      Describe(&t.p),
      "[0,70) ch3 (0,10)(70,10) | [70,100) ch3 (0,10)(30,10) {[70,100)} | [100,200) ch3 (0,10)(100,10)");
  EditEvent* carrier = AsEvent(t.p.next->next);
  EXPECT_EQ(AsEvent(carrier->subEvents.next)->rubberBand, nullptr);
  // One curve for each of the three listed events; the sub-event's was released.
  EXPECT_EQ(AttachedBlockCount(), 3);
}

TEST(MergeSameChannelTracks, WholeEventCrossfadeUpTo255Frames) {
  const struct {
    int32_t length;
    const char* expected;
  } kCases[] = {
      {300, "[0,300) ch3 (0,10)(200,10)(300,0) {[0,300)}"},
      {255, "[0,255) ch3 (0,0)(55,10)(255,10) DISS[0,255)<-[0,255)"},
  };
  for (const auto& c : kCases) {
    TwoTracks t;
    EditEvent* fadingOut = t.bench.Curved(0, c.length, 3, &t.p, {{0, 10}, {200, 10}, {c.length, 0}});
    t.bench.Curved(0, c.length, 3, &t.q, {{0, 0}, {c.length - 200, 10}, {c.length, 10}});
    t.Merge();
    EXPECT_EQ(Describe(&t.p), c.expected);
    if (c.length == 255) {
      // Nothing of the event stays on the list, so the dissolve takes the event itself and not a
      // copy, and its curve is dropped.
      EXPECT_EQ(AsEvent(t.p.next)->transition->outgoing, fadingOut);
      EXPECT_EQ(fadingOut->rubberBand, nullptr);
    }
  }
}

TEST(MergeSameChannelTracks, WholeEventCrossfadeFromTheSecondTrack) {
  TwoTracks t;
  EditEvent* fadingIn = t.bench.Curved(0, 100, 3, &t.p, {{0, 0}, {50, 10}, {100, 10}});
  t.bench.Curved(0, 100, 3, &t.q, {{0, 10}, {50, 10}, {100, 0}});
  t.Merge();
  EXPECT_EQ(Describe(&t.p), "[0,100) ch3 (0,0)(50,10)(100,10) DISS[0,100)<-[0,100)");
  EXPECT_EQ(AsEvent(t.p.next), fadingIn);
}

TEST(MergeSameChannelTracks, SecondTrackReachingPastBothEnds) {
  TwoTracks t;
  t.bench.Curved(100, 200, 3, &t.p, {{0, 10}, {100, 10}});
  t.bench.Curved(50, 300, 3, &t.q, {{0, 4}, {250, 14}});
  t.Merge();
  // The second curve rises by 1 in 25 frames: 4 + 50 / 25 = 6 at 100 and 4 + 150 / 25 = 10 at 200.
  EXPECT_EQ(
      Describe(&t.p),
      "[50,100) ch3 (0,4)(50,6) | [100,200) ch3 (0,10)(100,10) {[100,200)} | [200,300) ch3 (0,10)(100,14)");
}

TEST(MergeSameChannelTracks, FirstTrackRunningOutFirst) {
  TwoTracks t;
  t.bench.Curved(0, 50, 3, &t.p, {{0, 10}, {50, 10}});
  t.bench.Curved(120, 160, 3, &t.p, {{0, 10}, {40, 10}});
  t.bench.Curved(100, 150, 3, &t.q, {{0, 10}, {50, 10}});
  t.bench.Curved(200, 250, 3, &t.q, {{0, 10}, {50, 10}});
  t.Merge();
  EXPECT_EQ(
      Describe(&t.p),
      "[0,50) ch3 (0,10)(50,10) | [100,120) ch3 (0,10)(20,10) | [120,150) ch3 (0,10)(30,10) {[120,150)} | "
      "[150,160) ch3 (0,10)(10,10) | [200,250) ch3 (0,10)(50,10)");
}

TEST(MergeSameChannelTracks, NoMemoryLeavesBothTracksAsTheyWere) {
  TwoTracks t;
  t.bench.Curved(0, 100, 3, &t.p, {{0, 10}, {60, 10}, {100, 0}});
  t.bench.Curved(70, 200, 3, &t.q, {{0, 0}, {30, 10}, {130, 10}});
  t.bench.host.Allocator().FailFrom(t.bench.host.Allocator().Requests() + 1);
  // Called directly, as Merge() expects the second track to end up empty.
  MergeSameChannelTracks(&t.p, &t.q, t.bench.ctx);
  EXPECT_TRUE(RunOutOfMemory());
  EXPECT_EQ(Describe(&t.p), "[0,100) ch3 (0,10)(60,10)(100,0)");
  EXPECT_EQ(Describe(&t.q), "[70,200) ch3 (0,0)(30,10)(130,10)");
}
