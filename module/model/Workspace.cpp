#include "module/host/HostServices.h"
#include "module/model/EdlContext.h"

EdlContext* NewWorkspace() {
  auto* ctx = static_cast<EdlContext*>(Host().NewClearBlock(sizeof(EdlContext)));
  if (ctx == nullptr) return nullptr;
  ListInit(&ctx->pendingEvents);
  ListInit(&ctx->freeEvents);
  ctx->blocks = ctx->firstBlocks;
  ctx->blockCapacity = kFirstEventBlocks;
  return ctx;
}

void FreeWorkspace(EdlContext* ctx) {
  for (int32_t i = 0; i < ctx->blockCount; ++i) Host().FreeBlock(ctx->blocks[i]);
  if (ctx->blocks != ctx->firstBlocks) Host().FreeBlock(ctx->blocks);
  // The reel table may never have been made a list when the run stopped early.
  if (ctx->reels.next != nullptr) {
    while (ListNode* entry = ListPopFirst(&ctx->reels)) Host().FreeBlock(entry);
  }
  Host().FreeBlock(ctx);
}
