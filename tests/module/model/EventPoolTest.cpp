#include <gtest/gtest.h>

#include "module/model/EdlContext.h"
#include "tests/support/TestHost.h"

TEST(NewEvent, HandsOutBlockFromItsLastEvent) {
  TestHost host;
  EdlContext* ctx = NewWorkspace();
  ASSERT_NE(ctx, nullptr);
  ctx->eventsPerBlock = 10;
  EditEvent* first = NewEvent(ctx);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, &ctx->blocks[0][9]);
  FreeWorkspace(ctx);
  EXPECT_EQ(host.Memory().LiveBlocks(), 0);
}
