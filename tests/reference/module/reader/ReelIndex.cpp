// The reference for the differential test: the reel table's lookup as the
// literal walk from its first entry.
#include "module/reader/ReelIndex.h"

#include "module/host/HostServices.h"
#include "module/model/RunStatus.h"

struct ReelIndex {
  EdlContext* ctx;
};

ReelIndex* OpenReelIndex(EdlContext* ctx) {
  auto* index = static_cast<ReelIndex*>(Host().NewBlock(static_cast<int32_t>(sizeof(ReelIndex))));
  if (index == nullptr) {
    MarkOutOfMemory();
    return nullptr;
  }
  index->ctx = ctx;
  return index;
}

void CloseReelIndex(ReelIndex* index) {
  if (index != nullptr) Host().FreeBlock(index);
}

ReelEntry* FindReel(const ReelIndex* index, int16_t fileId) {
  EventList* reels = &index->ctx->reels;
  for (ListNode* node = reels->next; node != reels; node = node->next) {
    auto* entry = static_cast<ReelEntry*>(node);
    if (entry->fileId == fileId) return entry;
  }
  return nullptr;
}
