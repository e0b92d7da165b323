#pragma once
// The file calls of a run that writes nothing (--dry-run): outputs are made,
// written, renamed and removed in memory only, so that the run goes every
// step a real one goes and the lists it would write can be read back, while
// no file, folder or device is touched. A new file is refused where the
// system would refuse it (a folder that is missing or not writable), so that
// the run ends as a real run would.

#include <sys/types.h>

#include <map>
#include <optional>
#include <string>

#include "app/files/FileSystem.h"

class HeldFileSystem : public FileSystem {
 public:
  int Open(const char* path, int flags, mode_t mode) override;
  ssize_t Write(int descriptor, const void* bytes, size_t count) override;
  int Sync(int descriptor) override;
  int Close(int descriptor) override;
  int Rename(const char* from, const char* to) override;
  int Link(const char* from, const char* to) override;
  int Remove(const char* path) override;
  int Stat(int descriptor, struct stat* info) override;
  int ChangeMode(int descriptor, mode_t mode) override;
  int StartWriteback(int descriptor) override;
  int Pin(int descriptor) override;

  /// What the run would have put at `path`, once it took its place; nothing otherwise.
  std::optional<std::string> Held(const std::string& path) const;

 private:
  /// Descriptors of held files start here, far above any the system gives.
  static constexpr int kFirstDescriptor = 1 << 24;

  std::map<int, std::string> open_;          // descriptor: the name written through it
  std::map<std::string, std::string> held_;  // name: the bytes written
  std::map<std::string, ino_t> inodes_;      // name: the number its file is known by
  int next_ = kFirstDescriptor;
};
