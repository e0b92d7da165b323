#include <cstdint>

#include "module/host/HostServices.h"
#include "module/model/AttachedBlocks.h"
#include "module/model/ChunkTags.h"
#include "module/model/LittleEndian.h"
#include "module/video/InsertEvent.h"
#include "module/video/Superimpose.h"
#include "module/video/TimelineSearch.h"

namespace {

/// Copies at most `size` payload bytes of `chunk` into `bytes`; bytes not
/// delivered keep their value.
void ReadBytes(ChunkRef chunk, uint8_t* bytes, int32_t size) {
  int32_t length = size;
  Host().ReadChunkData(chunk, bytes, &length);
}

/// RPNT point: signed 32-bit time, signed 16-bit level, capped at `ceiling`.
RubberPoint ReadCurvePoint(ChunkRef rpnt, int16_t ceiling) {
  uint8_t bytes[6] = {};
  ReadBytes(rpnt, bytes, 6);
  RubberPoint point{ReadInt32(bytes), ReadInt16(bytes + 4)};
  if (point.level > ceiling) point.level = ceiling;
  return point;
}

/// The opacity curve of the clip behind TREC `trec`, in *band; null when the
/// clip has no RBND or fewer than two points. False without memory.
bool ReadKeyCurve(ChunkRef trec, RubberBand** band) {
  *band = nullptr;
  ChunkRef rbnd = Host().FindChunk(kTagRBND, 0, -1, trec);
  if (rbnd == 0) return true;
  uint8_t bytes[2] = {};
  ReadBytes(rbnd, bytes, 2);
  int16_t ceiling = ReadInt16(bytes);
  int32_t count = Host().CountChunks(kTagRPNT, rbnd);
  if (count < 2) return true;
  auto* curve = static_cast<RubberBand*>(NewAttachedBlock(BandBytes(count), true));
  if (curve == nullptr) return false;
  curve->count = count;
  for (int32_t i = 0; i < count; ++i) {
    *BandPoint(curve, i) = ReadCurvePoint(Host().FindChunk(kTagRPNT, -1, i, rbnd), ceiling);
  }
  *band = curve;
  return true;
}

/// Gives every clip of `list` its curve; a clip without one becomes a gap.
/// False without memory.
bool FitTrackCurves(EventList* list, EdlContext* ctx) {
  EditEvent* event = FirstEvent(list);
  while (event != nullptr) {
    EditEvent* next = NextEvent(list, event);  // the event may be split or dropped
    if (event->clipRef > 0) {
      RubberBand* band = nullptr;
      if (!ReadKeyCurve(event->clipRef, &band)) return false;
      if (band == nullptr) {
        event->clipRef = 0;
      } else if (!FitKeyBand(event, band, list, ctx)) {
        return false;
      }
    }
    event = next;
  }
  return true;
}

/// Each track hides every lower one, the highest first:
/// (n-1, n-2) ... (n-1, 0), (n-2, n-3) ... (1, 0). False without memory.
bool HideLowerTracks(EventList* superimpose, int16_t count, EdlContext* ctx) {
  for (int32_t upper = count - 1; upper >= 1; --upper) {
    for (int32_t lower = upper - 1; lower >= 0; --lower) {
      if (!HideUnderTrack(&superimpose[upper], &superimpose[lower], ctx)) return false;
    }
  }
  return true;
}

/// Lays the clips of tracks 1 and up into the gaps of list 0 and releases
/// their gaps. An event that cannot be laid goes back to its list.
void MergeIntoFirstTrack(EventList* superimpose, int16_t count, EdlContext* ctx) {
  TrackCursor first = OpenTrackCursor(&superimpose[0]);
  for (int32_t k = 1; k < count; ++k) {
    while (ListNode* node = ListPopFirst(&superimpose[k])) {
      EditEvent* event = AsEvent(node);
      if (event->clipRef == 0) {
        ReleaseEvent(ctx, event);
      } else if (InsertEventNear(event, &first, ctx) != 0) {
        ListInsertAfter(event, &superimpose[k]);
        return;
      }
    }
  }
}

}  // namespace

void MergeSuperimposeTracks(EventList* superimpose, int16_t count, EdlContext* ctx) {
  for (int32_t k = 0; k < count; ++k) {
    if (!FitTrackCurves(&superimpose[k], ctx)) return;
  }
  if (!HideLowerTracks(superimpose, count, ctx)) return;
  MergeIntoFirstTrack(superimpose, count, ctx);
}
