#include "app/host/HostMemory.h"

#include <cassert>
#include <cstdlib>
#include <cstring>

namespace {
constexpr int16_t kMemoryFullError = -108;
constexpr int32_t kSlack = 16;
#ifdef NDEBUG
constexpr bool kFillFreshBlocks = false;
#else
constexpr bool kFillFreshBlocks = true;
#endif
constexpr int kFreshByte = 0xA5;

int32_t CapacityFor(int32_t size) { return (size / kSlack + 1) * kSlack; }

bool Askable(int32_t size) { return size >= 0 && size <= HostMemory::kLargestBlock; }
}  // namespace

HostMemory::~HostMemory() {
  for (auto& [block, info] : blocks_) allocator_->Release(block);
}

void HostMemory::UseAllocator(BlockAllocator& allocator) {
  assert(blocks_.empty() && "UseAllocator while blocks are live");
  allocator_ = &allocator;
}

void* HostMemory::NewBlock(int32_t size, bool clear) {
  lastError_ = kMemoryFullError;
  if (!Askable(size)) return nullptr;
  int32_t capacity = CapacityFor(size);
  auto bytes = static_cast<size_t>(capacity);
  void* block = clear ? allocator_->AllocateClear(bytes) : allocator_->Allocate(bytes);
  if (block == nullptr) return nullptr;
  lastError_ = 0;
  // Debug builds fill fresh blocks with a pattern, so reads of unset bytes
  // show up; a release build leaves them untouched, so that the pages of a
  // block sized for the most a run could need are faulted in only as used.
  if (!clear && kFillFreshBlocks) std::memset(block, kFreshByte, bytes);
  blocks_[block] = Block{size, capacity};
  return block;
}

void HostMemory::FreeBlock(void* block) {
  if (block == nullptr) return;
  auto found = blocks_.find(block);
  assert(found != blocks_.end() && "FreeBlock of a block this host did not hand out");
  if (found == blocks_.end()) std::abort();
  allocator_->Release(block);
  blocks_.erase(found);
}

int32_t HostMemory::BlockSize(void* block) const {
  auto found = blocks_.find(block);
  assert(found != blocks_.end() && "GetBlockSize of an unknown block");
  return found == blocks_.end() ? 0 : found->second.size;
}

bool HostMemory::ResizeInPlace(void* block, int32_t size) {
  auto found = blocks_.find(block);
  assert(found != blocks_.end() && "ResizeBlock of an unknown block");
  lastError_ = kMemoryFullError;
  if (!Askable(size) || found == blocks_.end()) return false;
  // The allocator hears of every resize, even one the block has no room for.
  if (!allocator_->Resize(block, static_cast<size_t>(size)) || size > found->second.capacity) return false;
  lastError_ = 0;
  found->second.size = size;
  return true;
}
