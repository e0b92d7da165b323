#include <cstdint>

#include "module/host/HostServices.h"
#include "module/model/AttachedBlocks.h"
#include "module/video/LevelCurves.h"

namespace {

/// Index of the first point at or after `t`, or the count.
int32_t FirstPointFrom(RubberBand* band, int32_t t) {
  int32_t i = 0;
  while (i < band->count && BandPoint(band, i)->time < t) ++i;
  return i;
}

/// `band` resized to exactly `size` bytes: in place when the host can, else
/// moved to a new block. Null (band untouched) without memory.
RubberBand* ResizeBand(RubberBand* band, int32_t size) {
  void* block = band;
  Host().ResizeBlock(&block, size);
  if (Host().LastMemoryError() == 0) return band;
  auto* moved = static_cast<RubberBand*>(NewAttachedBlock(size, false));
  if (moved == nullptr) return nullptr;
  Host().CopyBytes(band, moved, size - static_cast<int32_t>(sizeof(RubberPoint)));
  // The caller's event takes `moved`; a split copy sharing `band` is set right by SplitEventBand.
  FreeAttachedBlock(band);
  return moved;
}

/// Rounds half up after raising the level to at least 1.0.
int16_t RoundLevel(double level) {
  if (level < 1.0) level = 1.0;
  auto whole = static_cast<int32_t>(level);
  if (level - whole >= 0.5) ++whole;
  return static_cast<int16_t>(whole);
}

/// Level at `t` between `before` and `after`; divide, multiply, add in this
/// order, so the rounding matches the curves the host draws.
int16_t InterpolateLevel(const RubberPoint& before, const RubberPoint& after, int32_t t) {
  auto dL = static_cast<int16_t>(after.level - before.level);
  int32_t dT = after.time - before.time;
  int32_t dt = t - before.time;
  return RoundLevel(static_cast<double>(dL) / dT * dt + before.level);
}

/// Level of the new point `i` of `band` (already in place, count n >= 1):
/// interpolated between its neighbours, flat beyond the first or last point.
int16_t NewPointLevel(RubberBand* band, int32_t i, int32_t t) {
  int32_t n = band->count;
  if (n == 1) return 1;  // an empty band has no level to take
  if (i == 0) return BandPoint(band, 1)->level;
  if (i == n - 1) return BandPoint(band, n - 2)->level;
  return InterpolateLevel(*BandPoint(band, i - 1), *BandPoint(band, i + 1), t);
}

}  // namespace

bool TryInsertBandPoint(RubberBand** band, int32_t t) {
  int32_t i = FirstPointFrom(*band, t);
  if (i < (*band)->count && BandPoint(*band, i)->time == t) return true;
  int32_t n = (*band)->count > 0 ? (*band)->count : 0;
  RubberBand* grown = ResizeBand(*band, BandBytes(n + 1));
  if (grown == nullptr) return false;
  for (int32_t k = n; k > i; --k) *BandPoint(grown, k) = *BandPoint(grown, k - 1);
  grown->count = n + 1;
  BandPoint(grown, i)->time = t;
  BandPoint(grown, i)->level = NewPointLevel(grown, i, t);
  *band = grown;
  return true;
}

RubberBand* InsertBandPoint(RubberBand* band, int32_t t) {
  TryInsertBandPoint(&band, t);
  return band;
}
