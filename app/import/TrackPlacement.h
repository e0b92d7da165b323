#pragma once
// One editorial track placed in project frames: its clips on two
// alternating slots, so that the two clips a transition joins overlap.
// The same placement serves the A/B roll (slots B and A), superimpose
// tracks (a track and its overflow track) and audio (two tracks of one
// channel mask).
//
//   editorial:   | X          | Y          |        transition over the cut c
//   placed:      slot 0: | X ....... c+b)
//                slot 1:          [c-a ...... Y |
//                cut:             [c-a   c+b)

#include <cstdint>
#include <string>
#include <vector>

#include "app/import/EditorialTimeline.h"
#include "app/import/FrameClock.h"
#include "app/text/Result.h"
#include "app/text/Warnings.h"

/// A clip or gap of the track in project frames, as the source places it.
struct PlacedSegment {
  const EditorialItem* item;  // never null
  bool shows;                 // a clip with a picture or sound; false for gaps and black
  int64_t start, end;         // frames, end exclusive
};

/// A clip as the project holds it.
struct Placement {
  size_t segment;                   // index into PlacedTrack::segments
  int slot;                         // 0 (the first: V1's B, a track itself) or 1 (V1's A, the overflow)
  int64_t start, end;               // frames, end exclusive; may reach past the segment for a transition
  int64_t fadeIn = 0, fadeOut = 0;  // frames of a transition at the clip's start and end
};

/// A transition as the project holds it.
struct PlacedCut {
  const EditorialTransition* transition;  // never null
  int64_t start, end;                     // frames, end exclusive
  int incomingSlot;                       // the slot of the picture it goes to (black: the free one)
};

struct PlacedTrack {
  std::vector<PlacedSegment> segments;
  std::vector<Placement> clips;  // record order
  std::vector<PlacedCut> cuts;   // record order
};

/// How a track's transitions are placed. `check` (video): a transition whose
/// incoming clip would need source before its media is warned of and
/// shortened to what the media holds, or with `keep` written as the timeline
/// asks. `meet` (keys, which the list shows one at a time): a transition
/// between two clips is the outgoing clip's fade-out to its middle and the
/// incoming clip's fade-in from there, on one slot:
///   | X ...... m)            X fades out over [s, m)
///             [m ..... Y |   Y fades in over [m, e), its source from m
struct PlacementRules {
  bool check = false;
  bool keep = false;
  bool meet = false;
};

/// Places `track`, whose times count from `originFrames` (the timeline's
/// global start) at `clock`'s rate; or the message naming the item at fault.
Result<PlacedTrack> PlaceTrack(const EditorialTrack& track, const FrameClock& clock, double originFrames,
                               const PlacementRules& rules, Warnings* warnings);

/// A clip as its timeline names it: `clip "A"`, or with the source's own
/// word for it, `clipitem "A"`.
std::string ClipWord(const EditorialClip& clip);

/// A clip on `trackName` as warnings name it: `V1 clip "A"`, or with the
/// source's own word for it, `sequence "Cut" / video track 1 / clipitem "A"`.
std::string ClipPlace(const std::string& trackName, const EditorialClip& clip);

/// Appends a warning of `kind` to `*warnings` (which may be null).
void Warn(Warnings* warnings, const std::string& kind, const std::string& text);
