/*
 * Cuts a level curve in two at one of its points, which both halves then hold: last in the head,
 * first, at time 0, in the rest.
 */
#include <cassert>
#include <cstdint>

#include "module/host/HostServices.h"
#include "module/model/AttachedBlocks.h"
#include "module/video/LevelCurves.h"

//   SplitBandAtIndex(i):   band [p0 .. pi .. pn-1]  ->  head [p0 .. pi]  band [pi-pi .. pn-1-pi]
bool SplitBandAtIndex(RubberBand* band, RubberBand** head, int32_t i) {
  assert(i >= 0 && i < band->count && "the split point is one of the band's points");
  auto* first = static_cast<RubberBand*>(NewAttachedBlock(Host().GetBlockSize(band), false));
  if (first == nullptr) return false;
  *head = first;
  first->count = i + 1;
  Host().CopyBytes(BandPoint(band, 0), BandPoint(first, 0),
                   (i + 1) * static_cast<int32_t>(sizeof(RubberPoint)));
  // Taken before the loop overwrites point i: times 0, 10, 30 split at 1 leave 0, 10 and 0, 20.
  int32_t base = BandPoint(band, i)->time;
  band->count -= i;
  for (int32_t k = 0; k < band->count; ++k) {
    *BandPoint(band, k) = *BandPoint(band, k + i);
    BandPoint(band, k)->time -= base;
  }
  return true;
}
