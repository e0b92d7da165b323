#pragma once
// Two audio tracks on the same channels: crossfades and sub-events.

#include <cstdint>

#include "module/model/EdlContext.h"

/// True when `event`'s curve falls after time t (last level below the level
/// at t). Leaves a point at t in the curve. False without a curve.
bool FadesOutAfter(EditEvent* event, int32_t t);

/// True when `event`'s curve rises until time t (level at t above the first
/// level). Leaves a point at t in the curve. False without a curve.
bool FadesInUntil(EditEvent* event, int32_t t);

/// A dissolve from `outgoing` to `incoming` over their overlap.
void MakeCrossfade(EditEvent* outgoing, EditEvent* incoming, EdlContext* ctx);

/// Resolves the overlaps of `first` and `second` and moves all into `first`.
void MergeSameChannelTracks(EventList* first, EventList* second, EdlContext* ctx);
