#pragma once
// The calls that change files, behind one interface: the outputs are
// written through it, so that a test can put its own in place and make any
// of them fail as a full disk or a lost device would, without a switch in
// the code it tests. Each returns what the system call of its name returns,
// with errno set on failure.

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <string>

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  /// open(2) of `path` with `flags` and, for a new file, `mode`.
  virtual int Open(const char* path, int flags, mode_t mode) = 0;
  virtual ssize_t Write(int descriptor, const void* bytes, size_t count) = 0;
  virtual int Sync(int descriptor) = 0;
  virtual int Close(int descriptor) = 0;
  virtual int Rename(const char* from, const char* to) = 0;
  /// A second name `to` for the file `from`.
  virtual int Link(const char* from, const char* to) = 0;
  virtual int Remove(const char* path) = 0;
  /// fstat(2) of an open file: what the checks of a staged file compare.
  virtual int Stat(int descriptor, struct stat* info);
  /// fchmod(2): gives the open file the permission bits `mode`.
  virtual int ChangeMode(int descriptor, mode_t mode);
  /// Asks the system to start writing the file's data out, and returns at
  /// once: the sync at the commit then finds it written, or nearly. Only a
  /// hint; the sync that follows reports any failure. 0, or -1 with errno.
  virtual int StartWriteback(int descriptor);
  /// A second descriptor of the open file, kept so that its inode number
  /// cannot go to another file while it is staged; -1 where none is needed.
  virtual int Pin(int descriptor);
};

/// The system's own calls: what every run uses.
FileSystem& SystemFileSystem();

/// Writes all of `bytes` to `descriptor`, again after an interrupted call;
/// 0, or the system's error (EIO for a write that took nothing).
int WriteAll(FileSystem& system, int descriptor, const char* bytes, size_t count);

/// The system's words for `error`.
std::string Reason(int error);
