#include "module/video/InsertEvent.h"

void MergeGaps(EventList* list, EdlContext* ctx) {
  ListNode* node = list->next;
  while (node != list) {
    EditEvent* gap = AsEvent(node);
    if (gap->clipRef == 0 && node->next != list && AsEvent(node->next)->clipRef == 0) {
      // Stay on the gap: the one after the absorbed gap may be a gap too.
      EditEvent* absorbed = AsEvent(node->next);
      gap->recordEnd = absorbed->recordEnd;
      ListUnlink(list, absorbed);
      ReleaseEvent(ctx, absorbed);
    } else {
      node = node->next;
    }
  }
}
