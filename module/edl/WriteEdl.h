#pragma once
// The EDL write sequence: heading, every event's records in order, and the
// B-reel section.

#include <cstdint>

#include "module/model/EdlContext.h"
#include "module/settings/ExportSettings.h"

/// Most events a section numbers; later ones are left out.
inline constexpr int32_t kMaxEventNumber = 9999;

/// Writes the main list and, when asked for, the B-reel section (to the
/// B-reel file, or after the main part). Upper-cases settings->title in
/// place. Takes a black event's following gap over and splits events at
/// their key's start as it goes. Events past the 9999th of a section are
/// left out and the user is told how many. Stops at once when a split finds
/// no memory (the run is then marked out of memory).
void WriteEdl(EventList* mainList, ExportSettings* settings, EdlContext* ctx);
