#pragma once
// A nested composition (a stack or track inside a track) flattened to what
// it shows: at each time the top-most item that is not a gap, the pieces
// laid end to end as clips and gaps of the outer track.
//
//   layer 2:        | K ...... |
//   layer 1:   | X ................... |      ->   | X | K ...... | X |
//
// Times are counted in seconds of the counted rate (29.97 counts as 30), so
// that layers of different rates line up as the layout will count them.

#include <vector>

#include "app/import/EditorialTimeline.h"

/// One clip or gap of a composition over [start, end) seconds of its time.
struct TimedPiece {
  double start, end;
  EditorialItem item;  // kClip or kGap; its duration and source start are those at `start`
};

/// The seconds `time` counts.
double CountedSeconds(const EditorialTime& time);

/// Items laid end to end from 0 (transitions are not kept).
std::vector<TimedPiece> Sequence(const std::vector<EditorialItem>& items);

/// The top-most piece that is not a gap at each time; `layers` bottom to top.
std::vector<TimedPiece> Overlay(const std::vector<std::vector<TimedPiece>>& layers);

/// The pieces within [start, start + duration), moved to begin at 0.
std::vector<TimedPiece> Trim(const std::vector<TimedPiece>& pieces, double start, double duration);

/// The pieces as items of a track, gaps filling any hole between them.
std::vector<EditorialItem> ItemsOf(const std::vector<TimedPiece>& pieces);
