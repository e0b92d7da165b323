#pragma once
// Where the host's memory blocks come from: the system's heap in a run. A
// test puts its own allocator in place to make chosen requests fail, so
// that the module's paths for memory that ran out are walked without a
// switch in the host's own code.

#include <cstddef>

class BlockAllocator {
 public:
  virtual ~BlockAllocator() = default;
  /// `bytes` of new memory, or null when there are none.
  virtual void* Allocate(size_t bytes) = 0;
  /// `bytes` of new memory all zero, or null; one request, as Allocate is.
  /// The heap's own zero pages are not touched, so a large block that is
  /// never written costs nothing.
  virtual void* AllocateClear(size_t bytes);
  /// Gives back what Allocate returned.
  virtual void Release(void* block) = 0;
  /// Asked before an allocation (what Allocate returned) takes a new size
  /// of `bytes` within the room it has; false refuses the resize, as if
  /// memory had run out.
  virtual bool Resize(void* block, size_t bytes) = 0;
};

/// The system's heap: malloc, calloc and free; a resize within a block's room is
/// always granted.
BlockAllocator& SystemAllocator();
