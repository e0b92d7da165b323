#pragma once
// Superimpose tracks: opacity curves, occlusion by higher tracks and the merge
// into one list of key events.

#include <cstdint>

#include "module/model/EdlContext.h"
#include "module/video/RubberBand.h"

/// Reduces superimpose lists 0 to count-1 to list 0 of key events; hidden
/// parts of lower clips go to ctx->pendingEvents.
void MergeSuperimposeTracks(EventList* superimpose, int16_t count, EdlContext* ctx);

/// Gives `event` (on `list`) its opacity curve `band`, trimming invisible ends,
/// splitting at interior invisibility, or dropping the event.
void FitKeyBand(EditEvent* event, RubberBand* band, EventList* list, EdlContext* ctx);

/// Blanks `lower` wherever `upper` has a clip, setting hidden parts aside.
void HideUnderTrack(EventList* upper, EventList* lower, EdlContext* ctx);
