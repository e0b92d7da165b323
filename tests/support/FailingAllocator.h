#pragma once
// An allocator for tests: the system's heap, counting every request (each
// new block and each resize), that refuses the requests it is told to, as
// memory that ran out would.

#include <cstdint>
#include <set>

#include "app/host/BlockAllocator.h"

class FailingAllocator : public BlockAllocator {
 public:
  void* Allocate(size_t bytes) override;
  void Release(void* block) override;
  bool Resize(void* block, size_t bytes) override;

  /// Number of requests made so far.
  int64_t Requests() const { return requests_; }
  /// Makes request number `n` (counting from 1, as Requests() will read
  /// after it) fail.
  void FailRequest(int64_t n) { failing_.insert(n); }
  /// Makes every request from number `n` on fail; 0: none.
  void FailFrom(int64_t n) { failFrom_ = n; }

 private:
  /// Counts a request; true when it is to fail.
  bool NextRequestFails();

  std::set<int64_t> failing_;
  int64_t failFrom_ = 0;
  int64_t requests_ = 0;
};
