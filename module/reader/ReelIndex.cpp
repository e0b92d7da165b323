/*
 * Answers reel lookups from a table with one pointer for each 16-bit file id, filled by a single
 * walk over ctx->reels. The entries stay in that list and are only pointed at, so the index must
 * be opened after the list is built.
 */
#include "module/reader/ReelIndex.h"

#include "module/host/HostServices.h"
#include "module/model/RunStatus.h"

namespace {
constexpr int32_t kFileIds = 65536;

// Ids are signed: -1 becomes slot 65535, not a negative subscript.
int32_t Slot(int16_t fileId) { return static_cast<int32_t>(static_cast<uint16_t>(fileId)); }
}  // namespace

struct ReelIndex {
  ReelEntry* first[kFileIds];  // by file id
};

ReelIndex* OpenReelIndex(EdlContext* ctx) {
  auto* index = static_cast<ReelIndex*>(Host().NewClearBlock(static_cast<int32_t>(sizeof(ReelIndex))));
  if (index == nullptr) {
    MarkOutOfMemory();
    return nullptr;
  }
  for (ListNode* node = ctx->reels.next; node != &ctx->reels; node = node->next) {
    auto* entry = static_cast<ReelEntry*>(node);
    ReelEntry*& slot = index->first[Slot(entry->fileId)];
    if (slot == nullptr) slot = entry;  // a later file with the same id is never found
  }
  return index;
}

void CloseReelIndex(ReelIndex* index) {
  if (index != nullptr) Host().FreeBlock(index);
}

ReelEntry* FindReel(const ReelIndex* index, int16_t fileId) { return index->first[Slot(fileId)]; }
