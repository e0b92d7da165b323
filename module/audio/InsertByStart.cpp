#include "module/audio/InsertByStart.h"

void InsertByStart(StartCursor* cursor, EditEvent* event) {
  EventList* list = cursor->list;
  // The search that placed the last event passed only events starting at or
  // before it: an event that starts no earlier passes them too.
  bool fromLast = cursor->last != nullptr && cursor->last->recordStart <= event->recordStart;
  ListNode* node = fromLast ? cursor->last->next : list->next;
  while (node != list && AsEvent(node)->recordStart <= event->recordStart) node = node->next;
  ListInsertAfter(event, node->prev);
  cursor->last = event;
}
