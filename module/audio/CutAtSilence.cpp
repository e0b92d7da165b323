#include <cstdint>

#include "module/audio/AudioLevelCurves.h"
#include "module/audio/MergeEvent.h"
#include "module/model/AttachedBlocks.h"
#include "module/video/LevelCurves.h"
#include "module/video/SplitEvent.h"

namespace {

int16_t LevelAt(RubberBand* band, int32_t index) { return BandPoint(band, index)->level; }

/// Removes points 0 to first-1, rebasing the rest so that point `first` has time 0.
void DropLeadingPoints(RubberBand* band, int32_t first) {
  int32_t base = BandPoint(band, first)->time;
  band->count -= first;
  for (int32_t k = 0; k < band->count; ++k) {
    *BandPoint(band, k) = *BandPoint(band, k + first);
    BandPoint(band, k)->time -= base;
  }
}

//   leading silence:   [ 0 0 0 /‾‾‾ ]   ->   [ 0 /‾‾‾ ]
/// Moves the start up to the last silent point before the sound; false when
/// the whole curve is silent.
bool TrimLeadingSilence(EditEvent* event) {
  RubberBand* band = event->rubberBand;
  int32_t n = band->count;
  if (LevelAt(band, 0) != 0) return true;
  int32_t k = 1;
  while (k < n - 1 && LevelAt(band, k) == 0) ++k;
  if (k == n - 1 && LevelAt(band, n - 1) == 0) return false;
  if (k >= 2) {
    event->recordStart += BandPoint(band, k - 1)->time;
    DropLeadingPoints(band, k - 1);
  }
  return true;
}

//   trailing silence:   [ ‾‾‾\ 0 0 0 ]   ->   [ ‾‾‾\ 0 ]
/// Moves the end back to the first silent point after the sound.
void TrimTrailingSilence(EditEvent* event) {
  RubberBand* band = event->rubberBand;
  int32_t n = band->count;
  if (LevelAt(band, n - 1) != 0 || LevelAt(band, n - 2) != 0) return;
  int32_t j = n - 3;
  while (j > 0 && LevelAt(band, j) == 0) --j;
  if (j < 0) j = 0;
  event->recordEnd -= BandPoint(band, n - 1)->time - BandPoint(band, j + 1)->time;
  band->count = j + 2;
}

/// The first silent point strictly between the first and the last, or 0.
int32_t FirstInteriorSilence(RubberBand* band) {
  for (int32_t z = 1; z <= band->count - 2; ++z) {
    if (LevelAt(band, z) == 0) return z;
  }
  return 0;
}

}  // namespace

void CutAtSilence(EditEvent* event, EventList* list, EdlContext* ctx) {
  // Curves read from a project have at least two points; fewer is no curve.
  if (event->rubberBand == nullptr || event->rubberBand->count < 2) return;
  for (;;) {
    if (!TrimLeadingSilence(event)) {
      // Read for this event alone; the parts cut off before took halves of their own.
      FreeAttachedBlock(event->rubberBand);
      event->rubberBand = nullptr;
      ListUnlink(list, event);
      ReleaseEvent(ctx, event);
      return;
    }
    TrimTrailingSilence(event);
    if (event->rubberBand->count <= 2) return;
    int32_t z = FirstInteriorSilence(event->rubberBand);
    if (z == 0) return;
    if (!SplitOffFrontAtPoint(event, event->rubberBand, BandField::kRubberBand, z, ctx)) return;
  }
}
