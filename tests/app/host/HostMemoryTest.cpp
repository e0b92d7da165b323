/*
 * Exercises the host's block allocator: its count of live blocks, the recorded sizes, the last
 * error and resizing without moving. A failing allocator is put behind it to refuse chosen
 * requests by number, so that the error paths can be reached without running out of memory. Blocks
 * belong to the HostMemory that made them and are freed through it.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "app/host/HostMemory.h"
#include "tests/support/FailingAllocator.h"

namespace {

// What LastError gives after a refused request; a request that succeeds sets it back to 0.
constexpr int16_t kNoMemory = -108;

TEST(HostMemory, CountsLiveBlocks) {
  HostMemory memory;
  void* a = memory.NewBlock(10, false);
  // A block of no bytes is still a real block: it has an address, counts as live and must be
  // freed.
  void* b = memory.NewBlock(0, true);
  void* c = memory.NewBlock(100, true);
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(memory.LiveBlocks(), 3);
  memory.FreeBlock(b);
  EXPECT_EQ(memory.LiveBlocks(), 2);
  // Freeing null is allowed and leaves the count alone.
  memory.FreeBlock(nullptr);
  EXPECT_EQ(memory.LiveBlocks(), 2);
  memory.FreeBlock(a);
  memory.FreeBlock(c);
  EXPECT_EQ(memory.LiveBlocks(), 0);
}

// Freeing blocks in any order leaves every other block's record as it was.
TEST(HostMemory, FreeingKeepsTheOtherBlocks) {
  HostMemory memory;
  void* blocks[5];
  for (int i = 0; i < 5; ++i) blocks[i] = memory.NewBlock(10 * (i + 1), false);
  // Takes out a middle block, the last and then the first, leaving the blocks of 30 and 40 bytes,
  // whose sizes must still be found under their own addresses.
  for (int freed : {1, 4, 0}) memory.FreeBlock(blocks[freed]);
  EXPECT_EQ(memory.LiveBlocks(), 2);
  EXPECT_EQ(memory.BlockSize(blocks[2]), 30);
  EXPECT_EQ(memory.BlockSize(blocks[3]), 40);
  EXPECT_TRUE(memory.ResizeInPlace(blocks[3], 47));
  EXPECT_EQ(memory.BlockSize(blocks[3]), 47);
  memory.FreeBlock(blocks[3]);
  memory.FreeBlock(blocks[2]);
  EXPECT_EQ(memory.LiveBlocks(), 0);
}

TEST(HostMemoryDeathTest, FreeingABlockOfAnotherHostAborts) {
  HostMemory memory;
  HostMemory other;
  void* theirs = other.NewBlock(8, false);
  // The death test runs this statement in a child process, so in the parent the block is still
  // live and is freed below by its owner.
  EXPECT_DEATH(memory.FreeBlock(theirs), "");
  other.FreeBlock(theirs);
}

TEST(HostMemory, BlockSizeAndClearing) {
  HostMemory memory;
  auto* clear = static_cast<unsigned char*>(memory.NewBlock(24, true));
  auto* raw = static_cast<unsigned char*>(memory.NewBlock(24, false));
  EXPECT_EQ(memory.BlockSize(clear), 24);
  EXPECT_EQ(memory.BlockSize(raw), 24);
  for (int i = 0; i < 24; ++i) EXPECT_EQ(clear[i], 0) << i;
  // Unset bytes of a plain block are not zero, so code that reads them shows up.
  EXPECT_NE(std::memcmp(raw, clear, 24), 0);
  memory.FreeBlock(clear);
  memory.FreeBlock(raw);
}

// The allocator counts requests from 1, and a resize takes a number like a new block does. Here
// the first block is request 1, the refused one 2, the cleared one 3 and the resize 4. The refused
// resize leaves the block at 8 bytes, and two blocks stay live.
TEST(HostMemory, FailsTheRequestsItsAllocatorRefuses) {
  // Declared before the memory that uses it, so that it is destroyed after it.
  FailingAllocator allocator;
  HostMemory memory;
  memory.UseAllocator(allocator);
  allocator.FailRequest(2);
  allocator.FailRequest(4);
  void* first = memory.NewBlock(8, false);
  EXPECT_EQ(memory.LastError(), 0);
  EXPECT_EQ(memory.NewBlock(8, false), nullptr);
  EXPECT_EQ(memory.LastError(), kNoMemory);
  void* third = memory.NewBlock(8, true);
  EXPECT_NE(third, nullptr);
  EXPECT_EQ(memory.LastError(), 0);
  EXPECT_FALSE(memory.ResizeInPlace(third, 4));  // a resize is a request too
  EXPECT_EQ(memory.LastError(), kNoMemory);
  EXPECT_EQ(memory.BlockSize(third), 8);
  EXPECT_EQ(allocator.Requests(), 4);
  EXPECT_EQ(memory.LiveBlocks(), 2);
  memory.FreeBlock(first);
  memory.FreeBlock(third);
}

TEST(HostMemory, FailsFromARequestOnAndBeyondTheLimit) {
  FailingAllocator allocator;
  HostMemory memory;
  memory.UseAllocator(allocator);
  EXPECT_EQ(memory.NewBlock(static_cast<int32_t>(HostMemory::kLargestBlock + 1), false), nullptr);
  EXPECT_EQ(memory.LastError(), kNoMemory);
  EXPECT_EQ(memory.NewBlock(-1, false), nullptr);
  EXPECT_EQ(allocator.Requests(), 0);  // refused before the allocator is asked
  void* block = memory.NewBlock(64, false);
  ASSERT_NE(block, nullptr);
  // The two requests refused for their size never reached the allocator, so the 64-byte block was
  // request 1 and each one from the next on fails.
  allocator.FailFrom(2);
  EXPECT_EQ(memory.NewBlock(1, false), nullptr);
  EXPECT_EQ(memory.NewBlock(1, false), nullptr);
  EXPECT_EQ(memory.LastError(), kNoMemory);
  EXPECT_EQ(memory.LiveBlocks(), 1);
  memory.FreeBlock(block);
}

// A block grows in place only within the slack of its allocation: a block
// of 10 bytes can take 16, never 17, and keeps its bytes and address.
TEST(HostMemory, ResizeInPlaceWithinTheSlack) {
  HostMemory memory;
  auto* block = static_cast<char*>(memory.NewBlock(10, false));
  std::memcpy(block, "0123456789", 10);
  EXPECT_TRUE(memory.ResizeInPlace(block, 16));
  EXPECT_EQ(memory.BlockSize(block), 16);
  EXPECT_FALSE(memory.ResizeInPlace(block, 17));
  EXPECT_EQ(memory.LastError(), kNoMemory);
  EXPECT_EQ(memory.BlockSize(block), 16);
  EXPECT_TRUE(memory.ResizeInPlace(block, 2));
  EXPECT_EQ(memory.LastError(), 0);
  EXPECT_TRUE(memory.ResizeInPlace(block, 16));  // shrinking gave nothing back
  EXPECT_FALSE(memory.ResizeInPlace(block, -1));
  // Only the first two bytes are compared, because the block was shrunk to 2 and the bytes beyond
  // are no longer promised after it grows again.
  EXPECT_EQ(std::memcmp(block, "01", 2), 0);
  memory.FreeBlock(block);
  EXPECT_EQ(memory.LiveBlocks(), 0);
}

}  // namespace
