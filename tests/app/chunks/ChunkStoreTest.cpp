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

// Each payload ends where the next chunk's starts: empty ones between full
// ones, the last one, and a store that outgrows the room reserved for it.
TEST(ChunkStore, ReadsEachPayloadWhole) {
  ChunkStore store;
  store.Reserve(2, 3, 1);
  const std::vector<std::vector<uint8_t>> payloads = {{1, 2, 3},           {}, {},      {4},
                                                      {5, 6, 7, 8, 9, 10}, {}, {11, 12}};
  std::vector<ChunkRef> chunks;
  for (const auto& payload : payloads) chunks.push_back(store.Add(0, kTagRATE, 0, payload));
  for (size_t k = 0; k < payloads.size(); ++k) {
    uint8_t bytes[16] = {};
    int32_t length = sizeof bytes;
    store.Read(chunks[k], bytes, &length);
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + length), payloads[k]) << k;
  }
  uint8_t two[2];
  int32_t length = sizeof two;
  store.Read(chunks[4], two, &length);
  EXPECT_EQ(length, 2);
  EXPECT_EQ(two[1], 6);
}

// Long lists of two parents each have an index of their own, kept up to
// date as either list grows after both were made.
TEST(ChunkStore, KeepsAnIndexForEachLongList) {
  ChunkStore store;
  ChunkRef first = store.Add(0, kTagTRAK, 0);
  ChunkRef second = store.Add(0, kTagTRAK, 1);
  std::vector<ChunkRef> a, b;
  for (int i = 0; i < 20; ++i) {
    a.push_back(store.Add(first, kTagTREC, 100 + i));
    b.push_back(store.Add(second, kTagTREC, 200 + i));
  }
  EXPECT_EQ(store.Find(kTagTREC, -1, 19, first), a[19]);
  EXPECT_EQ(store.Find(kTagTREC, -1, 19, second), b[19]);
  ChunkRef late = store.Add(first, kTagTREC, 50);
  EXPECT_EQ(store.Find(kTagTREC, -1, 20, first), late);
  EXPECT_EQ(store.Find(kTagTREC, 50, -1, first), late);
  EXPECT_EQ(store.Find(kTagTREC, 50, -1, second), 0);
  EXPECT_EQ(store.Count(kTagTREC, second), 20);
}

}  // namespace
