#include "app/files/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

namespace {

Failure CannotLock(const std::string& path, const std::string& why) {
  return OutputFailure("cannot lock " + path + ": " + why);
}

}  // namespace

FileLock::~FileLock() {
  if (descriptor_ >= 0) ::close(descriptor_);  // which lets the lock go
}

Result<FileLock> FileLock::Take(const std::string& path, int waitSeconds) {
  // Not through a link, and without waiting on a pipe someone put there;
  // for reading only, which flock needs, so that a lock file another user
  // made in a shared folder serves as well.
  int descriptor =
      ::open(path.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (descriptor < 0) return CannotLock(path, std::strerror(errno));
  FileLock lock(descriptor);
  struct stat status {};
  if (::fstat(descriptor, &status) != 0) return CannotLock(path, std::strerror(errno));
  if (!S_ISREG(status.st_mode)) return CannotLock(path, "it is not a regular file");
  return Hold(std::move(lock), path, waitSeconds);
}

Result<FileLock> FileLock::TakeFolder(const std::string& folder, int waitSeconds) {
  int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return CannotLock(folder, std::strerror(errno));
  return Hold(FileLock(descriptor), folder, waitSeconds);
}

Result<FileLock> FileLock::Hold(FileLock lock, const std::string& path, int waitSeconds) {
  // Polled rather than waited on, so that the wait has an end.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(waitSeconds);
  while (::flock(lock.descriptor_, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK && errno != EINTR) return CannotLock(path, std::strerror(errno));
    if (std::chrono::steady_clock::now() >= deadline) {
      return CannotLock(path, "another run has held it for " + std::to_string(waitSeconds) + " seconds");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return lock;
}
