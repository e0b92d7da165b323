#include "module/edl/SplitAtKeyStart.h"

#include "module/video/LevelCurves.h"

namespace {

/// Shares out the sub-events of `before` at t: those from t on move to
/// `after`, those across t are copied to it; false when the pool has no event.
bool ShareSubEvents(EditEvent* before, EditEvent* after, int32_t t, EdlContext* ctx) {
  ListNode* node = before->subEvents.next;
  while (node != &before->subEvents) {
    ListNode* following = node->next;
    EditEvent* sub = AsEvent(node);
    if (sub->recordStart >= t) {
      ListUnlink(&before->subEvents, sub);
      ListInsertAfter(sub, after->subEvents.prev);
    } else if (sub->recordEnd > t) {
      EditEvent* copy = NewEventCopy(ctx, sub);
      if (copy == nullptr) return false;
      ListInsertAfter(copy, after->subEvents.prev);
    }
    node = following;
  }
  return true;
}

}  // namespace

bool SplitAtKeyStart(EditEvent* event, EdlContext* ctx) {
  EditEvent* key = event->keyEvent;
  int32_t t = key->recordStart;
  EditEvent* after = NewEventCopy(ctx, event);
  if (after == nullptr) return false;
  // Cut while both parts still start where the curve's times count from.
  // Without memory the curve is as it was and still the event's alone.
  if (!SplitEventBand(after, event, t)) {
    ReleaseEvent(ctx, after);
    return false;
  }
  ListInsertAfter(after, event);
  event->keyEvent = nullptr;
  after->recordStart = t;
  event->recordEnd = t;
  return ShareSubEvents(event, after, t, ctx);
}
