#pragma once
// The test host: our real host, recording the calls that tests look at,
// with the seams through which a test makes memory requests and chunk
// lookups fail.

#include <string>
#include <vector>

#include "app/host/AppHost.h"
#include "tests/support/FailingAllocator.h"

class TestHost : public AppHost {
 public:
  /// Binds itself as the module's host; unbinds on destruction.
  TestHost();
  ~TestHost() override;

  /// Calls recorded in order, e.g. "LockProject", "CloseFile 1",
  /// "HostCommand EDLE path", "SetResourceModule 1", "MessageBox Out of Memory".
  std::vector<std::string> calls;

  /// The allocator of the host's memory, which a test tells what to refuse.
  FailingAllocator& Allocator() { return allocator_; }

  /// Number of chunk lookups (FindChunk) answered so far.
  int64_t Lookups() const { return lookups_; }
  /// Makes lookup number `n` (from 1, as Lookups() will read after it) find nothing.
  void FailLookup(int64_t n) { failingLookup_ = n; }

  ChunkRef FindChunk(ChunkTag tag, int32_t id, int32_t index, ChunkRef parent) override;
  void LockProject(ProjectHandle project) override;
  void UnlockProject(ProjectHandle project) override;
  void CloseFile(FileRef file) override;
  void HostCommand(uint32_t kind, int16_t zero, uint32_t secondKind, const char* path, int16_t one) override;
  void SetResourceModule(ModuleInstance module) override;
  int16_t MessageBox(WindowRef owner, const char* text, const char* caption, uint16_t style) override;

 private:
  FailingAllocator allocator_;
  int64_t lookups_ = 0;
  int64_t failingLookup_ = 0;
};
