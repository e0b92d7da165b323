#pragma once
// Writing beside, then renaming: a new file made in the target's folder
// takes the target's place only once it is whole, so that a run that fails
// or is interrupted leaves the old file as it was. While it exists the new
// file is registered for removal on an interrupt.

#include <memory>
#include <string>

#include "app/files/FileSystem.h"
#include "app/text/Result.h"

class StagedFile {
 public:
  explicit StagedFile(FileSystem& system = SystemFileSystem()) : system_(&system) {}
  StagedFile(StagedFile&&) = default;
  StagedFile& operator=(StagedFile&&) = delete;
  /// Removes the new file unless it took the target's place.
  ~StagedFile() { Drop(); }

  /// Makes the new file beside `target`, with the permissions of any new
  /// file (0666 less the umask), exclusively, so that it is never a file
  /// someone else made; its descriptor, open for writing, or the reason
  /// (the system's words) it could not be made.
  Result<int> Create(const std::string& target);
  /// True from Create until the file took the target's place or was dropped.
  bool Exists() const { return name_ != nullptr; }
  /// The new file's name; only while it exists.
  const char* Name() const { return name_.get(); }
  const std::string& Target() const { return target_; }
  /// Makes sure every byte of the (closed) new file is on the disk; 0, or
  /// the system's error.
  int Sync();
  /// Renames the new file over the target; 0, or the system's error (the
  /// new file then still exists).
  int TakeTargetsPlace();
  /// Removes the new file, if it exists.
  void Drop();

 private:
  void Forget();

  FileSystem* system_;
  std::string target_;
  std::unique_ptr<char[]> name_;  // stays where it is, for the interrupt handler
  int cleanupSlot_ = -1;
};

/// Puts `bytes` at `path`, a regular file or none yet, through a StagedFile:
/// whole or not at all. The number of bytes written, or a failure of kind
/// kOutput, "cannot write PATH: the system's words".
Result<size_t> ReplaceFile(const std::string& path, const std::string& bytes,
                           FileSystem& system = SystemFileSystem());
