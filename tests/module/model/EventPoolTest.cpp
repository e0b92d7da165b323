#include <gtest/gtest.h>
#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "module/model/EdlContext.h"
#include "module/model/RunStatus.h"
#include "tests/support/TestHost.h"

namespace {

/// A workspace whose blocks hold `eventsPerBlock` events; freed and checked at the end.
struct Pool {
  TestHost host;
  EdlContext* ctx = NewWorkspace();
  explicit Pool(int32_t eventsPerBlock) { ctx->eventsPerBlock = eventsPerBlock; }
  ~Pool() {
    FreeWorkspace(ctx);
    EXPECT_EQ(host.Memory().LiveBlocks(), 0);
  }
  /// Makes the next `count` memory requests fail.
  void FailNext(int count) {
    for (int i = 1; i <= count; ++i) host.Allocator().FailRequest(host.Allocator().Requests() + i);
  }
  int32_t BlockBytes(int32_t i) { return host.GetBlockSize(ctx->blocks[i]); }
};

/// True when every byte of `event` is 0 but its empty subEvents, which points at itself.
bool IsCleared(EditEvent* event) {
  if (event->subEvents.next != &event->subEvents || event->subEvents.prev != &event->subEvents) return false;
  std::vector<unsigned char> bytes(sizeof(EditEvent));
  std::memcpy(bytes.data(), event, sizeof(EditEvent));
  // The two links hold addresses even in a cleared event, so they are zeroed in the copy at their
  // byte offset; the scan below can then demand zeros everywhere.
  auto links = reinterpret_cast<unsigned char*>(&event->subEvents) - reinterpret_cast<unsigned char*>(event);
  std::memset(bytes.data() + links, 0, sizeof(ListNode));
  return std::all_of(bytes.begin(), bytes.end(), [](unsigned char b) { return b == 0; });
}

constexpr auto kEventBytes = static_cast<int32_t>(sizeof(EditEvent));

}  // namespace

TEST(NewEvent, HandsOutBlockFromItsLastEvent) {
  Pool pool(10);
  std::vector<EditEvent*> handedOut;
  for (int i = 0; i < 10; ++i) handedOut.push_back(NewEvent(pool.ctx));
  // A block is used from its end: the first event is index 9 and the tenth index 0.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(handedOut[i], &pool.ctx->blocks[0][9 - i]) << i;
  EXPECT_EQ(pool.ctx->blockCount, 1);
  EditEvent* eleventh = NewEvent(pool.ctx);  // takes a second block
  EXPECT_EQ(eleventh, &pool.ctx->blocks[1][9]);
  EXPECT_EQ(pool.ctx->blockCount, 2);
  EXPECT_EQ(pool.BlockBytes(1), 10 * kEventBytes);
}

TEST(NewEvent, HandsOutReleasedEventsBeforeTheBlocksUntouchedOnes) {
  Pool pool(5);
  EditEvent* a = NewEvent(pool.ctx);
  EditEvent* b = NewEvent(pool.ctx);
  EditEvent* block = pool.ctx->blocks[0];
  ListMarkUnlinked(a);
  ListMarkUnlinked(b);
  ReleaseEvent(pool.ctx, a);
  ReleaseEvent(pool.ctx, b);
  std::vector<EditEvent*> order;
  for (int i = 0; i < 6; ++i) order.push_back(NewEvent(pool.ctx));
  // The last released first, then the block's events never handed out, from
  // its last down; then a new block.
  EXPECT_EQ(order, (std::vector<EditEvent*>{b, a, &block[2], &block[1], &block[0], &pool.ctx->blocks[1][4]}));
  EXPECT_EQ(pool.ctx->blockCount, 2);
}

#ifndef NDEBUG
TEST(NewEvent, WritesABlocksEventsOnlyAsTheyAreHandedOut) {
  Pool pool(4);
  NewEvent(pool.ctx);
  const auto* first = reinterpret_cast<const unsigned char*>(&pool.ctx->blocks[0][0]);
  // A debug build of our host fills a fresh block with a pattern; the pool
  // leaves it there until the event is handed out.
  EXPECT_TRUE(std::all_of(first, first + sizeof(EditEvent), [](unsigned char c) { return c == 0xA5; }));
}
#endif

TEST(NewEvent, KeepsTheHalvedSizeAfterAFailedRequest) {
  Pool pool(1000);
  pool.FailNext(1);
  EditEvent* first = NewEvent(pool.ctx);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(pool.ctx->eventsPerBlock, 500);
  EXPECT_EQ(pool.BlockBytes(0), 500 * kEventBytes);
  EXPECT_EQ(first, &pool.ctx->blocks[0][499]);
  // Starts at 1 because `first` already came from this block; 499 more empty it, and the call
  // after the loop needs a second block, again of 500 and not 1000.
  for (int i = 1; i < 500; ++i) NewEvent(pool.ctx);
  EXPECT_EQ(pool.ctx->blockCount, 1);
  EXPECT_NE(NewEvent(pool.ctx), nullptr);
  EXPECT_EQ(pool.ctx->blockCount, 2);
  EXPECT_EQ(pool.BlockBytes(1), 500 * kEventBytes);
  // A retry that succeeds is silent: no message box and no out-of-memory state.
  EXPECT_TRUE(pool.host.calls.empty());
  EXPECT_FALSE(RunOutOfMemory());
}

