#pragma once
// Large projects for the benchmarks: clips alternating between video A and
// B with a dissolve at every change, a superimpose track with fading keys and
// two audio tracks with level curves.

#include <memory>

#include "app/host/ChunkStore.h"

/// A project of `clips` clip instances per video track.
std::unique_ptr<ChunkStore> GenerateProject(int clips);
