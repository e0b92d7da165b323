#pragma once
// Two audio tracks on the same channels: crossfades and sub-events.

#include <cstdint>

#include "module/model/EdlContext.h"

/// True when `event`'s curve falls after time t (last level below the level
/// at t). Leaves a point at t in the curve. False without a curve, and without
/// memory for the point (the run is then marked).
bool FadesOutAfter(EditEvent* event, int32_t t);

/// True when `event`'s curve rises until time t (level at t above the first
/// level). Leaves a point at t in the curve. False without a curve, and without
/// memory for the point (the run is then marked).
bool FadesInUntil(EditEvent* event, int32_t t);

/// A zero-filled "DISS" transition over [start, end) coming from `outgoing`,
/// registered for the run; null without memory.
TransitionInfo* NewDissolve(int32_t start, int32_t end, EditEvent* outgoing);

//   MakeCrossfade:   O [ ...... )              O [ ... )
//                       I [ ...... )   ->         I [ ~~~ ... )   ~~~ = DISS from a copy of O
/// A dissolve from `outgoing` to `incoming` over their overlap; `outgoing`
/// ends where `incoming` starts. The transition `incoming` held is dropped but
/// stays registered, as copies may share it. Without memory nothing changes.
void MakeCrossfade(EditEvent* outgoing, EditEvent* incoming, EdlContext* ctx);

/// Resolves the overlaps of `first` and `second` (each in start order, without
/// overlaps of its own) and moves all into `first` in start order. Without
/// memory it stops at once, the lists consistent.
void MergeSameChannelTracks(EventList* first, EventList* second, EdlContext* ctx);
