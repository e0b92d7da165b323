#pragma once
// What tests need to see and set of a workspace's event pool: how many
// events it can still hand out, and a pool that has run dry.

#include <cstdint>

#include "module/model/EdlContext.h"

/// Events the pool hands out before it needs a new block: those released
/// to its free list and those of its newest block never handed out.
inline int32_t SpareEvents(EdlContext* ctx) {
  int32_t released = 0;
  for (ListNode* node = ctx->freeEvents.next; node != &ctx->freeEvents; node = node->next) ++released;
  return released + ctx->untouchedEvents;
}

/// Takes events out of the pool onto `aside` until `keep` are left, and
/// lets the pool grow no more.
inline void StarveEventPool(EdlContext* ctx, int32_t keep, EventList* aside) {
  while (SpareEvents(ctx) > keep) ListInsertAfter(NewEvent(ctx), aside);
  ctx->eventsPerBlock = 0;
}
