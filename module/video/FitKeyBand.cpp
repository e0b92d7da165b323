#include <cassert>
#include <cstdint>

#include "module/model/AttachedBlocks.h"
#include "module/video/LevelCurves.h"
#include "module/video/SplitEvent.h"
#include "module/video/Superimpose.h"

namespace {

int16_t LevelAt(RubberBand* band, int32_t i) { return BandPoint(band, i)->level; }

/// True when the curve starts at the event's start and ends at its end.
bool SpansEvent(RubberBand* band, const EditEvent* event) {
  return BandPoint(band, 0)->time == 0 &&
         BandPoint(band, band->count - 1)->time == event->recordEnd - event->recordStart;
}

/// Unlinks `event`, releases it and frees its would-be curve.
void DropKeyEvent(EditEvent* event, RubberBand* band, EventList* list, EdlContext* ctx) {
  ListUnlink(list, event);
  ReleaseEvent(ctx, event);
  FreeAttachedBlock(band);  // the curve meant for `event`, which never got it
}

//   leading run 0 0 0 8:   | 0 0 0 8 ... |   ->   starts later at | 0 8 ... |
/// Moves the event's start to the last invisible point of a leading run of
/// level 0, which becomes point 0 at time 0. False when every level is 0.
bool TrimLeadingInvisibility(EditEvent* event, RubberBand* band) {
  if (LevelAt(band, 0) != 0) return true;
  int32_t j = 1;
  while (j < band->count - 1 && LevelAt(band, j) == 0) ++j;
  if (LevelAt(band, j) == 0) return false;
  if (j < 2) return true;
  int32_t base = BandPoint(band, j - 1)->time;
  event->recordStart += base;
  band->count -= j - 1;
  for (int32_t k = 0; k < band->count; ++k) {
    *BandPoint(band, k) = *BandPoint(band, k + j - 1);
    BandPoint(band, k)->time -= base;
  }
  return true;
}

/// Ends the event at the first invisible point of a trailing run of level 0.
void TrimTrailingInvisibility(EditEvent* event, RubberBand* band) {
  if (LevelAt(band, band->count - 1) != 0) return;
  int32_t k = band->count - 2;
  while (k > 0 && LevelAt(band, k) == 0) --k;
  if (k >= band->count - 2) return;
  event->recordEnd = event->recordStart + BandPoint(band, k + 1)->time;
  band->count = k + 2;
}

/// Index of the first point of level 0 strictly between the first and the
/// last, or 0 when there is none.
int32_t FirstInteriorInvisibility(RubberBand* band) {
  for (int32_t j = 1; j < band->count - 1; ++j) {
    if (LevelAt(band, j) == 0) return j;
  }
  return 0;
}

}  // namespace

bool FitKeyBand(EditEvent* event, RubberBand* band, EventList* list, EdlContext* ctx) {
  assert(band->count >= 2 && "a key curve has a first and a last point");
  for (;;) {
    if (!SpansEvent(band, event) || !TrimLeadingInvisibility(event, band)) {
      DropKeyEvent(event, band, list, ctx);
      return true;
    }
    TrimTrailingInvisibility(event, band);
    int32_t j = FirstInteriorInvisibility(band);
    if (j == 0) break;
    if (!SplitOffFrontAtPoint(event, band, BandField::kKeyBand, j, ctx)) {
      event->keyBand = band;  // whole, so the event stays a valid key
      return false;
    }
  }
  event->keyBand = band;
  return true;
}
