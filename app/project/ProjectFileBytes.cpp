#include "app/project/ProjectFileBytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

/// Closes a descriptor when it goes out of scope.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return fd_; }

 private:
  int fd_;
};

std::string CannotRead(const std::string& path) {
  return path + ": cannot be read (" + std::strerror(errno) + ")";
}

/// Why a file of this kind is no project, or "" for a regular file.
std::string KindRefusal(const std::string& path, mode_t mode) {
  if (S_ISREG(mode)) return "";
  if (S_ISDIR(mode)) return path + ": is a folder, not a project file";
  if (S_ISFIFO(mode)) return path + ": is a pipe, not a project file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return path + ": is a device, not a project file";
  return path + ": is not a regular file";
}

}  // namespace

std::variant<simdjson::padded_string, std::string> ReadProjectFileBytes(const std::string& path,
                                                                        uint64_t maxBytes) {
  // Non-blocking, so that opening a pipe returns at once instead of waiting
  // for a writer; a regular file reads the same either way.
  Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (file.Get() < 0) return CannotRead(path);
  struct stat status {};
  if (::fstat(file.Get(), &status) != 0) return CannotRead(path);
  if (std::string refusal = KindRefusal(path, status.st_mode); !refusal.empty()) return refusal;
  auto size = static_cast<uint64_t>(status.st_size);
  if (size > maxBytes) {
    return path + ": is " + std::to_string(size) + " bytes, more than the " + std::to_string(maxBytes) +
           " a project file may have (see --max-project-size)";
  }
  simdjson::padded_string bytes(static_cast<size_t>(size));
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t count = ::read(file.Get(), bytes.data() + done, bytes.size() - done);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return CannotRead(path);
    if (count == 0) return path + ": became shorter while it was read";
    done += static_cast<size_t>(count);
  }
  return bytes;
}
