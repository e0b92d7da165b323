#pragma once
// The reel table's lookup by file id: the first entry, from the table's
// first, whose file id equals it. The table does not change once built, so
// this file's implementation answers from one slot per 16-bit file id, made
// when the index is opened.

#include <cstdint>

#include "module/model/EdlContext.h"
#include "module/model/ReelEntry.h"

struct ReelIndex;

/// The lookup over ctx->reels as built; null, and the run marked out of
/// memory, without memory for it.
ReelIndex* OpenReelIndex(EdlContext* ctx);

/// Frees what OpenReelIndex made (nothing for null).
void CloseReelIndex(ReelIndex* index);

/// The first reel entry of `fileId`, or null.
ReelEntry* FindReel(const ReelIndex* index, int16_t fileId);
