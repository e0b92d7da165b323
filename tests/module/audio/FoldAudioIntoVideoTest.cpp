/*
 * Checks that a clip on an audio list is folded into the video clip that shows the same material
 * over the same time. The video clip then takes over the audio channels and the curve, and the
 * audio clip leaves its list. Each case builds a fresh bench and video list, folds, and reads both
 * sides back as text. Channels are a bit set with 16 for video, so folding channels 3 into 16
 * gives 19.
 */
#include <gtest/gtest.h>

#include "module/audio/FoldAudioIntoVideo.h"
#include "tests/module/audio/AudioBench.h"

namespace {

constexpr ChunkRef kFile = 7;

/// A video list: gap [0,100), a clip [100,250) from kFile at offset 40, gap [250,400).
struct VideoTrack {
  // The events link back to this head by address, so a VideoTrack must stay where it was built.
  EventList list;
  EditEvent* clip;
  explicit VideoTrack(AudioBench& bench) {
    ListInit(&list);
    bench.Event(0, 100, 16, &list, 0);
    clip = bench.Event(100, 250, 16, &list, 50);
    clip->sourceFile = kFile;
    clip->sourceOffset = 40;
    bench.Event(250, 400, 16, &list, 0);
  }
};

/// Appends to `audio` a clip [start, end) from kFile at `offset` whose curve is `points`.
EditEvent* AudioClip(AudioBench& bench, EventList* audio, int32_t start, int32_t end, int32_t offset,
                     int16_t channels, const std::vector<Pt>& points) {
  EditEvent* clip = bench.ClipEvent(start, end, channels, audio, points);
  clip->sourceFile = kFile;
  clip->sourceOffset = offset;
  return clip;
}

}  // namespace

TEST(FoldAudioIntoVideo, FoldsOnlyTheSameMaterialAtTheSamePlace) {
  const struct {
    const char* name;
    int32_t start, end, offset;
    int16_t videoChannels;
    const char* audioLeft;
  } kCases[] = {
      {"same material", 100, 250, 40, 19, ""},
      {"shifted one frame", 100, 250, 41, 16, "[100,250) ch3 -"},
      {"over a video gap", 0, 100, 40, 16, "[0,100) ch3 -"},
      {"shorter", 100, 249, 40, 16, "[100,249) ch3 -"},
  };
  for (const auto& c : kCases) {
    AudioBench bench;
    VideoTrack video(bench);
    EventList audio;
    ListInit(&audio);
    AudioClip(bench, &audio, c.start, c.end, c.offset, 3, {{0, 10}, {150, 10}});
    FoldAudioIntoVideo(&audio, &video.list, bench.ctx);
    EXPECT_EQ(video.clip->channels, c.videoChannels) << c.name;
    // A clip that stays behind prints "-" for its curve although it was built with points, because
    // the curve is read only when the clip is folded.
    EXPECT_EQ(Describe(&audio), c.audioLeft) << c.name;
    EXPECT_EQ(Points(video.clip->rubberBand), c.videoChannels == 19 ? "(0,10)(150,10)" : "-") << c.name;
  }
}

TEST(FoldAudioIntoVideo, FirstFoldedTrackGivesTheCurve) {
  // Channels are joined as bits, not added: 16|1|2 is 19, and so is 16|3|3.
  const struct { int16_t first, second, joined; } kCases[] = {{1, 2, 19}, {3, 3, 19}};
  for (const auto& c : kCases) {
    AudioBench bench;
    VideoTrack video(bench);
    EventList first, second;
    ListInit(&first);
    ListInit(&second);
    // A gap has no material to fold, so this event must be all that remains on the first list.
    bench.Event(0, 100, c.first, &first, 0);
    AudioClip(bench, &first, 100, 250, 40, c.first, {{0, 12}, {150, 12}});
    AudioClip(bench, &second, 100, 250, 40, c.second, {{0, 5}, {150, 5}});
    FoldAudioIntoVideo(&first, &video.list, bench.ctx);
    FoldAudioIntoVideo(&second, &video.list, bench.ctx);
    EXPECT_EQ(video.clip->channels, c.joined);
    EXPECT_EQ(Points(video.clip->rubberBand), "(0,12)(150,12)");
    EXPECT_EQ(Describe(&first), "[0,100) ch" + std::to_string(c.first) + " - gap");
    EXPECT_EQ(Describe(&second), "");
    EXPECT_EQ(AttachedBlockCount(), 1) << "the second clip's curve is never read";
  }
}
