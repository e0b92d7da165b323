#include <cstdint>

#include "module/model/AttachedBlocks.h"
#include "module/video/InsertEvent.h"
#include "module/video/LevelCurves.h"
#include "module/video/Superimpose.h"
#include "module/video/TimelineSearch.h"

// A cover is a gap with the interval of an upper clip, laid over the lower
// list the way InsertEvent lays an event; whatever of a lower clip it hides is
// set aside on pendingEvents instead of being lost.

namespace {

constexpr BandField kKey = BandField::kKeyBand;

/// The first event from `node` on that starts at or after `t`, or the head.
ListNode* UpperNeighbour(EventList* list, ListNode* node, int32_t t) {
  while (node != list && AsEvent(node)->recordStart < t) node = node->next;
  return node;
}

/// Links `event` (if any) at the front of pendingEvents.
void SetAside(EditEvent* event, EdlContext* ctx) {
  if (event != nullptr) ListInsertAfter(event, &ctx->pendingEvents);
}

/// Takes every event between `lo` and `hi` that lies within the cover off
/// `lower`, without its curve: a gap is released, a clip set aside.
void SetAsideCovered(EventList* lower, ListNode* lo, ListNode* hi, const EditEvent* cover, EdlContext* ctx) {
  ListNode* node = lo->next;
  while (node != hi) {
    EditEvent* event = AsEvent(node);
    node = node->next;
    if (event->recordStart < cover->recordStart || event->recordEnd > cover->recordEnd) continue;
    ListUnlink(lower, event);
    // Hidden copies are made without the key curve; split neighbours took halves of their own.
    FreeAttachedBlock(event->keyBand);
    event->keyBand = nullptr;
    if (event->clipRef != 0) {
      SetAside(event, ctx);
      continue;
    }
    FreeAttachedBlock(event->rubberBand);  // a gap's: hidden copies are made of clips only
    event->rubberBand = nullptr;
    ReleaseEvent(ctx, event);
  }
}

/// In *copy, a copy of clip `event` without its curve for the part the cover
/// hides; null for a gap, which leaves nothing to set aside. False when the
/// pool has no event.
bool NewHiddenCopy(const EditEvent* event, const EditEvent* cover, EdlContext* ctx, EditEvent** copy) {
  *copy = nullptr;
  if (event->clipRef == 0) return true;
  *copy = NewEventCopy(ctx, event);
  if (*copy == nullptr) return false;
  (*copy)->keyBand = nullptr;
  if (cover->recordStart > event->recordStart) (*copy)->recordStart = cover->recordStart;
  if (cover->recordEnd < event->recordEnd) (*copy)->recordEnd = cover->recordEnd;
  return true;
}

/// Releases what a failed step obtained; `copy` may be null.
void GiveBack(EditEvent* cover, EditEvent* copy, EdlContext* ctx) {
  if (copy != nullptr) ReleaseEvent(ctx, copy);
  ReleaseEvent(ctx, cover);
}

//   split:   | Y ........ |   ->   | Y | cover | Y2 |
/// The cover lies strictly inside `y`. False without memory: nothing changed
/// (cover and copy released) when no second half was to be had.
bool CoverInside(EditEvent* cover, EditEvent* y, EditEvent* copy, EdlContext* ctx) {
  EditEvent* y2 = NewEvent(ctx);
  if (y2 == nullptr) {
    GiveBack(cover, copy, ctx);
    return false;
  }
  CopyEvent(y2, y);
  if (!SplitEventBand(y2, y, cover->recordEnd, kKey)) {
    ReleaseEvent(ctx, y2);
    GiveBack(cover, copy, ctx);
    return false;
  }
  SetAside(copy, ctx);
  bool cut = DropBandAfter(y, cover->recordStart, kKey);
  ListInsertAfter(y2, y);
  ListInsertAfter(cover, y);
  y->recordEnd = cover->recordStart;
  y2->recordStart = cover->recordEnd;
  return cut;
}

/// One partly covered event `y` is left between `lo` and the upper neighbour.
bool CoverOne(EditEvent* cover, EditEvent* y, ListNode* lo, EditEvent* copy, EdlContext* ctx) {
  int32_t s = cover->recordStart;
  int32_t t = cover->recordEnd;
  if (y->recordStart < s && y->recordEnd > t) return CoverInside(cover, y, copy, ctx);
  SetAside(copy, ctx);
  if (y->recordStart >= s) {  // the cover hides y's beginning
    bool cut = DropBandBefore(y, t, kKey);
    y->recordStart = t;
    ListInsertAfter(cover, lo);
    return cut;
  }
  bool cut = DropBandAfter(y, s, kKey);  // the cover hides y's end
  y->recordEnd = s;
  ListInsertAfter(cover, y);
  return cut;
}

//   two:   | Y ..... | Z ..... |   ->   | Y | cover | Z |
/// `y` reaches into the cover from before, `z` out of it behind.
bool CoverTwo(EditEvent* cover, EditEvent* y, EditEvent* z, EditEvent* copyY, EditEvent* copyZ,
              EdlContext* ctx) {
  SetAside(copyY, ctx);
  bool cutY = DropBandAfter(y, cover->recordStart, kKey);
  ListInsertAfter(cover, y);
  SetAside(copyZ, ctx);
  bool cutZ = DropBandBefore(z, cover->recordEnd, kKey);
  y->recordEnd = cover->recordStart;
  z->recordStart = cover->recordEnd;
  return cutY && cutZ;
}

/// Lays `cover` over `lower`. False without memory: the cover is then
/// released unless it is linked already.
bool LayCover(EditEvent* cover, EventList* lower, ListNode* lo, ListNode* hi, EdlContext* ctx) {
  SetAsideCovered(lower, lo, hi, cover, ctx);
  if (lo->next == hi) {
    ListInsertAfter(cover, lo);
    return true;
  }
  EditEvent* y = AsEvent(lo->next);
  EditEvent* copyY = nullptr;
  if (!NewHiddenCopy(y, cover, ctx, &copyY)) {
    ReleaseEvent(ctx, cover);
    return false;
  }
  if (y->next == hi) return CoverOne(cover, y, lo, copyY, ctx);
  EditEvent* z = AsEvent(y->next);
  EditEvent* copyZ = nullptr;
  if (!NewHiddenCopy(z, cover, ctx, &copyZ)) {
    GiveBack(cover, copyY, ctx);
    return false;
  }
  return CoverTwo(cover, y, z, copyY, copyZ, ctx);
}

}  // namespace

bool HideUnderTrack(EventList* upper, EventList* lower, EdlContext* ctx) {
  TrackCursor cursor = OpenTrackCursor(lower);
  for (EditEvent* x = FirstEvent(upper); x != nullptr; x = NextEvent(upper, x)) {
    if (x->clipRef == 0) continue;
    EditEvent* cover = NewEvent(ctx);
    if (cover == nullptr) return false;
    cover->recordStart = x->recordStart;
    cover->recordEnd = x->recordEnd;
    ListNode* lo = LastEndingBy(&cursor, cover->recordStart);
    ListNode* hi = UpperNeighbour(lower, lo->next, cover->recordEnd);
    bool laid = LayCover(cover, lower, lo, hi, ctx);
    NoteChangedBetween(&cursor, lo, hi);  // only the events between the neighbours changed
    if (!laid) return false;
  }
  MergeGaps(lower, ctx);
  return true;
}
