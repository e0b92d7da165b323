/*
 * Runs BuildAudioEdits on tracks made by hand and compares the lists it leaves, written out as
 * text by Describe, with expected strings. The tests fill ctx->audio through Track, add video
 * events to mainList where needed, and pass a mode and the number of tracks. The mode decides
 * whether audio is merged into the main list, sorted into it, appended to it or left on the first
 * audio list. Each run has its own AudioBench, whose destructor also checks that no block is left.
 * Two larger projects serve both a plain run and runs with one failed allocation each.
 */
#include <gtest/gtest.h>

#include <string>

#include "module/audio/AudioEdits.h"
#include "module/model/RunStatus.h"
#include "module/settings/ExportSettings.h"
#include "tests/module/audio/AudioBench.h"

namespace {

/// Audio track `index` as the reader leaves it: the clips with gaps between
/// them and a gap to the timeline end at 1000.
struct Track {
  AudioBench& bench;
  EventList* list;
  int16_t channels;
  int32_t id;
  // Record time up to which the track is filled. Clips must be added in time order, since a clip
  // starting before this gets no gap and simply overlaps.
  int32_t end = 0;
  Track(AudioBench& b, int index, int16_t mask, int32_t trackId)
      : bench(b), list(&b.ctx->audio[index]), channels(mask), id(trackId) {}

  // Clip reference 0 is what makes the event a gap; it still carries the track's mask and id.
  Track& Gap(int32_t until) {
    bench.Event(end, until, channels, list, 0)->trackId = id;
    end = until;
    return *this;
  }
  // Point times count from the clip's start, not from the timeline. Clip(0, 40) followed by
  // Clip(50, 80) first adds the gap [40,50); a clip starting exactly at the current end adds none.
  Track& Clip(int32_t start, int32_t stop, const std::vector<Pt>& points) {
    if (start > end) Gap(start);
    bench.ClipEvent(start, stop, channels, list, points)->trackId = id;
    end = stop;
    return *this;
  }
  // On a track without clips this leaves one gap [0,1000), which is how the tests make an empty
  // track.
  void Close() { Gap(1000); }
};

/// A flat curve over `length` frames.
std::vector<Pt> Flat(int32_t length) { return {{0, 10}, {length, 10}}; }

}  // namespace

// The gaps must vanish from the audio lists in every mode, including 0, which otherwise keeps its
// result on the first list.
TEST(BuildAudioEdits, TracksWithoutClipsLeaveTheMainList) {
  for (int16_t mode : {kAudioFollowsVideo, kAudioSeparately, kAudioAtEnd, int16_t{0}}) {
    AudioBench bench;
    bench.Event(0, 1000, 16, &bench.ctx->mainList);
    Track(bench, 0, 3, 0).Close();
    Track(bench, 1, 12, 1).Close();
    BuildAudioEdits(bench.ctx->audio, &bench.ctx->mainList, bench.ctx, mode, 2);
    EXPECT_EQ(Describe(&bench.ctx->mainList), "[0,1000) ch16 -") << mode;
    EXPECT_EQ(Describe(&bench.ctx->audio[0]), "") << mode;
    EXPECT_EQ(Describe(&bench.ctx->audio[1]), "") << mode;
  }
}

// Masks 3 and 1 share a channel, yet only equal masks pair up: the overlap from 50 to 80 gives
// neither a crossfade nor a sub-event, just two events side by side.
TEST(BuildAudioEdits, DifferentMasksAreNotPaired) {
  AudioBench bench;
  Track(bench, 0, 3, 0).Clip(0, 40, Flat(40)).Clip(50, 80, Flat(30)).Close();
  Track(bench, 1, 1, 1).Clip(50, 150, Flat(100)).Close();
  BuildAudioEdits(bench.ctx->audio, &bench.ctx->mainList, bench.ctx, kAudioSeparately, 2);
  EXPECT_EQ(Describe(&bench.ctx->mainList),
            "[0,40) ch3 (0,10)(40,10) | [50,150) ch1 (0,10)(100,10) | [50,80) ch3 (0,10)(30,10)");
  EXPECT_TRUE(ListIsEmpty(&bench.ctx->audio[0]));
  EXPECT_TRUE(ListIsEmpty(&bench.ctx->audio[1]));
}

