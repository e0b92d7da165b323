#pragma once
// OTIO has no place for the channels a track plays on: a timeline whose
// audio tracks name their channels (EditorialTrack::channels) is written as
// one track a channel, audio 1 to 4, each holding the clips of every track
// that plays on it, as a reader that lays tracks on channels by their place
// expects.

#include <vector>

#include "app/import/EditorialTimeline.h"
#include "app/text/Warnings.h"

/// The audio tracks of `timeline` one a channel; its own tracks when none
/// names its channels. What two tracks lay on one channel at one time is
/// said in `*warnings` (may be null), the later winning.
std::vector<EditorialTrack> TracksByChannel(const EditorialTimeline& timeline, Warnings* warnings);