TEST(NewEvent, ShowsOutOfMemoryWhenEvenHalfABlockFails) {
  Pool pool(10);
  // Covers the request for 10 events and the retry for 5.
  pool.FailNext(2);
  EXPECT_EQ(NewEvent(pool.ctx), nullptr);
  EXPECT_EQ(pool.host.calls, (std::vector<std::string>{"MessageBox Out of Memory"}));
  EXPECT_EQ(pool.ctx->eventsPerBlock, 5);
  EXPECT_EQ(pool.ctx->blockCount, 0);
  EXPECT_TRUE(RunOutOfMemory());
  EXPECT_NE(NewEvent(pool.ctx), nullptr);  // the next request asks for 5 and gets them
  EXPECT_EQ(pool.BlockBytes(0), 5 * kEventBytes);
}

TEST(NewEvent, GrowsPastTheFirstTenBlocksWhileMemoryLasts) {
  // With one event to a block, each NewEvent call below needs a block of its own, which drives the
  // table's growth.
  Pool pool(1);
  std::vector<EditEvent*> events;
  for (int i = 0; i < 45; ++i) {
    events.push_back(NewEvent(pool.ctx));
    ASSERT_NE(events.back(), nullptr) << i;
  }
  EXPECT_EQ(pool.ctx->blockCount, 45);
  EXPECT_EQ(pool.ctx->blockCapacity, 80);  // 10, then 20, 40, 80 in host blocks
  for (int32_t i = 0; i < 45; ++i) EXPECT_EQ(pool.ctx->blocks[i], events[static_cast<size_t>(i)]) << i;
  EXPECT_EQ(pool.host.Memory().LiveBlocks(), 45 + 2);  // the workspace and one table
  EXPECT_TRUE(pool.host.calls.empty());
  EXPECT_FALSE(RunOutOfMemory());
}

TEST(NewEvent, ShowsOutOfMemoryWhenTheTableCannotGrow) {
  Pool pool(1);
  for (int i = 0; i < 10; ++i) ASSERT_NE(NewEvent(pool.ctx), nullptr) << i;
  // A single failure suffices here, since the table is not retried at a smaller size as a block
  // is.
  pool.FailNext(1);  // the larger table
  EXPECT_EQ(NewEvent(pool.ctx), nullptr);
  EXPECT_EQ(pool.host.calls, (std::vector<std::string>{"MessageBox Out of Memory"}));
  EXPECT_EQ(pool.ctx->blockCount, 10);
  // The failed growth leaves the workspace's built-in table in use with its ten entries.
  EXPECT_EQ(pool.ctx->blocks, pool.ctx->firstBlocks);
  EXPECT_TRUE(RunOutOfMemory());
  EXPECT_NE(NewEvent(pool.ctx), nullptr);  // memory back: the table moves, the pool grows
  EXPECT_EQ(pool.ctx->blockCount, 11);
}

TEST(NewEvent, HandsOutEveryEventCleared) {
  Pool pool(2);
  EditEvent* event = NewEvent(pool.ctx);  // from a fresh block, which our host fills with a pattern
  EditEvent* other = NewEvent(pool.ctx);
  ASSERT_TRUE(event && other);
  EXPECT_TRUE(IsCleared(event));
  EXPECT_TRUE(IsCleared(other));

  // Garbage in every field, then just enough repair for a valid release: unlinked, with a
  // well-formed list that holds `other`. The stale sub-event must be gone when the event is handed
  // out again.
  std::memset(reinterpret_cast<unsigned char*>(event), 0x5A, sizeof(EditEvent));
  ListMarkUnlinked(event);
  ListInit(&event->subEvents);
  ListInsertAfter(other, &event->subEvents);
  ReleaseEvent(pool.ctx, event);
  EXPECT_EQ(NewEvent(pool.ctx), event);  // released events come back before a new block is taken
  EXPECT_EQ(pool.ctx->blockCount, 1);
  EXPECT_TRUE(IsCleared(event));
}

#ifndef NDEBUG
TEST(ReleaseEventDeathTest, RefusesAnEventStillOnAList) {
  Pool pool(2);
  EventList list;
  ListInit(&list);
  EditEvent* event = NewEvent(pool.ctx);
  ListInsertAfter(event, &list);
  EXPECT_DEATH(ReleaseEvent(pool.ctx, event), "unlinked from its list before it is released");
  // EXPECT_DEATH runs the release in a child process, so in this one the event is still linked and
  // has to leave the local list before that list goes away.
  ListUnlink(&list, event);
}

TEST(ReleaseEvent, PoisonsTheReleasedEvent) {
  Pool pool(2);
  EditEvent* event = NewEvent(pool.ctx);
  event->recordStart = 12;
  ReleaseEvent(pool.ctx, event);
#if defined(__SANITIZE_ADDRESS__)
  // Reading a poisoned field would itself raise a report, so the sanitizer is asked about the
  // address instead.
  EXPECT_TRUE(__asan_address_is_poisoned(&event->recordStart));
  EXPECT_TRUE(__asan_address_is_poisoned(&event->bReelDone));
#else
  const auto* bytes = reinterpret_cast<const unsigned char*>(&event->recordStart);
  EXPECT_TRUE(std::all_of(bytes, bytes + sizeof(int32_t), [](unsigned char b) { return b == 0xDD; }));
#endif
  // Reuse has to lift the poison as well, because IsCleared reads the whole event.
  EXPECT_EQ(NewEvent(pool.ctx), event);
  EXPECT_TRUE(IsCleared(event));
}
#endif
