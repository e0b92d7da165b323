#include <cstdint>

#include "module/audio/InsertByStart.h"
#include "module/audio/SameChannelTracks.h"
#include "module/model/AttachedBlocks.h"
#include "module/model/RunStatus.h"
#include "module/video/LevelCurves.h"
#include "module/video/SplitEvent.h"
#include "module/video/TransitionInfo.h"

namespace {

/// Whole-event crossfades only up to this length; partial overlaps have no limit.
constexpr int32_t kMaxWholeCrossfade = 255;

/// One walk cursor: a list and its current event (null at the list's end).
struct Cursor {
  EventList* list;
  EditEvent* event;
};

void Advance(Cursor* cursor) { cursor->event = NextEvent(cursor->list, cursor->event); }

/// Moves the cursor to the first later event that ends after `t`, or to the end.
void SkipEndingBy(Cursor* cursor, int32_t t) {
  do {
    Advance(cursor);
  } while (cursor->event != nullptr && cursor->event->recordEnd <= t);
}

//   SplitOffBack(E, t):   E [ ....t.. )   ->   E [ ....)  D [ t.. )
/// Splits off the part of the cursor's event from `t` on as a copy, without a
/// transition, linked after it; false without memory (nothing changed).
bool SplitOffBack(Cursor* cursor, int32_t t, EdlContext* ctx) {
  EditEvent* event = cursor->event;
  EditEvent* back = NewEventCopy(ctx, event);
  if (back == nullptr) return false;
  if (!SplitEventBand(back, event, t)) {
    ReleaseEvent(ctx, back);
    return false;
  }
  back->recordStart = event->recordEnd = t;
  back->transition = nullptr;
  ListInsertAfter(back, event);
  return true;
}

/// Cuts `event` back to end at `t`; its part from t on becomes a sub-event of
/// `carrier`, without curve or transition. False without memory.
bool MoveTailToSubEvent(EditEvent* event, int32_t t, EditEvent* carrier, EdlContext* ctx) {
  EditEvent* tail = NewEventCopy(ctx, event);
  if (tail == nullptr) return false;
  if (!SplitEventBand(tail, event, t)) {
    ReleaseEvent(ctx, tail);
    return false;
  }
  event->recordEnd = tail->recordStart = t;
  FreeAttachedBlock(tail->rubberBand);  // the tail's own half, made by the split just above
  tail->rubberBand = nullptr;
  tail->transition = nullptr;
  ListInsertAfter(tail, carrier->subEvents.prev);
  return true;
}

//   overlap as sub-event:   early [ ...... )              early [ ... )
//                                late [ ...... )   ->            D [ ~~~ ) late [ ... )
//                                                      ~~~ = D carries early's part as a sub-event
/// The overlap becomes a split copy of the later event carrying the earlier
/// event's overlapping part as its sub-event. False without memory.
bool OverlapAsSubEvent(Cursor* early, Cursor* late, EdlContext* ctx) {
  EditEvent* carrier = SplitOffFront(late->event, early->event->recordEnd, ctx);
  if (carrier == nullptr) return false;
  return MoveTailToSubEvent(early->event, carrier->recordStart, carrier, ctx);
}

/// One pass for events that start apart: `early` starts before `late`.
/// False without memory.
bool ResolveStaggered(Cursor* early, Cursor* late, EdlContext* ctx) {
  EditEvent* e = early->event;
  EditEvent* l = late->event;
  if (l->recordStart >= e->recordEnd) {
    SkipEndingBy(early, l->recordStart);
    return true;
  }
  if (e->recordEnd >= l->recordEnd) {
    // The cursors stay: the next pass sees equal starts.
    if (SplitOffFront(early->event, l->recordStart, ctx) == nullptr) return false;
    e->transition = nullptr;
    return true;
  }
  bool crossfade = FadesOutAfter(e, l->recordStart) && FadesInUntil(l, e->recordEnd);
  if (RunOutOfMemory()) return false;
  if (crossfade) {
    MakeCrossfade(e, l, ctx);
  } else if (!OverlapAsSubEvent(early, late, ctx)) {
    return false;
  }
  if (RunOutOfMemory()) return false;
  Advance(early);
  return true;
}

/// A dissolve over the whole of `to` from `from`, which leaves its list
/// without its curve and becomes the dissolve's outgoing event.
bool WholeCrossfade(Cursor* from, Cursor* to) {
  EditEvent* source = from->event;
  EditEvent* target = to->event;
  TransitionInfo* dissolve = NewDissolve(target->recordStart, target->recordEnd, source);
  if (dissolve == nullptr) return false;
  dissolve->effectSourceOffset = target->sourceOffset;
  Advance(from);
  ListUnlink(from->list, source);
  // `source` is now only the dissolve's outgoing event; an outgoing copy of it never reads a curve.
  FreeAttachedBlock(source->rubberBand);
  source->rubberBand = nullptr;
  target->transition = dissolve;  // what it held stays registered: copies may share it
  Advance(to);
  return true;
}

/// True when `from` fades out and `to` fades in over their common interval
/// of `length` frames, short enough for a whole-event crossfade.
bool CrossfadesWhole(EditEvent* from, EditEvent* to, int32_t length) {
  return length <= kMaxWholeCrossfade && FadesOutAfter(from, to->recordStart) &&
         FadesInUntil(to, from->recordEnd);
}

/// One pass for events with the same interval; both cursors move on. False
/// without memory.
bool ResolveSameInterval(Cursor* a, Cursor* b) {
  EditEvent* first = a->event;
  EditEvent* second = b->event;
  int32_t length = first->recordEnd - first->recordStart;
  if (CrossfadesWhole(second, first, length)) return WholeCrossfade(b, a);
  if (RunOutOfMemory()) return false;
  if (CrossfadesWhole(first, second, length)) return WholeCrossfade(a, b);
  if (RunOutOfMemory()) return false;
  // Splits gave every part its own curve; a copy sharing this one is an outgoing event, never read.
  FreeAttachedBlock(second->rubberBand);
  second->rubberBand = nullptr;
  second->transition = nullptr;
  Advance(b);
  ListUnlink(b->list, second);
  ListInsertAfter(second, first->subEvents.prev);
  Advance(a);
  return true;
}

/// One pass of the walk; false without memory.
bool ResolvePass(Cursor* a, Cursor* b, EdlContext* ctx) {
  EditEvent* first = a->event;
  EditEvent* second = b->event;
  if (second->recordStart < first->recordStart) return ResolveStaggered(b, a, ctx);
  if (second->recordStart > first->recordStart) return ResolveStaggered(a, b, ctx);
  if (second->recordEnd == first->recordEnd) return ResolveSameInterval(a, b);
  if (second->recordEnd > first->recordEnd) return SplitOffBack(b, first->recordEnd, ctx);
  return SplitOffBack(a, second->recordEnd, ctx);
}

}  // namespace

void MergeSameChannelTracks(EventList* first, EventList* second, EdlContext* ctx) {
  Cursor a{first, FirstEvent(first)};
  Cursor b{second, FirstEvent(second)};
  while (a.event != nullptr && b.event != nullptr) {
    if (!ResolvePass(&a, &b, ctx)) return;
  }
  StartCursor cursor = StartCursorOn(first);
  while (ListNode* node = ListPopFirst(second)) InsertByStart(&cursor, AsEvent(node));
}
