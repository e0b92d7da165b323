#pragma once
// Merging one event into an edit list as sub-events and events of its own.

#include "module/model/EdlContext.h"

/// Consumes `event`: its parts under target events that carry all its
/// channels become their sub-events; the rest is inserted in time order.
/// Without memory it stops at once (the run is marked; nothing is lost that a
/// teardown would not free).
void MergeEvent(EditEvent* event, EventList* list, EdlContext* ctx);

/// Links `event` in front of the first event of `list` that starts later than
/// it, searching from the first, or at the end: after every event that starts
/// at or before it.
void InsertByStart(EditEvent* event, EventList* list);
