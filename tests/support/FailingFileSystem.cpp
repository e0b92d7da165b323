/*
 * Counts calls separately for each kind and refuses the one whose kind and number were armed with
 * Fail. One armed failure is held at a time, so arming again replaces the earlier one.
 */
#include "tests/support/FailingFileSystem.h"

#include <cerrno>

void FailingFileSystem::Fail(Call call, int64_t n, int error) {
  failing_ = call;
  // The number is relative to the calls of this kind already made: after 3 writes, an n of 2 arms
  // write number 5.
  failingNumber_ = counts_[static_cast<int>(call)] + n;
  error_ = error;
}

bool FailingFileSystem::Fails(Call call) {
  int64_t number = ++counts_[static_cast<int>(call)];
  if (call != failing_ || number != failingNumber_) return false;
  errno = error_;
  return true;
}

int FailingFileSystem::Open(const char* path, int flags, mode_t mode) {
  return Fails(Call::kOpen) ? -1 : SystemFileSystem().Open(path, flags, mode);
}

ssize_t FailingFileSystem::Write(int descriptor, const void* bytes, size_t count) {
  return Fails(Call::kWrite) ? -1 : SystemFileSystem().Write(descriptor, bytes, count);
}

int FailingFileSystem::Sync(int descriptor) {
  return Fails(Call::kSync) ? -1 : SystemFileSystem().Sync(descriptor);
}

int FailingFileSystem::Close(int descriptor) {
  // A failed close still releases the descriptor, as the system's does.
  bool fails = Fails(Call::kClose);
  int result = SystemFileSystem().Close(descriptor);
  // Set again because the real close in between may have changed errno.
  if (fails) errno = error_;
  return fails ? -1 : result;
}

int FailingFileSystem::Rename(const char* from, const char* to) {
  return Fails(Call::kRename) ? -1 : SystemFileSystem().Rename(from, to);
}

int FailingFileSystem::Link(const char* from, const char* to) {
  return Fails(Call::kLink) ? -1 : SystemFileSystem().Link(from, to);
}

int FailingFileSystem::Remove(const char* path) {
  return Fails(Call::kRemove) ? -1 : SystemFileSystem().Remove(path);
}
