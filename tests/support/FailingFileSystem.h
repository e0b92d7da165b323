#pragma once
// A file system for tests that passes every call on to the system's own,
// except the one it is told to fail: the n-th call of one kind, which then
// fails with the error given, as a full disk or a lost device would.

#include <cstdint>

#include "app/files/FileSystem.h"

class FailingFileSystem : public FileSystem {
 public:
  enum class Call { kOpen, kWrite, kSync, kClose, kRename, kLink, kRemove, kCount };

  /// Makes call number `n` (from 1) of `call` fail with `error`.
  void Fail(Call call, int64_t n, int error);

  int Open(const char* path, int flags, mode_t mode) override;
  ssize_t Write(int descriptor, const void* bytes, size_t count) override;
  int Sync(int descriptor) override;
  int Close(int descriptor) override;
  int Rename(const char* from, const char* to) override;
  int Link(const char* from, const char* to) override;
  int Remove(const char* path) override;

 private:
  /// Counts a call of `call`; true, with errno set, when it is the one to fail.
  bool Fails(Call call);

  int64_t counts_[static_cast<int>(Call::kCount)] = {};
  Call failing_ = Call::kOpen;
  int64_t failingNumber_ = 0;
  int error_ = 0;
};
