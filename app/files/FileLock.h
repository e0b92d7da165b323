#pragma once
// An advisory lock on a file of a folder (flock), so that runs at once that
// read, change and rewrite the same files take turns. The lock is the
// kernel's: it goes when its holder closes the file or dies, so a killed run
// never leaves a folder locked.

#include <string>

#include "app/text/Result.h"

class FileLock {
 public:
  FileLock(FileLock&& other) noexcept : descriptor_(other.descriptor_) { other.descriptor_ = -1; }
  FileLock& operator=(FileLock&&) = delete;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  /// Lets the lock go.
  ~FileLock();

  /// Holds the lock on `path`, made (empty) when it does not exist yet. A run
  /// that holds it longer than `waitSeconds` keeps us out: the failure (of
  /// kind kOutput) then names the file, so that a hostile holder cannot stop
  /// a run for ever.
  static Result<FileLock> Take(const std::string& path, int waitSeconds = kDefaultWaitSeconds);
  /// Holds the lock on the folder `folder` itself, as Take does on a file:
  /// nothing is made in it.
  static Result<FileLock> TakeFolder(const std::string& folder, int waitSeconds = kDefaultWaitSeconds);

  /// Far longer than any run holds a lock for.
  static constexpr int kDefaultWaitSeconds = 20;

 private:
  explicit FileLock(int descriptor) : descriptor_(descriptor) {}
  /// Waits for the lock on `lock`'s descriptor (of `path`), at most `waitSeconds`.
  static Result<FileLock> Hold(FileLock lock, const std::string& path, int waitSeconds);
  int descriptor_;
};