// The tracks lie in the array as 7, 4, 5 but must be handled as 4, 5, 7. Track 7's clip [50,150)
// crosses the end of track 4's clip at 100, so it is used twice: as a sub-event still showing its
// full interval, and as the rest [100,150) with its curve cut to 50 frames.
TEST(BuildAudioEdits, SameMaskTracksOrderedByTrackId) {
  AudioBench bench;
  Track(bench, 0, 3, 7).Clip(50, 150, Flat(100)).Close();
  Track(bench, 1, 3, 4).Clip(0, 100, Flat(100)).Close();
  Track(bench, 2, 3, 5).Clip(0, 100, Flat(100)).Close();
  BuildAudioEdits(bench.ctx->audio, &bench.ctx->mainList, bench.ctx, kAudioSeparately, 3);
  // Track 5 pairs with track 4 (same interval: a sub-event); track 7 is merged
  // into them, its part under track 4's clip a sub-event too.
  EXPECT_EQ(Describe(&bench.ctx->mainList),
            "[0,100) ch3 (0,10)(100,10) {[0,100) [50,150)} | [100,150) ch3 (0,10)(50,10)");
  EditEvent* first = AsEvent(bench.ctx->mainList.next);
  EXPECT_EQ(first->trackId, 4);
  // Sub-events keep the order in which the tracks were merged, so the first is track 5's and the
  // last is track 7's.
  EXPECT_EQ(AsEvent(first->subEvents.next)->trackId, 5);
  EXPECT_EQ(AsEvent(first->subEvents.prev)->trackId, 7);
  EXPECT_EQ(AsEvent(bench.ctx->mainList.prev)->trackId, 7);
}

// Compared unsigned, -1 is the largest id and comes after 2, so track 2 owns the event and track
// -1 the sub-event. The empty tracks have id 0 and would come first by id alone.
TEST(BuildAudioEdits, EmptyTracksSortLastAndIdsCompareUnsigned) {
  AudioBench bench;
  Track(bench, 0, 3, 0).Close();
  Track(bench, 1, 3, -1).Clip(0, 50, Flat(50)).Close();
  Track(bench, 2, 3, 0).Close();
  Track(bench, 3, 3, 2).Clip(0, 50, Flat(50)).Close();
  BuildAudioEdits(bench.ctx->audio, &bench.ctx->mainList, bench.ctx, 0, 4);
  EXPECT_EQ(Describe(&bench.ctx->audio[0]), "[0,50) ch3 (0,10)(50,10) {[0,50)}");
  EditEvent* event = AsEvent(bench.ctx->audio[0].next);
  EXPECT_EQ(event->trackId, 2);
  EXPECT_EQ(AsEvent(event->subEvents.next)->trackId, -1);
  for (int i = 1; i < 4; ++i) EXPECT_TRUE(ListIsEmpty(&bench.ctx->audio[i])) << i;
}

// The clip rises over its first 30 frames and falls over its last 30. The rise becomes a dissolve
// [100,130) from an empty gap. The fall is cut off the clip, which now ends at 190, and becomes a
// gap [190,220) that dissolves from the clip.
TEST(BuildAudioEdits, FadesBecomeDissolvesFromAndToBlack) {
  AudioBench bench;
  bench.Event(500, 600, 16, &bench.ctx->mainList);
  Track(bench, 0, 3, 0).Clip(100, 220, {{0, 0}, {30, 10}, {90, 10}, {120, 0}}).Close();
  BuildAudioEdits(bench.ctx->audio, &bench.ctx->mainList, bench.ctx, kAudioAtEnd, 1);
  EXPECT_EQ(Describe(&bench.ctx->mainList),
            "[500,600) ch16 - | [100,190) ch3 (0,0)(30,10)(90,10) DISS[100,130)<-[0,0)gap | "
            "[190,220) ch3 - gap DISS[190,220)<-[100,190)");
  EditEvent* clip = AsEvent(bench.ctx->mainList.next->next);
  EditEvent* gap = NextEvent(&bench.ctx->mainList, clip);
  EXPECT_EQ(clip->transition->outgoing->channels, 3);
  // The clip stays on the main list, so the gap's transition points to a separate event. That copy
  // shares the curve and transition blocks by pointer, so a change to either block shows in both
  // events.
  EditEvent* copy = gap->transition->outgoing;
  EXPECT_NE(copy, clip);
  EXPECT_EQ(copy->clipRef, clip->clipRef);
  EXPECT_EQ(copy->rubberBand, clip->rubberBand);
  EXPECT_EQ(copy->transition, clip->transition);
}

