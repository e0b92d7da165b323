#pragma once
// Superimpose tracks: opacity curves, occlusion by higher tracks and the merge
// into one list of key events.

#include <cstdint>

#include "module/model/EdlContext.h"
#include "module/video/RubberBand.h"

/// Reduces superimpose lists 0 to count-1 to list 0 of key events, each with
/// its opacity curve in keyBand; hidden parts of lower clips go to
/// ctx->pendingEvents. Stops early (run marked out of memory) without memory.
void MergeSuperimposeTracks(EventList* superimpose, int16_t count, EdlContext* ctx);

//   FitKeyBand, levels 10 0 10:   | E ..... |   ->   | F 10..0 | E 0..10 |
/// Gives `event` (on `list`) the opacity curve `band` (at least two points),
/// trimming invisible ends and splitting at interior invisibility into events
/// linked in front of it; or drops the event (unlinked, released, band freed)
/// when the curve does not span it or is invisible throughout. False when
/// memory ran out: the event then keeps what is left of the band, unsplit.
bool FitKeyBand(EditEvent* event, RubberBand* band, EventList* list, EdlContext* ctx);

/// Blanks `lower` wherever `upper` has a clip: covered and hidden parts of
/// lower clips go to the front of ctx->pendingEvents without a curve; then
/// gaps are merged. False (no merge) when memory ran out.
bool HideUnderTrack(EventList* upper, EventList* lower, EdlContext* ctx);
