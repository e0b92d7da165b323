#pragma once
// Random project files of every feature, for comparing two exports of the
// same project: video A and B with dissolves, wipes and cuts between them,
// superimpose tracks with keys of every curve shape, audio tracks on shared
// and separate channels (some matching the pictures), silences and fades,
// speeds, reels that share names up to case, missing clips, files and reels.

#include <cstdint>
#include <string>

#include "tests/differential/ExportForComparison.h"

/// The project file text of case `seed`; `shots` bounds the number of video clips.
std::string RandomProjectJson(uint32_t seed, int shots);

/// The export choices of case `seed`.
ComparisonChoices RandomChoices(uint32_t seed);
