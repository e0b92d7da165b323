#include "module/video/TimelineSearch.h"

#include "module/video/InsertEvent.h"

namespace {

bool IsGap(ListNode* node, const EventList* list) { return node != list && AsEvent(node)->clipRef == 0; }

/// True when `b`, which follows `a` (either may be the head), keeps the
/// order of ends.
bool EndsInOrder(ListNode* a, ListNode* b, const EventList* list) {
  return a == list || b == list || AsEvent(a)->recordEnd <= AsEvent(b)->recordEnd;
}

/// Checks the pairs of neighbours from `from` up to `to` (either may be the
/// head: from the first, up to the last).
void CheckStretch(TrackCursor* cursor, ListNode* from, ListNode* to) {
  EventList* list = cursor->list;
  ListNode* node = from == list ? list->next : from;
  while (node != list) {
    ListNode* next = node->next;
    if (!EndsInOrder(node, next, list)) cursor->endsInOrder = false;
    if (IsGap(node, list) && IsGap(next, list)) cursor->gapsMerged = false;
    if (node == to) break;
    node = next;
  }
}

/// A changed stretch not yet merged counts as one whose gaps may touch.
void SettleChanges(TrackCursor* cursor) {
  if (cursor->changedFrom == nullptr) return;
  CheckStretch(cursor, cursor->changedFrom, cursor->changedTo);
  cursor->changedFrom = cursor->changedTo = nullptr;
}

/// The walk from the first event.
EditEvent* WalkToFirstEndingAfter(EventList* list, int32_t t) {
  for (ListNode* node = list->next; node != list; node = node->next) {
    if (AsEvent(node)->recordEnd > t) return AsEvent(node);
  }
  return nullptr;
}

/// The walk back from the last event.
ListNode* WalkBackToLastEndingBy(EventList* list, int32_t t) {
  ListNode* node = list->prev;
  while (node != list && AsEvent(node)->recordEnd > t) node = node->prev;
  return node;
}

}  // namespace

TrackCursor OpenTrackCursor(EventList* list) {
  TrackCursor cursor{list, nullptr, true, true, nullptr, nullptr};
  CheckStretch(&cursor, list, list);
  return cursor;
}

EditEvent* FirstEndingAfter(TrackCursor* cursor, int32_t t) {
  EventList* list = cursor->list;
  if (!cursor->endsInOrder) return WalkToFirstEndingAfter(list, t);
  // Ends in order: the events ending by t come first, so the answer is the
  // first event ending after t whose predecessor does not.
  EditEvent* event = cursor->at != nullptr ? cursor->at : FirstEvent(list);
  while (event != nullptr && event->recordEnd <= t) {
    cursor->at = event;
    event = NextEvent(list, event);
  }
  if (event == nullptr) return nullptr;
  for (EditEvent* before = PrevEvent(list, event); before != nullptr && before->recordEnd > t;
       before = PrevEvent(list, event)) {
    event = before;
  }
  cursor->at = event;
  return event;
}

ListNode* LastEndingBy(TrackCursor* cursor, int32_t t) {
  EventList* list = cursor->list;
  if (!cursor->endsInOrder) return WalkBackToLastEndingBy(list, t);
  EditEvent* after = FirstEndingAfter(cursor, t);
  ListNode* lo = after == nullptr ? list->prev : after->prev;
  // The callers may drop events after lo, never lo itself: the next search starts there.
  cursor->at = lo == list ? nullptr : AsEvent(lo);
  return lo;
}

void NoteChanged(TrackCursor* cursor, EditEvent* event) {
  EventList* list = cursor->list;
  ListNode* from = event;
  ListNode* to = event;
  for (int k = 0; k < 3 && from != list; ++k) from = from->prev;
  for (int k = 0; k < 3 && to != list; ++k) to = to->next;
  CheckStretch(cursor, from, to);
}

void NoteChangedBetween(TrackCursor* cursor, ListNode* from, ListNode* to) { CheckStretch(cursor, from, to); }

int16_t InsertEventNear(EditEvent* event, TrackCursor* cursor, EdlContext* ctx) {
  SettleChanges(cursor);
  ListNode* lo = LastEndingBy(cursor, event->recordStart);
  ListNode* hi = nullptr;
  int16_t status = InsertEventAfter(event, cursor->list, lo, ctx, &hi);
  // Ends stay in order in the stretch only if they are in order there now;
  // gaps that touch there are MergeGapsNear's to join.
  cursor->changedFrom = lo;
  cursor->changedTo = hi;
  bool gapsMerged = cursor->gapsMerged;
  CheckStretch(cursor, lo, hi);
  cursor->gapsMerged = gapsMerged;
  return status;
}

void MergeGapsNear(TrackCursor* cursor, EdlContext* ctx) {
  EventList* list = cursor->list;
  if (!cursor->gapsMerged || cursor->changedFrom == nullptr) {
    MergeGaps(list, ctx);
    cursor->at = nullptr;
    cursor->gapsMerged = true;
    cursor->changedFrom = cursor->changedTo = nullptr;
    return;
  }
  // Elsewhere no gap follows a gap: every run of gaps lies in the changed
  // stretch, and its first gap is there too (the pair in front is unchanged).
  ListNode* node = cursor->changedFrom == list ? list->next : cursor->changedFrom;
  ListNode* last = cursor->changedTo;
  while (node != list) {
    if (IsGap(node, list) && IsGap(node->next, list)) {
      EditEvent* absorbed = AsEvent(node->next);
      AsEvent(node)->recordEnd = absorbed->recordEnd;
      if (cursor->at == absorbed) cursor->at = AsEvent(node);
      if (last == absorbed) last = node;
      ListUnlink(list, absorbed);
      ReleaseEvent(ctx, absorbed);
      continue;
    }
    if (node == last) break;
    node = node->next;
  }
  cursor->changedFrom = cursor->changedTo = nullptr;
}

EditEvent* FirstStartingFrom(StartSearch* search, int32_t t) {
  // The last search passed only events that start before its time: a search
  // for a time no earlier passes them too.
  bool fromLast = search->searched && search->before <= t;
  if (fromLast && search->from == nullptr) return nullptr;  // every event starts before
  EditEvent* event = fromLast ? search->from : FirstEvent(search->list);
  while (event != nullptr && event->recordStart < t) event = NextEvent(search->list, event);
  search->searched = true;
  search->from = event;
  search->before = t;
  return event;
}
