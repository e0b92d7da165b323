#include <gtest/gtest.h>

#include "app/chunks/ChunkStore.h"
#include "module/model/ChunkTags.h"

namespace {

// A lookup by id finds the first child with that id, whether the parent has
// a few children (scanned) or many (looked up in their index, ids out of
// order and repeated), also for children added after the index was made.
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

// Children of several tags under one parent, added interleaved, keep their
// own order, counts and payloads, however long each list is.
TEST(ChunkStore, KeepsEachTagsChildrenInOrder) {
  ChunkStore store;
  ChunkRef track = store.Add(0, kTagTRAK, 0);
  std::vector<ChunkRef> items;
  for (int i = 0; i < 20; ++i) {
    items.push_back(store.Add(track, kTagTREC, 0, PayloadWriter().Int16(i).Take()));
    if (i % 7 == 0) store.Add(track, kTagFAUD, i);
    EXPECT_EQ(store.Find(kTagTREC, -1, i, track), items.back());  // the index grows with the list
  }
  EXPECT_EQ(store.Count(kTagTREC, track), 20);
  EXPECT_EQ(store.Count(kTagFAUD, track), 3);
  EXPECT_EQ(store.Count(kTagRATE, track), 0);
  EXPECT_EQ(store.Find(kTagTREC, -1, 20, track), 0);
  EXPECT_EQ(store.Find(kTagTREC, -1, -2, track), 0);
  EXPECT_EQ(store.Find(kTagFAUD, 14, -1, track), store.Find(kTagFAUD, -1, 2, track));
  for (int i = 0; i < 20; ++i) {
    uint8_t bytes[4] = {};
    int32_t length = 4;
    store.Read(store.Find(kTagTREC, -1, i, track), bytes, &length);
    EXPECT_EQ(length, 2);
    EXPECT_EQ(bytes[0], i);
  }
}

}  // namespace
