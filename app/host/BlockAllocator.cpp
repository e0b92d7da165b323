#include "app/host/BlockAllocator.h"

#include <cstdlib>

namespace {

class SystemHeap : public BlockAllocator {
 public:
  void* Allocate(size_t bytes) override { return std::malloc(bytes); }
  void Release(void* block) override { std::free(block); }
  bool Resize(void*, size_t) override { return true; }
};

}  // namespace

BlockAllocator& SystemAllocator() {
  static SystemHeap heap;
  return heap;
}
