#pragma once
// Level curves: a host block holding a signed 32-bit count and then that many
// 6-byte points, in ascending time order. Point times are relative to the
// recordStart of the event that owns the band. The block may be larger than
// its points need: splits never shrink it.

#include <cstdint>

#include "module/model/EditEvent.h"

#pragma pack(push, 1)
struct RubberPoint {
  int32_t time;   // frames from the owning event's recordStart
  int16_t level;  // 0 = invisible or silent; keys 0-10, audio 0-20
};
#pragma pack(pop)
static_assert(sizeof(RubberPoint) == 6, "points are stored as 6 bytes");

struct RubberBand {
  int32_t count;  // number of points; they follow at byte 4
};

/// Bytes of a band block that holds `count` points.
inline constexpr int32_t BandBytes(int32_t count) { return 4 + 6 * count; }

/// Point `index` of `band` (no bounds check).
inline RubberPoint* BandPoint(RubberBand* band, int32_t index) {
  return reinterpret_cast<RubberPoint*>(reinterpret_cast<char*>(band) + 4) + index;
}

/// Which band field of an event an event-level curve operation works on.
enum class BandField { kRubberBand, kKeyBand };

/// The band field `field` of `event`.
inline RubberBand*& BandOf(EditEvent* event, BandField field) {
  return field == BandField::kKeyBand ? event->keyBand : event->rubberBand;
}
