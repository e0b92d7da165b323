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
  for (Header* header : live_) allocator_->Release(header);
}

void HostMemory::UseAllocator(BlockAllocator& allocator) {
  assert(live_.empty() && "UseAllocator while blocks are live");
  allocator_ = &allocator;
}

uint32_t HostMemory::CheckOf(const Header* header) {
  // The header's own address mixed with a constant: a freed block's header
  // is wiped, and bytes that happen to lie before a foreign address are
  // unlikely to match.
  auto bits = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(header));
  return static_cast<uint32_t>(bits ^ (bits >> 32)) ^ 0x6B10C4EDu;
}

HostMemory::Header* HostMemory::HeaderOf(void* block) const {
  auto* header = static_cast<Header*>(block) - 1;
  bool ours =
      header->check == CheckOf(header) && header->slot < live_.size() && live_[header->slot] == header;
  assert(ours && "a block this host did not hand out, or one freed already");
  if (!ours) std::abort();
  return header;
}

void* HostMemory::NewBlock(int32_t size, bool clear) {
  lastError_ = kMemoryFullError;
  if (!Askable(size)) return nullptr;
  int32_t capacity = CapacityFor(size);
  size_t bytes = sizeof(Header) + static_cast<size_t>(capacity);
  void* allocation = clear ? allocator_->AllocateClear(bytes) : allocator_->Allocate(bytes);
  if (allocation == nullptr) return nullptr;
  lastError_ = 0;
  auto* header = static_cast<Header*>(allocation);
  void* block = header + 1;
  // Debug builds fill fresh blocks with a pattern, so reads of unset bytes
  // show up; a release build leaves them untouched, so that the pages of a
  // block sized for the most a run could need are faulted in only as used.
  if (!clear && kFillFreshBlocks) std::memset(block, kFreshByte, static_cast<size_t>(capacity));
  *header = Header{size, capacity, static_cast<uint32_t>(live_.size()), CheckOf(header)};
  live_.push_back(header);
  return block;
}

void HostMemory::FreeBlock(void* block) {
  if (block == nullptr) return;
  Header* header = HeaderOf(block);
  // The last live block takes the freed one's place.
  Header* moved = live_.back();
  moved->slot = header->slot;
  live_[header->slot] = moved;
  live_.pop_back();
  header->check = 0;
  allocator_->Release(header);
}

int32_t HostMemory::BlockSize(void* block) const { return HeaderOf(block)->size; }

bool HostMemory::ResizeInPlace(void* block, int32_t size) {
  Header* header = HeaderOf(block);
  lastError_ = kMemoryFullError;
  if (!Askable(size)) return false;
  // The allocator hears of every resize, even one the block has no room for.
  if (!allocator_->Resize(header, sizeof(Header) + static_cast<size_t>(size)) || size > header->capacity) {
    return false;
  }
  lastError_ = 0;
  header->size = size;
  return true;
}
