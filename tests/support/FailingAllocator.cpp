/*
 * Numbers each allocation and resize before deciding its fate, so a refused request uses up a
 * number too; releases are not counted.
 */
#include "tests/support/FailingAllocator.h"

bool FailingAllocator::NextRequestFails() {
  ++requests_;
  return failing_.count(requests_) != 0 || (failFrom_ > 0 && requests_ >= failFrom_);
}

void* FailingAllocator::Allocate(size_t bytes) {
  return NextRequestFails() ? nullptr : SystemAllocator().Allocate(bytes);
}

void FailingAllocator::Release(void* block) { SystemAllocator().Release(block); }

bool FailingAllocator::Resize(void* block, size_t bytes) {
  return !NextRequestFails() && SystemAllocator().Resize(block, bytes);
}
