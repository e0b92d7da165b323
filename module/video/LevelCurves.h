#pragma once
// Cutting level curves: the band primitives and the event-level cuts built on
// them. Relative times are 32-bit. A failed memory request leaves the band as
// it was and marks the run out of memory.

#include <cstdint>

#include "module/video/RubberBand.h"

/// Inserts a point at relative time `t` with the interpolated level (the level
/// of the nearest point outside the band's first and last points; level 1 in
/// an empty band); unchanged when a point already has time t. Returns the
/// band, possibly moved; the unmoved band, unchanged, without memory.
RubberBand* InsertBandPoint(RubberBand* band, int32_t t);

/// InsertBandPoint storing the band back in *band; false (band as it was)
/// without memory.
bool TryInsertBandPoint(RubberBand** band, int32_t t);

/// Stores in *head a new band of points 0 to i; `band` keeps points i to n-1,
/// rebased so that point i has time 0. False (nothing changed) without memory.
bool SplitBandAtIndex(RubberBand* band, RubberBand** head, int32_t i);

/// Index of the first point of `event`'s band at absolute time `t`, or the
/// count (0 without a band).
int32_t FindBandPoint(EditEvent* event, BandField field, int32_t t);

// Event-level cuts at absolute time t; all use event->recordStart as it is now.
// Each is true when done (or when there is no band to cut), false when memory
// ran out: the curves are then as they were.

//   SplitEventBand(E, other, T):   E [ ....T.... ]  ->  other [ ..T ]  E [ T.... ]
/// `other` gets the curve up to t, `event` keeps it from t on, rebased. Nothing
/// happens when `event` has no band in `field`.
bool SplitEventBand(EditEvent* event, EditEvent* other, int32_t t, BandField field = BandField::kRubberBand);

/// `event` keeps the curve from t on, rebased to t.
bool DropBandBefore(EditEvent* event, int32_t t, BandField field = BandField::kRubberBand);

/// `event` keeps the curve up to and including t; the block is not shrunk.
bool DropBandAfter(EditEvent* event, int32_t t, BandField field = BandField::kRubberBand);
