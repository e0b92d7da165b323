#pragma once
// The B-reel list: clips dubbed to a second tape because one edit needs two
// sources from one reel at the same time.

#include <cstdint>

#include "module/host/HostTypes.h"
#include "module/model/EdlContext.h"

/// The reel name every use of a dubbed clip plays from.
inline constexpr char kBReelName[] = "B.REEL";

/// Finds the reel conflicts of mainList and, for each, appends to ctx->bReel
/// one event covering every use of the dubbed clip plus handles, then moves
/// those uses to "B.REEL". Stops at once when the pool yields no event (the
/// run is then marked out of memory).
void BuildBReel(EdlContext* ctx, const TimeRecord* startTime);

/// Makes element `use` play from "B.REEL" inside B-reel event `bReelEvent`,
/// whose source starts at `lo` on the clip's own reel; the reel time code
/// becomes the export's start time. Links nothing.
void MoveToBReel(EditEvent* bReelEvent, int32_t lo, EditEvent* use, const TimeRecord* startTime);
