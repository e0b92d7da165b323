#include "module/model/AttachedBlocks.h"

#include <cassert>
#include <cstdint>

#include "module/host/HostServices.h"
#include "module/model/RunStatus.h"

namespace {

// An open-addressing set of block addresses with linear probing, kept in one
// host block. A slot is empty (null), a tombstone, or a registered block.
void* const kTombstone = reinterpret_cast<void*>(uintptr_t{1});

struct Registry {
  void** slots = nullptr;
  int32_t capacity = 0;  // a power of two, or 0
  int32_t used = 0;      // registered blocks and tombstones
  int32_t live = 0;      // registered blocks
};

Registry gRegistry;  // per run: emptied by the teardown

uint32_t SlotOf(const void* block, int32_t capacity) {
  auto bits = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(block));
  bits ^= bits >> 33;
  bits *= 0xff51afd7ed558ccdULL;
  bits ^= bits >> 33;
  return static_cast<uint32_t>(bits) & static_cast<uint32_t>(capacity - 1);
}

void Place(void** slots, int32_t capacity, void* block) {
  uint32_t i = SlotOf(block, capacity);
  while (slots[i] != nullptr) i = (i + 1) & static_cast<uint32_t>(capacity - 1);
  slots[i] = block;
}

/// Room for one more entry, growing the table at half load; false without memory.
bool Reserve() {
  if (2 * (gRegistry.used + 1) <= gRegistry.capacity) return true;
  int32_t capacity = gRegistry.capacity == 0 ? 64 : 2 * gRegistry.capacity;
  if (2 * (gRegistry.live + 1) <= gRegistry.capacity) capacity = gRegistry.capacity;  // tombstones only
  auto bytes = static_cast<int32_t>(sizeof(void*)) * capacity;
  auto** slots = static_cast<void**>(Host().NewClearBlock(bytes));
  if (slots == nullptr) return false;
  for (int32_t i = 0; i < gRegistry.capacity; ++i) {
    void* block = gRegistry.slots[i];
    if (block != nullptr && block != kTombstone) Place(slots, capacity, block);
  }
  if (gRegistry.slots != nullptr) Host().FreeBlock(gRegistry.slots);
  gRegistry.slots = slots;
  gRegistry.capacity = capacity;
  gRegistry.used = gRegistry.live;
  return true;
}

/// The slot holding `block`, or -1.
int32_t Find(const void* block) {
  if (gRegistry.capacity == 0 || block == nullptr || block == kTombstone) return -1;
  uint32_t i = SlotOf(block, gRegistry.capacity);
  while (gRegistry.slots[i] != nullptr) {
    if (gRegistry.slots[i] == block) return static_cast<int32_t>(i);
    i = (i + 1) & static_cast<uint32_t>(gRegistry.capacity - 1);
  }
  return -1;
}

}  // namespace

void* NewAttachedBlock(int32_t size, bool clear) {
  if (!Reserve()) {
    MarkOutOfMemory();
    return nullptr;
  }
  void* block = clear ? Host().NewClearBlock(size) : Host().NewBlock(size);
  if (block == nullptr) {
    MarkOutOfMemory();
    return nullptr;
  }
  Place(gRegistry.slots, gRegistry.capacity, block);
  ++gRegistry.used;
  ++gRegistry.live;
  return block;
}

void FreeAttachedBlock(void* block) {
  int32_t slot = Find(block);
  assert((block == nullptr || slot >= 0) && "an attached block is freed once");
  if (slot < 0) return;
  gRegistry.slots[slot] = kTombstone;
  --gRegistry.live;
  Host().FreeBlock(block);
}

void FreeAllAttachedBlocks() {
  for (int32_t i = 0; i < gRegistry.capacity; ++i) {
    void* block = gRegistry.slots[i];
    if (block != nullptr && block != kTombstone) Host().FreeBlock(block);
  }
  if (gRegistry.slots != nullptr) Host().FreeBlock(gRegistry.slots);
  gRegistry = Registry{};
}

int32_t AttachedBlockCount() { return gRegistry.live; }
