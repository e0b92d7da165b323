#include "app/files/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

FileLock::~FileLock() {
  if (descriptor_ >= 0) ::close(descriptor_);  // which lets the lock go
}

Result<FileLock> FileLock::Take(const std::string& path, int waitSeconds) {
  auto failure = [&path](const std::string& why) {
    return OutputFailure("cannot lock " + path + ": " + why);
  };
  // Not through a link, and without waiting on a pipe someone put there;
  // for reading only, which flock needs, so that a lock file another user
  // made in a shared folder serves as well.
  int descriptor =
      ::open(path.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (descriptor < 0) return failure(std::strerror(errno));
  FileLock lock(descriptor);
  struct stat status {};
  if (::fstat(descriptor, &status) != 0) return failure(std::strerror(errno));
  if (!S_ISREG(status.st_mode)) return failure("it is not a regular file");
  // Polled rather than waited on, so that the wait has an end.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(waitSeconds);
  while (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK && errno != EINTR) return failure(std::strerror(errno));
    if (std::chrono::steady_clock::now() >= deadline) {
      return failure("another run has held it for " + std::to_string(waitSeconds) + " seconds");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return lock;
}
