// The reference for the differential test: the letter list's search as the
// literal walk from its first entry, and its head as two links.
#include "module/edl/ReelLetterSearch.h"

#include "module/host/HostServices.h"

ReelLetterList NewReelLetterHead() {
  auto* letters = static_cast<ReelLetterList>(Host().NewBlock(static_cast<int32_t>(sizeof(ListNode))));
  if (letters != nullptr) ListInit(letters);
  return letters;
}

void FreeReelLetterHead(ReelLetterList letters) { Host().FreeBlock(letters); }

ReelLetterEntry* FindReelEntry(ReelLetterList letters, const char* name) {
  for (ListNode* node = letters->next; node != letters; node = node->next) {
    if (Host().lstrcmpi(static_cast<ReelLetterEntry*>(node)->name, name) == 0) {
      return static_cast<ReelLetterEntry*>(node);
    }
  }
  return nullptr;
}

void AppendReelEntry(ReelLetterList letters, ReelLetterEntry* entry, const char*) {
  ListInsertAfter(entry, letters->prev);
}

int32_t ReelEntryCount(ReelLetterList letters) {
  int32_t count = 0;
  for (ListNode* node = letters->next; node != letters; node = node->next) ++count;
  return count;
}
