#include "module/host/HostConstants.h"
#include "module/host/HostServices.h"
#include "module/model/EdlContext.h"
#include "module/model/RunStatus.h"

namespace {

/// A block of eventsPerBlock events, halving the size once on failure (the
/// halved size stays for later blocks); null after the second failure.
EditEvent* NewEventBlock(EdlContext* ctx) {
  auto bytes = [ctx] { return ctx->eventsPerBlock * static_cast<int32_t>(sizeof(EditEvent)); };
  if (auto* block = static_cast<EditEvent*>(Host().NewBlock(bytes()))) return block;
  ctx->eventsPerBlock /= 2;
  if (ctx->eventsPerBlock > 0) {
    if (auto* block = static_cast<EditEvent*>(Host().NewBlock(bytes()))) return block;
  }
  Host().MessageBox(nullptr, "Out of Memory", nullptr, MB_SYSTEMMODAL | MB_ICONHAND);
  NoteOutOfMemoryShown();
  return nullptr;
}

}  // namespace

EditEvent* NewEvent(EdlContext* ctx) {
  ListNode* node = ListPopFirst(&ctx->freeEvents);
  if (node == nullptr) {
    if (ctx->blockCount == kMaxEventBlocks || ctx->eventsPerBlock <= 0) {
      MarkOutOfMemory();
      return nullptr;
    }
    EditEvent* block = NewEventBlock(ctx);
    if (block == nullptr) {
      MarkOutOfMemory();
      return nullptr;
    }
    ctx->blocks[ctx->blockCount] = block;
    // Each event goes to the front, so the block's last event is handed out first.
    for (int32_t i = 0; i < ctx->eventsPerBlock; ++i) ListInsertAfter(&block[i], &ctx->freeEvents);
    ++ctx->blockCount;
    node = ListPopFirst(&ctx->freeEvents);
  }
  auto* event = AsEvent(node);
  Host().FillBytes(event, sizeof(EditEvent), 0);
  ListInit(&event->subEvents);
  return event;
}

EditEvent* NewEventCopy(EdlContext* ctx, const EditEvent* source) {
  EditEvent* copy = NewEvent(ctx);
  if (copy != nullptr) CopyEvent(copy, source);
  return copy;
}

void ReleaseEvent(EdlContext* ctx, EditEvent* event) { ListInsertAfter(event, &ctx->freeEvents); }
