#include "app/files/HeldFileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace {

/// One name for each file, however it was named.
std::string Key(const std::string& path) {
  std::error_code ignored;
  return std::filesystem::weakly_canonical(path, ignored).string();
}

}  // namespace

int HeldFileSystem::Open(const char* path, int flags, mode_t /*mode*/) {
  if ((flags & O_CREAT) != 0) {
    // A new file is made only where the system would make it.
    std::string folder = std::filesystem::path(path).parent_path().string();
    if (::access(folder.empty() ? "." : folder.c_str(), W_OK | X_OK) != 0) return -1;
    held_[Key(path)].clear();
  }
  open_[next_] = Key(path);
  return next_++;
}

ssize_t HeldFileSystem::Write(int descriptor, const void* bytes, size_t count) {
  // Bytes for a device or standard output are taken and go nowhere.
  auto file = open_.find(descriptor);
  if (file != open_.end() && held_.contains(file->second)) {
    held_[file->second].append(static_cast<const char*>(bytes), count);
  }
  return static_cast<ssize_t>(count);
}

int HeldFileSystem::Sync(int /*descriptor*/) { return 0; }

int HeldFileSystem::StartWriteback(int /*descriptor*/) { return 0; }

int HeldFileSystem::Close(int descriptor) {
  // Standard output reaches the outputs as a copy of the system's descriptor: that one is closed.
  if (descriptor < kFirstDescriptor) return ::close(descriptor);
  open_.erase(descriptor);
  return 0;
}

int HeldFileSystem::Rename(const char* from, const char* to) {
  auto file = held_.find(Key(from));
  if (file == held_.end()) {
    errno = ENOENT;
    return -1;
  }
  std::string bytes = std::move(file->second);
  held_.erase(file);
  held_[Key(to)] = std::move(bytes);
  if (auto number = inodes_.extract(Key(from)); number) {
    number.key() = Key(to);
    inodes_.insert_or_assign(number.key(), number.mapped());
  }
  return 0;
}

int HeldFileSystem::Link(const char* /*from*/, const char* /*to*/) { return 0; }

int HeldFileSystem::Remove(const char* path) {
  held_.erase(Key(path));
  return 0;
}

int HeldFileSystem::Stat(int descriptor, struct stat* info) {
  auto file = open_.find(descriptor);
  if (file == open_.end()) return ::fstat(descriptor, info);
  // A held file is a regular file that keeps its number for as long as its name.
  *info = {};
  info->st_mode = S_IFREG | 0644;
  info->st_ino = inodes_.try_emplace(file->second, inodes_.size() + 1).first->second;
  return 0;
}

int HeldFileSystem::ChangeMode(int /*descriptor*/, mode_t /*mode*/) { return 0; }

int HeldFileSystem::Pin(int /*descriptor*/) { return -1; }

std::optional<std::string> HeldFileSystem::Held(const std::string& path) const {
  auto file = held_.find(Key(path));
  if (file == held_.end()) return std::nullopt;
  return file->second;
}
