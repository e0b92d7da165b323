/*
 * Serves the host's blocks from the C heap, and gives an allocator that defines only Allocate a
 * zeroing version built on it.
 */
#include "app/host/BlockAllocator.h"

#include <cstdlib>
#include <cstring>

void* BlockAllocator::AllocateClear(size_t bytes) {
  void* block = Allocate(bytes);
  if (block != nullptr) std::memset(block, 0, bytes);
  return block;
}

namespace {

class SystemHeap : public BlockAllocator {
 public:
  void* Allocate(size_t bytes) override { return std::malloc(bytes); }
  void* AllocateClear(size_t bytes) override { return std::calloc(1, bytes); }
  void Release(void* block) override { std::free(block); }
  bool Resize(void*, size_t) override { return true; }
};

}  // namespace

BlockAllocator& SystemAllocator() {
  // Built on the first call; every caller shares this one heap object.
  static SystemHeap heap;
  return heap;
}
