/*
 * Sorts the clips of the audio tracks onto four channel tracks. Each clip is placed, with its
 * record span and the transition before it, on every channel its track names; CmxTrack takes the
 * placements in the order of the tracks, and AppendAudioTracks turns the result back into
 * editorial tracks. A timeline whose tracks name no channels keeps its audio tracks as they are.
 */
#include "app/convert/TracksByChannel.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "app/import/Cmx3600Tracks.h"

namespace {

constexpr int kChannels = 4;

// Takes the value as frames without looking at its rate, so the times must already count at the
// timeline's rate.
int64_t FramesOf(const EditorialTime& time) { return std::llround(time.value); }

/// Lays the clips of `track` on the channel tracks its channels name, each
/// with the transition into it.
void Spread(const EditorialTrack& track, CmxTrack (&channels)[kChannels], Warnings* warnings) {
  std::optional<EditorialTransition> pending;
  int64_t cursor = 0;
  for (const EditorialItem& item : track.items) {
    if (item.kind == EditorialItemKind::kTransition) {
      pending = item.Transition();
      continue;
    }
    int64_t start = item.recordStart ? FramesOf(*item.recordStart) : cursor;
    cursor = start + FramesOf(item.duration);
    if (item.kind == EditorialItemKind::kClip) {
      CmxPlacement placement;
      placement.recordIn = start;
      placement.recordOut = cursor;
      placement.clip = item.clip;
      placement.transitionIn = pending;
      placement.event = track.name;
      for (size_t k = 0; k < kChannels; ++k) {
        // Bit 0 is A1, so a mask of 3 puts the clip on A1 and A2.
        if (track.channels & (1 << k)) channels[k].Place(placement, warnings);
      }
    }
    // A transition leads only into the item right after it; a gap uses it up.
    pending.reset();
  }
}

}  // namespace

std::vector<EditorialTrack> TracksByChannel(const EditorialTimeline& timeline, Warnings* warnings) {
  const std::vector<EditorialTrack>& audio = timeline.audioTracks;
  if (std::none_of(audio.begin(), audio.end(), [](const EditorialTrack& t) { return t.channels != 0; }))
    return audio;
  // The tracks that name their channels count frames at the timeline's rate.
  int rate = static_cast<int>(std::lround(timeline.rate.value_or(30)));
  CmxTrack channels[kChannels] = {CmxTrack("A1", rate), CmxTrack("A2", rate), CmxTrack("A3", rate),
                                  CmxTrack("A4", rate)};
  for (const EditorialTrack& track : audio) Spread(track, channels, warnings);
  std::vector<EditorialTrack> tracks;
  AppendAudioTracks(channels, timeline.globalStart ? FramesOf(*timeline.globalStart) : 0, &tracks);
  return tracks;
}
