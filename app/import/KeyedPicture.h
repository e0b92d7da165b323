#pragma once
// The keys (video tracks 2 and up) made into what the list can hold over
// the A/B roll. An event of the list carries one effect: a dissolve or wipe
// of its background, or one key over it (a dissolve between two keys of one
// track is placed as a fade-out and a fade-in, PlacementRules::meet). So:
//   - a key is lifted off every transition of the roll, which plays whole
//     and unkeyed, the key resuming over what follows;
//   - where several upper tracks show at once only the top one is keyed.
// Each change is a warning naming the place by its record time.

#include <string>
#include <vector>

#include "app/import/EditorialTimeline.h"
#include "app/import/FrameClock.h"
#include "app/import/TrackPlacement.h"
#include "app/project/TimelineWords.h"
#include "app/text/Warnings.h"

/// An upper video track, placed.
struct KeyTrack {
  const EditorialTrack* source;  // never null
  PlacedTrack placed;
};

/// Cuts every key out of the span of each transition of `roll` (named
/// `rollName`): the key before ends where the transition starts, the key
/// after starts where it ends. One warning per transition that loses a key.
void LiftKeysOffTransitions(const PlacedTrack& roll, const std::string& rollName, std::vector<KeyTrack>* keys,
                            const FrameClock& clock, Warnings* warnings);

/// Warns of each stretch where clips of more than one upper track show at
/// once: the list keys only the top one there. The stretches warned of, in
/// record order, so that no one else says them again.
std::vector<FrameStretch> WarnOfStackedKeys(const std::vector<KeyTrack>& keys, const FrameClock& clock,
                                            Warnings* warnings);
