#pragma once
// Random project files shaped to make every search's tie-break matter:
// video, superimpose and audio tracks laid on one grid of shared boundaries
// (many events start and end together, many are a frame long), items listed
// out of order, transitions from time 0 and over several clips, times next to
// the largest 32-bit value, clip, file and track ids used twice (file ids -1
// and 65535 are one id), reels that differ only in case, more than a few
// children of every kind, every channel mask, speeds at their limits.

#include <cstdint>
#include <string>

#include "tests/differential/ExportForComparison.h"

/// The project file text of adversarial case `seed`.
std::string AdversarialProjectJson(uint32_t seed);

/// The export choices of adversarial case `seed`: every audio choice, level
/// notes, drop frame and B-reel.
ComparisonChoices AdversarialChoices(uint32_t seed);
