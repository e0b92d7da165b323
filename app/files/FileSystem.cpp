#include "app/files/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

class SystemCalls : public FileSystem {
 public:
  int Open(const char* path, int flags, mode_t mode) override { return ::open(path, flags, mode); }
  ssize_t Write(int descriptor, const void* bytes, size_t count) override {
    return ::write(descriptor, bytes, count);
  }
  int Sync(int descriptor) override { return ::fsync(descriptor); }
  int Close(int descriptor) override { return ::close(descriptor); }
  int Rename(const char* from, const char* to) override { return std::rename(from, to); }
  int Link(const char* from, const char* to) override { return ::link(from, to); }
  int Remove(const char* path) override { return ::unlink(path); }
};

}  // namespace

int FileSystem::Stat(int descriptor, struct stat* info) { return ::fstat(descriptor, info); }

int FileSystem::ChangeMode(int descriptor, mode_t mode) { return ::fchmod(descriptor, mode); }

int FileSystem::StartWriteback(int descriptor) {
#if defined(__linux__)
  return ::sync_file_range(descriptor, 0, 0, SYNC_FILE_RANGE_WRITE);
#else
  (void)descriptor;
  return 0;
#endif
}

int FileSystem::Pin(int descriptor) { return ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0); }

FileSystem& SystemFileSystem() {
  static SystemCalls calls;
  return calls;
}

int WriteAll(FileSystem& system, int descriptor, const char* bytes, size_t count) {
  size_t written = 0;
  while (written < count) {
    ssize_t n = system.Write(descriptor, bytes + written, count - written);
    if (n > 0) {
      written += static_cast<size_t>(n);
    } else if (n == 0 || errno != EINTR) {
      return n == 0 ? EIO : errno;
    }
  }
  return 0;
}

std::string Reason(int error) { return std::strerror(error); }
