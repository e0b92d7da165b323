// The reference for the differential test: the literal walk from the list's
// first event for every insertion.
#include "module/audio/InsertByStart.h"

void InsertByStart(StartCursor* cursor, EditEvent* event) {
  EventList* list = cursor->list;
  ListNode* position = list->next;
  while (position != list && AsEvent(position)->recordStart <= event->recordStart) position = position->next;
  ListInsertAfter(event, position->prev);
}
