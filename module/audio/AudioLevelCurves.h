#pragma once
// Audio level curves: reading them from the project and cutting at silence.

#include "module/model/EdlContext.h"

/// Loads the event's gain curve into rubberBand; clears clipRef when the clip
/// has no usable curve.
void ReadLevelCurve(EditEvent* event);

/// Cuts silent starts and ends away, drops a silent event, splits at
/// interior silence (new events in front of `event` in `list`).
void CutAtSilence(EditEvent* event, EventList* list, EdlContext* ctx);