// The fall begins at frame 0, so cutting it off would leave a clip of no length. The clip is taken
// off the list instead and itself becomes the outgoing event, with the interval [0,0).
TEST(BuildAudioEdits, FadeOutFromTheStartLeavesOnlyTheGap) {
  AudioBench bench;
  Track(bench, 0, 3, 0).Clip(0, 40, {{0, 10}, {40, 0}}).Close();
  BuildAudioEdits(bench.ctx->audio, &bench.ctx->mainList, bench.ctx, kAudioSeparately, 1);
  EXPECT_EQ(Describe(&bench.ctx->mainList), "[0,40) ch3 - gap DISS[0,40)<-[0,0)");
  EditEvent* clip = AsEvent(bench.ctx->mainList.next)->transition->outgoing;
  EXPECT_NE(clip->clipRef, 0);
  EXPECT_EQ(clip->rubberBand, nullptr);
  // The clip's curve is gone, so the one block still attached is the gap's transition.
  EXPECT_EQ(AttachedBlockCount(), 1);
}

// Two tracks with the same clip make the second a sub-event of the first. When the fade-out is cut
// off, the sub-event must stay reachable from the gap, or the second track would drop out of the
// faded part.
TEST(BuildAudioEdits, FadedOutEventHandsItsSubEventsToTheGap) {
  const struct {
    std::vector<Pt> points;
    const char* expected;
  } kCases[] = {
      // A copy of the sub-event goes to the gap; the clip keeps its own.
      {{{0, 10}, {20, 10}, {40, 0}},
       "[0,20) ch3 (0,10)(20,10) {[0,40)} | [20,40) ch3 - gap DISS[20,40)<-[0,20) {[0,40)}"},
      // The clip itself leaves: its sub-event moves to the gap.
      {{{0, 10}, {40, 0}}, "[0,40) ch3 - gap DISS[0,40)<-[0,0) {[0,40)}"},
  };
  for (const auto& c : kCases) {
    AudioBench bench;
    Track(bench, 0, 3, 0).Clip(0, 40, c.points).Close();
    Track(bench, 1, 3, 1).Clip(0, 40, c.points).Close();
    BuildAudioEdits(bench.ctx->audio, &bench.ctx->mainList, bench.ctx, kAudioSeparately, 2);
    EXPECT_EQ(Describe(&bench.ctx->mainList), c.expected);
  }
}

// An audio event goes before the first main event that starts at the same time or later. The clip
// at 500 therefore precedes [500,600), while nothing starts at or after 650, so that clip ends up
// last.
TEST(BuildAudioEdits, SeparatelyGoesInFrontOfMainEventsStartingWithIt) {
  AudioBench bench;
  EventList* main = &bench.ctx->mainList;
  bench.Event(500, 600, 16, main);
  bench.Event(600, 700, 16, main);
  Track(bench, 0, 3, 0).Clip(500, 550, Flat(50)).Clip(650, 680, Flat(30)).Close();
  BuildAudioEdits(bench.ctx->audio, main, bench.ctx, kAudioSeparately, 1);
  EXPECT_EQ(
      Describe(main),
      "[500,550) ch3 (0,10)(50,10) | [500,600) ch16 - | [600,700) ch16 - | [650,680) ch3 (0,10)(30,10)");
}

// Nothing is sorted in this mode: the clip at 0 still follows the video event that starts at 500.
TEST(BuildAudioEdits, AtEndAppendsAfterTheLastMainEvent) {
  AudioBench bench;
  EventList* main = &bench.ctx->mainList;
  bench.Event(500, 600, 16, main);
  Track(bench, 0, 3, 0).Clip(0, 50, Flat(50)).Clip(700, 750, Flat(50)).Close();
  BuildAudioEdits(bench.ctx->audio, main, bench.ctx, kAudioAtEnd, 1);
  EXPECT_EQ(Describe(main), "[500,600) ch16 - | [0,50) ch3 (0,10)(50,10) | [700,750) ch3 (0,10)(50,10)");
}

