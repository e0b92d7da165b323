/*
 * Checks that the registry of attached blocks counts those still held, and that teardown leaves no
 * memory behind, whether some blocks were freed earlier or a request failed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "module/model/AttachedBlocks.h"
#include "tests/support/TestHost.h"

TEST(AttachedBlocks, TeardownFreesWhatIsLeftOnce) {
  TestHost host;
  std::vector<void*> blocks;
  for (int i = 0; i < 300; ++i) blocks.push_back(NewAttachedBlock(10, i % 2 == 0));
  // Frees indices 0, 3, up to 297: 100 of the 300, leaving 200 for the teardown.
  for (int i = 0; i < 300; i += 3) FreeAttachedBlock(blocks[static_cast<size_t>(i)]);
  EXPECT_EQ(AttachedBlockCount(), 200);
  FreeAllAttachedBlocks();
  EXPECT_EQ(AttachedBlockCount(), 0);
  EXPECT_EQ(host.Memory().LiveBlocks(), 0);
}

TEST(AttachedBlocks, FailedRequestRegistersNothing) {
  TestHost host;
  host.Allocator().FailRequest(2);  // the first request grows the registry, the second is the block
  EXPECT_EQ(NewAttachedBlock(10, true), nullptr);
  EXPECT_EQ(AttachedBlockCount(), 0);
  FreeAllAttachedBlocks();
  EXPECT_EQ(host.Memory().LiveBlocks(), 0);
}
