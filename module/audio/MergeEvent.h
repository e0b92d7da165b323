#pragma once
// Merging one event into an edit list as sub-events and events of its own.

#include "module/model/EdlContext.h"

/// Consumes `event`: its parts under target events that carry all its
/// channels become their sub-events; the rest is inserted in time order.
void MergeEvent(EditEvent* event, EventList* list, EdlContext* ctx);
