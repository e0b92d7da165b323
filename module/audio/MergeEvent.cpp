#include "module/audio/MergeEvent.h"

#include "module/model/AttachedBlocks.h"
#include "module/model/RunStatus.h"
#include "module/video/LevelCurves.h"

namespace {

/// Appends to `target`'s sub-events a copy of `event` as it stands, without a
/// level curve; false without an event.
bool AddSubEvent(EditEvent* target, const EditEvent* event, EdlContext* ctx) {
  EditEvent* sub = NewEventCopy(ctx, event);
  if (sub == nullptr) return false;
  sub->rubberBand = nullptr;
  ListInsertAfter(sub, target->subEvents.prev);
  return true;
}

/// How the walk goes on after a target event took its share of the event.
enum class Walk { kGoOn, kCovered, kStop };

//   target inside:   N [ P | C | N' ]   P is merged on its own, N goes on after C
/// Splits off the part of `event` before `target` and merges it on its own;
/// `event` goes on from `target`'s end.
Walk MergeAroundInner(EditEvent* event, EditEvent* target, MergeTarget* list, EdlContext* ctx) {
  EditEvent* before = NewEventCopy(ctx, event);
  if (before == nullptr) return Walk::kStop;
  before->recordEnd = target->recordStart;
  if (!SplitEventBand(event, before, target->recordStart)) {
    ReleaseEvent(ctx, before);
    return Walk::kStop;
  }
  event->recordStart = target->recordStart;
  // The part before is off every list but holds its curve: the teardown frees it.
  if (!DropBandBefore(event, target->recordEnd)) return Walk::kStop;
  event->recordStart = target->recordEnd;
  MergeEvent(before, list, ctx);
  return RunOutOfMemory() ? Walk::kStop : Walk::kGoOn;
}

/// Gives `target` (which absorbs `event`) its sub-event and takes the stretch
/// it covers off `event`.
Walk TakeShare(EditEvent* event, EditEvent* target, MergeTarget* list, EdlContext* ctx) {
  if (!AddSubEvent(target, event, ctx)) return Walk::kStop;
  if (target->recordStart <= event->recordStart) {
    if (target->recordEnd >= event->recordEnd) {
      event->recordEnd = event->recordStart;
      return Walk::kCovered;
    }
    if (!DropBandBefore(event, target->recordEnd)) return Walk::kStop;
    event->recordStart = target->recordEnd;
    return Walk::kGoOn;
  }
  if (target->recordEnd >= event->recordEnd) {
    if (!DropBandAfter(event, target->recordStart)) return Walk::kStop;
    event->recordEnd = target->recordStart;
    return Walk::kGoOn;
  }
  return MergeAroundInner(event, target, list, ctx);
}

}  // namespace

void MergeEvent(EditEvent* event, MergeTarget* list, EdlContext* ctx) {
  int32_t position = 0;
  for (;;) {
    TargetEvent target = FirstAbsorbing(list, position, event);
    if (target.event == nullptr) break;
    int32_t count = TargetCount(list);
    Walk walk = TakeShare(event, target.event, list, ctx);
    if (walk == Walk::kStop) return;
    if (walk == Walk::kCovered) break;
    // The walk goes on after the target; what was merged before it landed in front of it.
    position = target.position + 1 + (TargetCount(list) - count);
  }
  if (event->recordStart >= event->recordEnd) {
    // Its sub-event copies carry no curve, and a part split off took a half of its own.
    FreeAttachedBlock(event->rubberBand);
    event->rubberBand = nullptr;
    ReleaseEvent(ctx, event);
    return;
  }
  InsertIntoTarget(list, event);
}
