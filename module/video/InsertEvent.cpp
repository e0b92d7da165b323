#include "module/video/InsertEvent.h"

#include "module/model/AttachedBlocks.h"
#include "module/video/LevelCurves.h"

namespace {

/// The last node ending at or before `start`: an event, or the head.
ListNode* LowerNeighbour(EventList* list, int32_t start) {
  ListNode* node = list->prev;
  while (node != list && AsEvent(node)->recordEnd > start) node = node->prev;
  return node;
}

/// The first node after `lo` starting at or after `end`: an event, or the head.
ListNode* UpperNeighbour(EventList* list, ListNode* lo, int32_t end) {
  ListNode* node = lo->next;
  while (node != list && AsEvent(node)->recordStart < end) node = node->next;
  return node;
}

/// Unlinks and releases every event between the neighbours that lies wholly
/// inside [start, end), freeing its level curve first.
void RemoveCovered(EventList* list, ListNode* lo, ListNode* hi, int32_t start, int32_t end, EdlContext* ctx) {
  ListNode* node = lo->next;
  while (node != hi) {
    EditEvent* covered = AsEvent(node);
    node = node->next;
    if (covered->recordStart < start || covered->recordEnd > end) continue;
    ListUnlink(list, covered);
    // Splits gave every part its own curve; a copy sharing this one is an outgoing event, never read.
    FreeAttachedBlock(covered->rubberBand);
    ReleaseEvent(ctx, covered);
  }
}

//   | Y ........ |   ->   | Y | E | Y2 |
/// Splits `y` around `event` and links the three; -1 (y as it was, event not
/// linked) when no event or no memory for the curve was to be had.
int16_t SplitAround(EditEvent* y, EditEvent* event, EdlContext* ctx) {
  EditEvent* y2 = NewEventCopy(ctx, y);
  if (y2 == nullptr) return -1;
  if (!SplitEventBand(y2, y, event->recordEnd)) {
    ReleaseEvent(ctx, y2);
    return -1;
  }
  DropBandAfter(y, event->recordStart);
  ListInsertAfter(y2, y);
  ListInsertAfter(event, y);
  y->recordEnd = event->recordStart;
  y2->recordStart = event->recordEnd;
  return 0;
}

/// One event `y` is partly covered: cut back its start or its end, or split it.
int16_t CutBackOne(EditEvent* y, EditEvent* event, ListNode* lo, EdlContext* ctx) {
  if (y->recordStart >= event->recordStart) {  // | E | Y |
    DropBandBefore(y, event->recordEnd);
    y->recordStart = event->recordEnd;
    ListInsertAfter(event, lo);
    return 0;
  }
  if (y->recordEnd <= event->recordEnd) {  // | Y | E |
    DropBandAfter(y, event->recordStart);
    y->recordEnd = event->recordStart;
    ListInsertAfter(event, y);
    return 0;
  }
  return SplitAround(y, event, ctx);
}

//   | Y ....|.. Z |   ->   | Y | E | Z |
/// `y` and the event after it are both partly covered: cut back both.
void CutBackTwo(EditEvent* y, EditEvent* event) {
  DropBandAfter(y, event->recordStart);
  ListInsertAfter(event, y);
  EditEvent* z = AsEvent(event->next);
  DropBandBefore(z, event->recordEnd);
  y->recordEnd = event->recordStart;
  z->recordStart = event->recordEnd;
}

}  // namespace

int16_t InsertEvent(EditEvent* event, EventList* list, EdlContext* ctx) {
  ListNode* hi = nullptr;
  return InsertEventAfter(event, list, LowerNeighbour(list, event->recordStart), ctx, &hi);
}

int16_t InsertEventAfter(EditEvent* event, EventList* list, ListNode* lo, EdlContext* ctx, ListNode** upper) {
  ListNode* hi = UpperNeighbour(list, lo, event->recordEnd);
  *upper = hi;
  RemoveCovered(list, lo, hi, event->recordStart, event->recordEnd, ctx);
  ListNode* y = lo->next;
  if (y == hi) {
    ListInsertAfter(event, lo);
    return 0;
  }
  if (y->next == hi) return CutBackOne(AsEvent(y), event, lo, ctx);
  CutBackTwo(AsEvent(y), event);
  return 0;
}
