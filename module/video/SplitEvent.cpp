/*
 * Splits a listed event by giving a copy the front part, and links or moves times only once the
 * curve is cut, so a failure just releases the copy.
 */
#include "module/video/SplitEvent.h"

#include "module/video/LevelCurves.h"

EditEvent* SplitOffFront(EditEvent* event, int32_t t, EdlContext* ctx) {
  EditEvent* front = NewEventCopy(ctx, event);
  if (front == nullptr) return nullptr;
  // The curve is cut while both still start where its times count from.
  if (!SplitEventBand(event, front, t)) {
    ReleaseEvent(ctx, front);
    return nullptr;
  }
  ListInsertAfter(front, event->prev);
  event->recordStart = t;
  front->recordEnd = t;
  return front;
}

bool SplitOffFrontAtPoint(EditEvent* event, RubberBand* band, BandField field, int32_t j, EdlContext* ctx) {
  EditEvent* front = NewEventCopy(ctx, event);
  if (front == nullptr) return false;
  int32_t at = BandPoint(band, j)->time;
  if (!SplitBandAtIndex(band, &BandOf(front, field), j)) {
    ReleaseEvent(ctx, front);
    return false;
  }
  // Point times count from the old start: start 100 and a point at 20 give 120.
  event->recordStart += at;
  front->recordEnd = event->recordStart;
  ListInsertAfter(front, event->prev);
  return true;
}
