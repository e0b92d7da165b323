#include <cstdint>

#include "module/audio/AudioLevelCurves.h"
#include "module/host/HostServices.h"
#include "module/model/AttachedBlocks.h"
#include "module/model/ChunkTags.h"
#include "module/model/LittleEndian.h"
#include "module/video/RubberBand.h"

namespace {

/// The highest level the curve allows: the first 2 payload bytes of its RBND.
int16_t MaximumLevel(ChunkRef rbnd) {
  uint8_t bytes[2] = {0, 0};
  int32_t length = 2;
  Host().ReadChunkData(rbnd, bytes, &length);
  return ReadInt16(bytes);
}

/// Reads RPNT `index` of `rbnd` into `point`, its level held to `maximum`;
/// false when there is no such chunk.
bool ReadPoint(ChunkRef rbnd, int32_t index, int16_t maximum, RubberPoint* point) {
  ChunkRef rpnt = Host().FindChunk(kTagRPNT, -1, index, rbnd);
  if (rpnt == 0) return false;
  uint8_t bytes[6] = {0, 0, 0, 0, 0, 0};  // a short payload reads as zeros
  int32_t length = 6;
  Host().ReadChunkData(rpnt, bytes, &length);
  point->time = ReadInt32(bytes);
  point->level = ReadInt16(bytes + 4);
  if (point->level > maximum) point->level = maximum;
  return true;
}

}  // namespace

void ReadLevelCurve(EditEvent* event) {
  ChunkRef rbnd = Host().FindChunk(kTagRBND, 0, -1, event->clipRef);
  if (rbnd == 0) {
    event->clipRef = 0;
    return;
  }
  int16_t maximum = MaximumLevel(rbnd);
  int32_t count = Host().CountChunks(kTagRPNT, rbnd);
  if (count < 2) {
    event->clipRef = 0;
    return;
  }
  auto* band = static_cast<RubberBand*>(NewAttachedBlock(BandBytes(count), true));
  if (band == nullptr) return;
  band->count = count;
  for (int32_t k = 0; k < count; ++k) {
    // A counted point that cannot be found leaves a hole in the curve: the
    // clip then has no usable curve at all.
    if (!ReadPoint(rbnd, k, maximum, BandPoint(band, k))) {
      FreeAttachedBlock(band);  // not yet the event's: it gets the curve once every point is read
      event->clipRef = 0;
      return;
    }
  }
  event->rubberBand = band;
}
