#include <cstdint>

#include "module/audio/SameChannelTracks.h"
#include "module/video/LevelCurves.h"

namespace {

/// The curve's point at time `t`, put into the curve when it has none there;
/// null without a curve or without memory.
const RubberPoint* PointAt(EditEvent* event, int32_t t) {
  if (event->rubberBand == nullptr) return nullptr;
  int32_t relative = t - event->recordStart;
  if (!TryInsertBandPoint(&event->rubberBand, relative)) return nullptr;
  RubberBand* band = event->rubberBand;
  int32_t i = 0;
  while (BandPoint(band, i)->time != relative) ++i;
  return BandPoint(band, i);
}

}  // namespace

bool FadesOutAfter(EditEvent* event, int32_t t) {
  const RubberPoint* point = PointAt(event, t);
  if (point == nullptr) return false;
  RubberBand* band = event->rubberBand;
  return BandPoint(band, band->count - 1)->level < point->level;
}

bool FadesInUntil(EditEvent* event, int32_t t) {
  const RubberPoint* point = PointAt(event, t);
  if (point == nullptr) return false;
  return point->level > BandPoint(event->rubberBand, 0)->level;
}