// Mask 19 is 16 plus 3, so the event [0,100) already holds the audio channels and takes the clip's
// first half as a sub-event. The half after 100 becomes an event of its own, its curve cut to
// (0,10)(50,10). The rise at the clip's start gives no dissolve in this mode.
TEST(BuildAudioEdits, FollowsVideoMergesWithoutFades) {
  AudioBench bench;
  EventList* main = &bench.ctx->mainList;
  bench.Event(0, 100, 19, main);
  bench.Event(100, 300, 16, main);
  Track(bench, 0, 3, 0).Clip(50, 150, {{0, 0}, {10, 10}, {100, 10}}).Close();
  Track(bench, 1, 3, 1).Clip(120, 200, Flat(80)).Close();
  BuildAudioEdits(bench.ctx->audio, main, bench.ctx, kAudioFollowsVideo, 2);
  // The second track's clip is merged over the first's rest, which carries its channels.
  EXPECT_EQ(Describe(main),
            "[0,100) ch19 - {[50,150)} | [100,300) ch16 - | [100,150) ch3 (0,10)(50,10) {[120,200)} | "
            "[150,200) ch3 (0,10)(50,10)");
}

// With mode 0 the fades are still turned into dissolves, but the main list is not touched.
TEST(BuildAudioEdits, OtherChoiceKeepsTheEventsOnTheFirstList) {
  AudioBench bench;
  EventList* main = &bench.ctx->mainList;
  bench.Event(0, 1000, 16, main);
  Track(bench, 0, 3, 0).Clip(100, 200, {{0, 0}, {20, 10}, {100, 10}}).Close();
  BuildAudioEdits(bench.ctx->audio, main, bench.ctx, 0, 1);
  EXPECT_EQ(Describe(main), "[0,1000) ch16 -");
  EXPECT_EQ(Describe(&bench.ctx->audio[0]), "[100,200) ch3 (0,0)(20,10)(100,10) DISS[100,120)<-[0,0)gap");
}

namespace {

/// Three tracks on channels 3: a split at silence, overlaps of the first two
/// tracks, a third track over the first.
void AddMixedTracks(AudioBench& bench) {
  // The first track's second clip is silent from 50 to 60 of its own time, record 200 to 210, so
  // it splits into [150,200) and [210,300). The first clip's fall from 60 to 100 overlaps the
  // second track's rise from 70 to 100, which is what makes a crossfade possible.
  Track(bench, 0, 3, 1)
      .Clip(0, 100, {{0, 10}, {60, 10}, {100, 0}})
      .Clip(150, 300, {{0, 5}, {40, 5}, {50, 0}, {60, 0}, {70, 8}, {150, 8}})
      .Close();
  Track(bench, 1, 3, 2).Clip(70, 200, {{0, 0}, {30, 10}, {130, 10}}).Close();
  Track(bench, 2, 3, 3).Clip(250, 350, Flat(100)).Close();
}

/// The mixed tracks over two video events: a crossfade, a split carrying it, a
/// sub-event, the third track merged, both fades.
void BuildSeparateProject(AudioBench& bench) {
  bench.Event(0, 300, 16, &bench.ctx->mainList);
  bench.Event(300, 600, 16, &bench.ctx->mainList);
  AddMixedTracks(bench);
}

// The first clip is cut at 70, where the second track comes in; its level there, a quarter of the
// way from 10 down to 0, is 7.5 and appears as 8. The second track's clip is cut in turn at 150,
// where the first track resumes, and its rest [150,200) becomes a sub-event of both the clip and
// the gap made from its fade.
constexpr const char* kSeparateResult =
    "[0,70) ch3 (0,10)(60,10)(70,8) | [0,300) ch16 - | [70,150) ch3 (0,0)(30,10)(80,10) "
    "DISS[70,100)<-[0,100) | "
    "[150,190) ch3 (0,5)(40,5) {[150,200)} | [190,200) ch3 - gap DISS[190,200)<-[150,190) {[150,200)} | "
    "[210,300) ch3 (0,0)(10,8)(90,8) DISS[210,220)<-[0,0)gap {[250,350)} | [300,350) ch3 (0,10)(50,10) | "
    "[300,600) ch16 -";

/// The mixed tracks merged one by one into video with a short event that
/// took audio channels 1 and 2.
void BuildFollowsProject(AudioBench& bench) {
  bench.Event(0, 120, 16, &bench.ctx->mainList);
  bench.Event(120, 150, 19, &bench.ctx->mainList);
  bench.Event(150, 600, 16, &bench.ctx->mainList);
  AddMixedTracks(bench);
}

// The second track's clip shrinks as it meets each event in turn: [70,200) under the first clip,
// [100,200) under the ch19 event, [150,200) under the last. The stretch [100,120) has no audio
// event to join and stands alone. The first clip keeps its fall to 0, as fades are left in the
// curves.
constexpr const char* kFollowsResult =
    "[0,120) ch16 - | [0,100) ch3 (0,10)(60,10)(100,0) {[70,200)} | [100,120) ch3 (0,10)(20,10) | "
    "[120,150) ch19 - {[100,200)} | [150,600) ch16 - | [150,200) ch3 (0,5)(40,5)(50,0) {[150,200)} | "
    "[210,300) ch3 (0,0)(10,8)(90,8) {[250,350)} | [300,350) ch3 (0,10)(50,10)";

const struct {
  const char* name;
  void (*build)(AudioBench&);
  int16_t mode;
  const char* result;
} kProjects[] = {
    {"separately", BuildSeparateProject, kAudioSeparately, kSeparateResult},
    {"follows video", BuildFollowsProject, kAudioFollowsVideo, kFollowsResult},
};

}  // namespace

