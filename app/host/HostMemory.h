#pragma once
// Our host's memory manager: every block the module asks for, counted, with
// failure injection for tests. Blocks grow in place only within the slack of
// their allocation, so callers' fall-back paths for a failed resize are real.

#include <cstdint>
#include <set>
#include <unordered_map>

class HostMemory {
 public:
  HostMemory() = default;
  HostMemory(const HostMemory&) = delete;
  HostMemory& operator=(const HostMemory&) = delete;
  ~HostMemory();

  void* NewBlock(int32_t size, bool clear);
  void FreeBlock(void* block);
  int32_t BlockSize(void* block) const;
  /// True when the block could take the new size without moving.
  bool ResizeInPlace(void* block, int32_t size);
  /// 0 after a successful request, else -108 (no memory).
  int16_t LastError() const { return lastError_; }

  /// Number of blocks handed out and not freed.
  int64_t LiveBlocks() const { return static_cast<int64_t>(blocks_.size()); }
  /// Number of memory requests made so far (new blocks and resizes).
  int64_t Requests() const { return requests_; }
  /// Makes request number `n` (counting from 1, as Requests() will read
  /// after it) fail.
  void FailRequest(int64_t n) { failing_.insert(n); }
  /// Makes every request from number `n` on fail.
  void FailFrom(int64_t n) { failFrom_ = n; }
  /// Largest block the host hands out; larger requests fail.
  void SetLimit(int64_t bytes) { limit_ = bytes; }

 private:
  struct Block {
    int32_t size;
    int32_t capacity;
  };
  bool NextRequestFails(int64_t size);

  std::unordered_map<void*, Block> blocks_;
  std::set<int64_t> failing_;
  int64_t failFrom_ = 0;
  int64_t requests_ = 0;
  int64_t limit_ = int64_t{1} << 30;
  int16_t lastError_ = 0;
};
