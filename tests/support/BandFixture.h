#pragma once
// Level curves for tests, made as the module makes every curve of a run.

#include <cstdint>
#include <utility>
#include <vector>

#include "module/model/AttachedBlocks.h"
#include "module/video/RubberBand.h"

/// Curve points as (time, level) pairs.
using CurvePoints = std::vector<std::pair<int32_t, int16_t>>;

/// A registered band block holding exactly `points`.
inline RubberBand* MakeBand(const CurvePoints& points) {
  auto count = static_cast<int32_t>(points.size());
  auto* band = static_cast<RubberBand*>(NewAttachedBlock(BandBytes(count), true));
  band->count = count;
  for (int32_t i = 0; i < count; ++i) {
    BandPoint(band, i)->time = points[static_cast<size_t>(i)].first;
    BandPoint(band, i)->level = points[static_cast<size_t>(i)].second;
  }
  return band;
}
