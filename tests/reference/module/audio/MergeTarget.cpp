// The reference for the differential test: MergeEvent's searches as the
// literal walks from the target list's first event.
#include "module/audio/MergeTarget.h"

#include "module/host/HostServices.h"
#include "module/model/RunStatus.h"

struct MergeTarget {
  EventList* list;
};

MergeTarget* OpenMergeTarget(EventList* list) {
  auto* target = static_cast<MergeTarget*>(Host().NewBlock(static_cast<int32_t>(sizeof(MergeTarget))));
  if (target == nullptr) {
    MarkOutOfMemory();
    return nullptr;
  }
  target->list = list;
  return target;
}

void CloseMergeTarget(MergeTarget* target) {
  if (target != nullptr) Host().FreeBlock(target);
}

// The index counts from the head of the list, so events before `position` are stepped over but
// still counted: with `position` 2, the first event asked about is returned as index 2. A null
// event means no match; test that and not the index, as 0 is also the first event's index.
TargetEvent FirstAbsorbing(MergeTarget* target, int32_t position, const EditEvent* event) {
  int32_t at = 0;
  for (ListNode* node = target->list->next; node != target->list; node = node->next, ++at) {
    if (at >= position && Absorbs(AsEvent(node), event)) return {AsEvent(node), at};
  }
  return {nullptr, 0};
}

int32_t TargetCount(const MergeTarget* target) {
  int32_t count = 0;
  for (ListNode* node = target->list->next; node != target->list; node = node->next) ++count;
  return count;
}

bool InsertIntoTarget(MergeTarget* target, EditEvent* event) {
  EventList* list = target->list;
  // Events with an equal start are passed too: into starts 10, 20, 20, 30 a new 20 goes just
  // before the 30. On an empty list the walk ends at the head.
  ListNode* position = list->next;
  while (position != list && AsEvent(position)->recordStart <= event->recordStart) position = position->next;
  ListInsertAfter(event, position->prev);
  return true;
}
