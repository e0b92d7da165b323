#include <cstdint>

#include "module/model/AttachedBlocks.h"
#include "module/video/LevelCurves.h"

namespace {

/// A point put into an event's band for a cut, so it can be taken out again.
struct CutPoint {
  int32_t index;        // the point at the cut time
  int32_t countBefore;  // the band's count before the point was inserted
};

/// Inserts the point for absolute time `t` into `event`'s band `field` (not
/// null) and finds it; false without memory.
bool InsertCutPoint(EditEvent* event, BandField field, int32_t t, CutPoint* cut) {
  RubberBand*& band = BandOf(event, field);
  cut->countBefore = band->count;
  if (!TryInsertBandPoint(&band, t - event->recordStart)) return false;
  cut->index = FindBandPoint(event, field, t);
  return true;
}

/// Takes the point of `cut` out again when it was inserted for the cut; the
/// block keeps its size.
void RemoveCutPoint(RubberBand* band, const CutPoint& cut) {
  if (band->count == cut.countBefore) return;
  for (int32_t k = cut.index; k + 1 < band->count; ++k) *BandPoint(band, k) = *BandPoint(band, k + 1);
  band->count = cut.countBefore;
}

/// Splits `event`'s band at `t`, storing the head in *head; on failure the band
/// is as it was (though perhaps moved to a new block).
bool SplitAt(EditEvent* event, BandField field, int32_t t, RubberBand** head) {
  CutPoint cut;
  if (!InsertCutPoint(event, field, t, &cut)) return false;
  RubberBand* band = BandOf(event, field);
  if (SplitBandAtIndex(band, head, cut.index)) return true;
  RemoveCutPoint(band, cut);
  return false;
}

}  // namespace

int32_t FindBandPoint(EditEvent* event, BandField field, int32_t t) {
  RubberBand* band = BandOf(event, field);
  if (band == nullptr) return 0;
  int32_t i = 0;
  while (i < band->count && event->recordStart + BandPoint(band, i)->time != t) ++i;
  return i;
}

bool SplitEventBand(EditEvent* event, EditEvent* other, int32_t t, BandField field) {
  RubberBand* before = BandOf(event, field);
  if (before == nullptr) return true;
  if (SplitAt(event, field, t, &BandOf(other, field))) return true;
  // A copy that shared the band must not keep the address of a block that moved.
  if (BandOf(other, field) == before) BandOf(other, field) = BandOf(event, field);
  return false;
}

bool DropBandBefore(EditEvent* event, int32_t t, BandField field) {
  if (BandOf(event, field) == nullptr) return true;
  RubberBand* head = nullptr;
  if (!SplitAt(event, field, t, &head)) return false;
  FreeAttachedBlock(head);  // the block the split just made: no event holds it
  return true;
}

bool DropBandAfter(EditEvent* event, int32_t t, BandField field) {
  if (BandOf(event, field) == nullptr) return true;
  CutPoint cut;
  if (!InsertCutPoint(event, field, t, &cut)) return false;
  BandOf(event, field)->count = cut.index + 1;
  return true;
}
