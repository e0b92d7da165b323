/*
 * Hands out malloc blocks and keeps the size and capacity of each in a map keyed by its address,
 * which is how frees, size queries and resizes recognise a block. New blocks and resizes first
 * pass one gate that counts them, applies the injected failures and the limit, and sets the error
 * code that callers read afterwards.
 */
#include "app/host/HostMemory.h"

#include <cassert>
#include <cstdlib>
#include <cstring>

namespace {
constexpr int16_t kMemoryFullError = -108;
constexpr int32_t kSlack = 16;

// Rounds up to the next multiple of 16 above `size`: 0 and 15 give 16, 16 gives 32, so a block has
// 1 to 16 spare bytes to grow into.
int32_t CapacityFor(int32_t size) { return (size / kSlack + 1) * kSlack; }
}  // namespace

HostMemory::~HostMemory() {
  for (auto& [block, info] : blocks_) std::free(block);
}

bool HostMemory::NextRequestFails(int64_t size) {
  ++requests_;
  bool fails = failing_.count(requests_) != 0 || (failFrom_ > 0 && requests_ >= failFrom_) || size < 0 ||
               size > limit_;
  lastError_ = fails ? kMemoryFullError : 0;
  return fails;
}

void* HostMemory::NewBlock(int32_t size, bool clear) {
  if (NextRequestFails(size)) return nullptr;
  int32_t capacity = CapacityFor(size);
  void* block = std::malloc(static_cast<size_t>(capacity));
  if (block == nullptr) {
    lastError_ = kMemoryFullError;
    return nullptr;
  }
  // Fresh blocks are filled with a pattern, so reads of unset bytes show up.
  std::memset(block, clear ? 0 : 0xA5, static_cast<size_t>(capacity));
  blocks_[block] = Block{size, capacity};
  return block;
}

void HostMemory::FreeBlock(void* block) {
  if (block == nullptr) return;
  auto found = blocks_.find(block);
  assert(found != blocks_.end() && "FreeBlock of a block this host did not hand out");
  // Stops the run even where assert is compiled out.
  if (found == blocks_.end()) std::abort();
  std::free(block);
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
  // The gate comes first, so a resize that does not fit still counts as a request.
  if (NextRequestFails(size) || found == blocks_.end() || size > found->second.capacity) {
    lastError_ = kMemoryFullError;
    return false;
  }
  found->second.size = size;
  return true;
}
