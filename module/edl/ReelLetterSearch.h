#pragma once
// The letter list's head and its search by reel name: the first entry whose
// name equals a name, case ignored by the host's lstrcmpi, as a walk from
// the list's first entry finds it. The list only grows at its end while it
// lives, so the entry a walk found for a text stays the walk's answer for
// that text: this file's implementation keeps each text's answer.

#include <cstdint>

#include "module/edl/ReelLetters.h"

/// A new empty letter list, or null when its head cannot be had.
ReelLetterList NewReelLetterHead();

/// Frees the head (the entries are the caller's to free first).
void FreeReelLetterHead(ReelLetterList letters);

/// The first entry whose name equals `name`, case ignored, or null.
ReelLetterEntry* FindReelEntry(ReelLetterList letters, const char* name);

/// Links `entry`, made for `name`, at the end of the list.
void AppendReelEntry(ReelLetterList letters, ReelLetterEntry* entry, const char* name);

/// Number of entries on the list.
int32_t ReelEntryCount(ReelLetterList letters);