TEST(BuildAudioEdits, MixedTracks) {
  for (const auto& p : kProjects) {
    AudioBench bench;
    p.build(bench);
    BuildAudioEdits(bench.ctx->audio, &bench.ctx->mainList, bench.ctx, p.mode, 3);
    EXPECT_FALSE(RunOutOfMemory()) << p.name;
    EXPECT_EQ(Describe(&bench.ctx->mainList), p.result) << p.name;
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(ListIsEmpty(&bench.ctx->audio[i])) << p.name;
  }
}

// A first run counts the allocation requests of a complete build; then the build is repeated once
// per request with just that request failing. Whichever one fails, the lists must stay well linked
// and every block must be freed.
TEST(BuildAudioEdits, AnyFailedRequestStopsCleanly) {
  for (const auto& p : kProjects) {
    // Events come from one-event blocks, so that the pool's requests fail too.
    auto prepare = [&p](AudioBench& bench) {
      // The project has to be built before the pool is drained, because building takes events from
      // it.
      p.build(bench);
      bench.DrainPool();
      bench.ctx->eventsPerBlock = 1;
    };
    int64_t requests = 0;
    {
      AudioBench bench;
      prepare(bench);
      int64_t before = bench.host.Allocator().Requests();
      BuildAudioEdits(bench.ctx->audio, &bench.ctx->mainList, bench.ctx, p.mode, 3);
      requests = bench.host.Allocator().Requests() - before;
      ASSERT_EQ(Describe(&bench.ctx->mainList), p.result) << p.name;
    }
    int64_t stopped = 0;
    for (int64_t n = 1; n <= requests; ++n) {
      AudioBench bench;
      prepare(bench);
      // Requests are numbered from the start of the bench, so n is added to those that building
      // the project has already used.
      bench.host.Allocator().FailRequest(bench.host.Allocator().Requests() + n);
      BuildAudioEdits(bench.ctx->audio, &bench.ctx->mainList, bench.ctx, p.mode, 3);
      // Describe checks every list's links; the teardown that every block goes once.
      std::string result = Describe(&bench.ctx->mainList);
      // The text is thrown away; the call is made for the link checks inside Describe.
      for (int i = 0; i < 3; ++i) Describe(&bench.ctx->audio[i]);
      // A build may get by without the failed request, but if it does not report running out of
      // memory its result must be complete.
      if (!RunOutOfMemory()) {
        EXPECT_EQ(result, p.result) << p.name << ", request " << n;
      }
      stopped += RunOutOfMemory() ? 1 : 0;
    }
    // Guards against the loop passing without testing anything: more than half of the failures
    // must really have stopped the build.
    EXPECT_GT(stopped, requests / 2) << p.name;
  }
}
