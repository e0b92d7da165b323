#pragma once
// Columns 20-27 of an event line: the transition code and its duration.

#include <cstdint>

#include "module/model/EditEvent.h"

/// Longest duration the field shows; longer ones are written as this.
inline constexpr int32_t kMaxDuration = 255;

/// `frames`, or 255 when larger.
int32_t LimitedDuration(int32_t frames);

/// Fills the transition field of `event`'s line: the dissolve or wipe code of
/// its transition with the duration; "K B" under a key; else the cut code.
/// The codes are read from the host's wipe-code table each time.
void PutTransitionField(char* line, const EditEvent* event);
