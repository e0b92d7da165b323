#include <gtest/gtest.h>

#include "app/host/ChunkStore.h"
#include "module/model/ChunkTags.h"

namespace {

// A lookup by id finds the first child with that id, whether the parent has
// a few children (scanned) or many (looked up in a map), also for children
// added after the map was made.
TEST(ChunkStore, FindsTheFirstChildWithAnId) {
  for (int count : {3, 8, 9, 1000}) {
    ChunkStore store;
    ChunkRef parent = store.Add(0, kTagCLPB, 0);
    std::vector<ChunkRef> clips;
    for (int i = 0; i < count; ++i) clips.push_back(store.Add(parent, kTagCLIP, i % 5 == 4 ? 2 : i));
    store.Add(parent, kTagRATE, 1);  // another tag does not count
    EXPECT_EQ(store.Find(kTagCLIP, 2, -1, parent), clips[2]) << count;
    EXPECT_EQ(store.Find(kTagCLIP, count + 1, -1, parent), 0) << count;
    ChunkRef late = store.Add(parent, kTagCLIP, count + 1);
    store.Add(parent, kTagCLIP, count + 1);
    store.Add(parent, kTagCLIP, 2);
    EXPECT_EQ(store.Find(kTagCLIP, count + 1, -1, parent), late) << count;
    EXPECT_EQ(store.Find(kTagCLIP, 2, -1, parent), clips[2]) << count;
    EXPECT_EQ(store.Find(kTagCLIP, -1, 1, parent), clips[1]) << count;
    EXPECT_EQ(store.Find(kTagRATE, 1, -1, parent), store.Find(kTagRATE, -1, 0, parent));
  }
}

TEST(ChunkStore, AnsweredLookupCanBeMadeToFail) {
  ChunkStore store;
  ChunkRef parent = store.Add(0, kTagCLPB, 0);
  ChunkRef clip = store.Add(parent, kTagCLIP, 7);
  store.FailLookup(2);
  EXPECT_EQ(store.Find(kTagCLIP, 7, -1, parent), clip);
  EXPECT_EQ(store.Find(kTagCLIP, 7, -1, parent), 0);
  EXPECT_EQ(store.Find(kTagCLIP, 7, -1, parent), clip);
}

}  // namespace
