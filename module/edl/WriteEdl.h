#pragma once
// The EDL write sequence.

#include <cstdint>

#include "module/export/ExportSettings.h"
#include "module/model/EdlContext.h"

/// Writes the main list and the B-reel section; upper-cases settings->title.
/// Events past the 9999th of a section are left out, and the user is told
/// how many with an exclamation box (which makes the run incomplete).
void WriteEdl(EventList* mainList, ExportSettings* settings, EdlContext* ctx);

/// Splits `event` at its key's start: the part before without the key, the
/// part from the key's start (linked after it) with it. False without memory.
bool SplitAtKeyStart(EditEvent* event, EdlContext* ctx);
