#include <sanitizer/asan_interface.h>

#include <cassert>
#include <cstdint>
#include <cstring>

#include "module/host/HostConstants.h"
#include "module/host/HostServices.h"
#include "module/model/EdlContext.h"
#include "module/model/RunStatus.h"

namespace {

/// Shows the "Out of Memory" box once for a failed pool request.
void ShowOutOfMemory() {
  Host().MessageBox(nullptr, "Out of Memory", nullptr, MB_SYSTEMMODAL | MB_ICONHAND);
  NoteOutOfMemoryShown();
}

/// Room in the block table for one more block: a full table moves into a
/// host block twice as large. False (after the box) when the host has no
/// memory for it.
bool MakeRoomForBlock(EdlContext* ctx) {
  if (ctx->blockCount < ctx->blockCapacity) return true;
  // The table's entries are pointers to blocks, not the blocks.
  constexpr auto kPointerBytes =
      static_cast<int32_t>(sizeof(EditEvent*));  // NOLINT(bugprone-sizeof-expression)
  EditEvent** table = nullptr;
  if (ctx->blockCapacity <= INT32_MAX / (2 * kPointerBytes)) {
    table = static_cast<EditEvent**>(Host().NewBlock(2 * ctx->blockCapacity * kPointerBytes));
  }
  if (table == nullptr) {
    ShowOutOfMemory();
    return false;
  }
  Host().CopyBytes(ctx->blocks, table, ctx->blockCount * kPointerBytes);
  if (ctx->blocks != ctx->firstBlocks) Host().FreeBlock(ctx->blocks);
  ctx->blocks = table;
  ctx->blockCapacity *= 2;
  return true;
}

/// A block of eventsPerBlock events, halving the size once on failure (the
/// halved size stays for later blocks); null after the second failure.
EditEvent* NewEventBlock(EdlContext* ctx) {
  auto bytes = [ctx] { return ctx->eventsPerBlock * static_cast<int32_t>(sizeof(EditEvent)); };
  if (auto* block = static_cast<EditEvent*>(Host().NewBlock(bytes()))) return block;
  ctx->eventsPerBlock /= 2;
  if (ctx->eventsPerBlock > 0) {
    if (auto* block = static_cast<EditEvent*>(Host().NewBlock(bytes()))) return block;
  }
  ShowOutOfMemory();
  return nullptr;
}

/// The newest block's next event never handed out, taking a new block when
/// it has none left; null when no block can be had. A block's events go out
/// from its last to its first, as they would if the whole block had been
/// put on the free list one after the other, but an event's memory is first
/// touched when it is handed out, so a block sized for the largest need
/// costs only the pages the run uses.
EditEvent* TakeUntouchedEvent(EdlContext* ctx) {
  if (ctx->untouchedEvents == 0) {
    if (ctx->eventsPerBlock <= 0 || !MakeRoomForBlock(ctx)) return nullptr;
    EditEvent* block = NewEventBlock(ctx);
    if (block == nullptr) return nullptr;
    ctx->blocks[ctx->blockCount] = block;
    ++ctx->blockCount;
    ctx->untouchedEvents = ctx->eventsPerBlock;
  }
  --ctx->untouchedEvents;
  return &ctx->blocks[ctx->blockCount - 1][ctx->untouchedEvents];
}

// Debug and sanitizer builds fill a released event's fields (all but the
// free list's links) with a pattern and tell AddressSanitizer they are off
// limits until the event is handed out again, so a stale use shows at once.
#if !defined(NDEBUG) || defined(__SANITIZE_ADDRESS__)
constexpr bool kPoisonReleased = true;
#else
constexpr bool kPoisonReleased = false;
#endif
constexpr int kReleasedByte = 0xDD;

void PoisonReleased(EditEvent* event) {
  if (!kPoisonReleased) return;
  unsigned char* fields = reinterpret_cast<unsigned char*>(event) + sizeof(ListNode);
  std::memset(fields, kReleasedByte, sizeof(EditEvent) - sizeof(ListNode));
  ASAN_POISON_MEMORY_REGION(fields, sizeof(EditEvent) - sizeof(ListNode));
}

}  // namespace

EditEvent* NewEvent(EdlContext* ctx) {
  ListNode* node = ListPopFirst(&ctx->freeEvents);
  EditEvent* event = node != nullptr ? AsEvent(node) : TakeUntouchedEvent(ctx);
  if (event == nullptr) {
    MarkOutOfMemory();
    return nullptr;
  }
  ASAN_UNPOISON_MEMORY_REGION(event, sizeof(EditEvent));
  Host().FillBytes(event, sizeof(EditEvent), 0);
  ListInit(&event->subEvents);
  return event;
}

EditEvent* NewEventCopy(EdlContext* ctx, const EditEvent* source) {
  EditEvent* copy = NewEvent(ctx);
  if (copy != nullptr) CopyEvent(copy, source);
  return copy;
}

void ReleaseEvent(EdlContext* ctx, EditEvent* event) {
  assert(ListIsUnlinked(event) && "an event is unlinked from its list before it is released");
  PoisonReleased(event);
  ListInsertAfter(event, &ctx->freeEvents);
}
