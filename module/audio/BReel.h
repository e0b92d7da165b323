#pragma once
// The B-reel list: clips dubbed to a second tape because one edit needs two
// sources from one reel.

#include <cstdint>

#include "module/host/HostTypes.h"
#include "module/model/EdlContext.h"

void BuildBReel(EdlContext* ctx, const TimeRecord* startTime);

/// Makes element `use` play from "B.REEL" inside B-reel event `bReelEvent`.
void MoveToBReel(EditEvent* bReelEvent, int32_t lo, EditEvent* use, const TimeRecord* startTime);
