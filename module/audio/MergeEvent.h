#pragma once
// Merging one event into an edit list as sub-events and events of its own.

#include "module/audio/MergeTarget.h"
#include "module/model/EdlContext.h"

/// Consumes `event`: its parts under target events that carry all its
/// channels become their sub-events; the rest is inserted in time order.
/// Without memory it stops at once (the run is marked; nothing is lost that a
/// teardown would not free). The target list changes only through here while
/// `list` is open.
void MergeEvent(EditEvent* event, MergeTarget* list, EdlContext* ctx);
