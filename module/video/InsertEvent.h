#pragma once
// Laying events over a track list that tiles the timeline.

#include <cstdint>

#include "module/model/EdlContext.h"

//   InsertEvent, split case:   | Y ........ |   ->   | Y | E | Y2 |
/// Lays `event` over `list`: covered events are released (their rubberBand
/// freed), partly covered ones cut back or split, their curves cut with them.
/// 0 when linked; -1 when no event, or no memory for the curve, was to be had
/// for a split (the split event as it was; `event` not linked, still the caller's).
int16_t InsertEvent(EditEvent* event, EventList* list, EdlContext* ctx);

/// InsertEvent with the lower neighbour `lo` found already (the last node of
/// `list` ending at or before the event's start, walking back from its last:
/// an event, or the head); *upper gets the upper neighbour. Nothing but the
/// events between the two changes.
int16_t InsertEventAfter(EditEvent* event, EventList* list, ListNode* lo, EdlContext* ctx, ListNode** upper);

/// Joins every run of adjacent gaps (clipRef 0) into one; black events and
/// clips are never merged.
void MergeGaps(EventList* list, EdlContext* ctx);
