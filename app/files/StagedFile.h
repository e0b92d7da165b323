#pragma once
// Writing beside, then renaming: a new file made in the target's folder
// takes the target's place only once it is whole, so that a run that fails
// or is interrupted leaves the old file as it was. While it exists the new
// file is registered for removal on an interrupt.
//
// A run that is killed outright (SIGKILL, a lost machine) cannot remove its
// staged files; the next run that stages a file in that folder does (see
// Create). And since anyone who can write the folder can put something else
// under a staged file's name, the name is checked to lead to the file this
// run made just before it takes the target's place.

#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/files/FileSystem.h"
#include "app/text/Result.h"

class StagedFile {
 public:
  explicit StagedFile(FileSystem& system = SystemFileSystem()) : system_(&system) {}
  /// Takes over the other's file; the other is left without one.
  StagedFile(StagedFile&& other) noexcept
      : system_(other.system_),
        target_(std::move(other.target_)),
        name_(std::move(other.name_)),
        cleanupSlot_(std::exchange(other.cleanupSlot_, -1)),
        device_(other.device_),
        inode_(other.inode_),
        pin_(std::exchange(other.pin_, -1)) {}
  StagedFile& operator=(StagedFile&&) = delete;
  /// Removes the new file unless it took the target's place.
  ~StagedFile() { Drop(); }

  /// Makes the new file beside `target`, with the permissions of any new
  /// file (0666 less the umask), exclusively, so that it is never a file
  /// someone else made; its descriptor, open for writing, or the reason
  /// (the system's words) it could not be made. The first time a run
  /// stages in a folder it removes what killed runs left there: files of
  /// our staged names (kept old files too), regular, of this user, last
  /// changed before this run began, whose run no longer lives.
  Result<int> Create(const std::string& target);
  /// True from Create until the file took the target's place or was dropped.
  bool Exists() const { return name_ != nullptr; }
  /// The new file's name; only while it exists.
  const char* Name() const { return name_.get(); }
  const std::string& Target() const { return target_; }
  /// Makes sure every byte of the (closed) new file is on the disk; done,
  /// or the system's words (or that the name no longer leads to it).
  Result<Done> Sync();
  /// Renames the new file over the target, giving it `mode` first when
  /// there is one; done, or why not (the new file's name then still
  /// exists). The name must still lead to the file Create made: a link or
  /// another file put in its place is refused, naming the folder.
  Result<Done> TakeTargetsPlace(std::optional<mode_t> mode = std::nullopt);
  /// Removes the new file, if it exists.
  void Drop();

 private:
  void Forget();
  /// True when `info` is of the file Create made.
  bool IsTheFileMade(const struct stat& info) const;
  /// A read-only descriptor of what the name leads to now, when that is the
  /// file made; or why not.
  Result<int> OpenTheFileMade() const;
  /// Why the name no longer leads to the file made.
  std::string Swapped() const;

  FileSystem* system_;
  std::string target_;
  std::unique_ptr<char[]> name_;  // stays where it is, for the interrupt handler
  int cleanupSlot_ = -1;
  dev_t device_ = 0;  // of the file made, from its descriptor
  ino_t inode_ = 0;
  /// A second descriptor of the file made, where one is to spare: while it
  /// is open the file's inode cannot be freed and given to a file put in its
  /// place, so that the identity check cannot be fooled.
  int pin_ = -1;
};

/// Puts `bytes` at `path`, a regular file or none yet, through a StagedFile:
/// whole or not at all. The number of bytes written, or a failure of kind
/// kOutput, "cannot write PATH: the system's words".
Result<size_t> ReplaceFile(const std::string& path, const std::string& bytes,
                           FileSystem& system = SystemFileSystem());
