#pragma once
// Our host's memory manager: every block the module asks for, counted.
// Blocks grow in place only within the slack of their allocation, so
// callers' fall-back paths for a failed resize are real.

#include <cstdint>
#include <unordered_map>

#include "app/host/BlockAllocator.h"

class HostMemory {
 public:
  /// Largest block the host hands out; larger requests fail.
  static constexpr int64_t kLargestBlock = int64_t{1} << 30;

  HostMemory() = default;
  HostMemory(const HostMemory&) = delete;
  HostMemory& operator=(const HostMemory&) = delete;
  ~HostMemory();

  /// Takes blocks from `allocator` from now on; only while no block is live.
  void UseAllocator(BlockAllocator& allocator);

  void* NewBlock(int32_t size, bool clear);
  void FreeBlock(void* block);
  int32_t BlockSize(void* block) const;
  /// True when the block could take the new size without moving.
  bool ResizeInPlace(void* block, int32_t size);
  /// 0 after a successful request, else -108 (no memory).
  int16_t LastError() const { return lastError_; }

  /// Number of blocks handed out and not freed.
  int64_t LiveBlocks() const { return static_cast<int64_t>(blocks_.size()); }

 private:
  struct Block {
    int32_t size;
    int32_t capacity;
  };

  BlockAllocator* allocator_ = &SystemAllocator();
  std::unordered_map<void*, Block> blocks_;
  int16_t lastError_ = 0;
};
