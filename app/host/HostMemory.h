#pragma once
// Our host's memory manager: every block the module asks for, counted.
// Blocks grow in place only within the slack of their allocation, so
// callers' fall-back paths for a failed resize are real.
//
// Each block carries its record (size, room, place among the live blocks)
// in a header just before the bytes the module sees: a conversion makes
// and frees blocks by the hundred thousand, and a lookup in a table by
// address cost more than the allocation itself, where the header shares a
// cache line with the heap's own.

#include <cstdint>
#include <vector>

#include "app/host/BlockAllocator.h"

class HostMemory {
 public:
  /// Largest block the host hands out; larger requests fail.
  static constexpr int64_t kLargestBlock = int64_t{1} << 30;

  HostMemory() = default;
  HostMemory(const HostMemory&) = delete;
  HostMemory& operator=(const HostMemory&) = delete;
  /// Gives back every block still live.
  ~HostMemory();

  /// Takes blocks from `allocator` from now on; only while no block is live.
  void UseAllocator(BlockAllocator& allocator);

  void* NewBlock(int32_t size, bool clear);
  /// Frees a block this host handed out; null is ignored, anything else aborts.
  void FreeBlock(void* block);
  int32_t BlockSize(void* block) const;
  /// True when the block could take the new size without moving.
  bool ResizeInPlace(void* block, int32_t size);
  /// 0 after a successful request, else -108 (no memory).
  int16_t LastError() const { return lastError_; }

  /// Number of blocks handed out and not freed.
  int64_t LiveBlocks() const { return static_cast<int64_t>(live_.size()); }

 private:
  /// The record before each block; 16 bytes, so the block keeps the
  /// alignment of the allocation.
  struct Header {
    int32_t size;      // bytes the module asked for
    int32_t capacity;  // bytes the block can grow to in place
    uint32_t slot;     // where it stands in live_
    uint32_t check;    // tells a block of ours from anything else
  };
  static_assert(sizeof(Header) == 16, "a header keeps the block 16-byte aligned");

  /// The header of a block this host handed out and has not freed; aborts
  /// on any other address.
  Header* HeaderOf(void* block) const;
  static uint32_t CheckOf(const Header* header);

  BlockAllocator* allocator_ = &SystemAllocator();
  std::vector<Header*> live_;  // every live block's header, in no order
  int16_t lastError_ = 0;
};
