// The reference for the differential test: every search as the literal walk
// it names, InsertEvent's from the list's last event, and MergeGaps over the
// whole list.
#include "module/video/TimelineSearch.h"

#include "module/video/InsertEvent.h"

TrackCursor OpenTrackCursor(EventList* list) {
  return TrackCursor{list, nullptr, false, false, nullptr, nullptr};
}

EditEvent* FirstEndingAfter(TrackCursor* cursor, int32_t t) {
  EventList* list = cursor->list;
  for (ListNode* node = list->next; node != list; node = node->next) {
    if (AsEvent(node)->recordEnd > t) return AsEvent(node);
  }
  return nullptr;
}

ListNode* LastEndingBy(TrackCursor* cursor, int32_t t) {
  EventList* list = cursor->list;
  ListNode* node = list->prev;
  while (node != list && AsEvent(node)->recordEnd > t) node = node->prev;
  return node;
}

void NoteChanged(TrackCursor*, EditEvent*) {}

void NoteChangedBetween(TrackCursor*, ListNode*, ListNode*) {}

int16_t InsertEventNear(EditEvent* event, TrackCursor* cursor, EdlContext* ctx) {
  return InsertEvent(event, cursor->list, ctx);
}

void MergeGapsNear(TrackCursor* cursor, EdlContext* ctx) { MergeGaps(cursor->list, ctx); }

EditEvent* FirstStartingFrom(StartSearch* search, int32_t t) {
  EditEvent* event = FirstEvent(search->list);
  while (event != nullptr && event->recordStart < t) event = NextEvent(search->list, event);
  return event;
}
