#include "app/files/InputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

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

Failure CannotRead(InputKind kind) {
  std::string reason = std::strerror(errno);
  return InputFailure(kind.saysCannotBeRead ? "cannot be read (" + reason + ")" : reason);
}

/// Why a file of this kind is no input, or "" for a regular file.
std::string KindRefusal(mode_t mode, const std::string& noun) {
  if (S_ISREG(mode)) return "";
  if (S_ISDIR(mode)) return "is a folder, not a " + noun;
  if (S_ISFIFO(mode)) return "is a pipe, not a " + noun;
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a " + noun;
  return "is not a regular file";
}

}  // namespace

namespace {

/// The whole file at `path` read into the buffer `make(size)` gives, which
/// holds `size` bytes at its data(): so each caller's kind of buffer is
/// filled as the file is read, never copied after.
template <typename Make>
auto ReadWhole(const std::string& path, uint64_t maxBytes, InputKind kind, Make make)
    -> Result<decltype(make(size_t{0}))> {
  // Non-blocking, so that opening a pipe returns at once instead of waiting
  // for a writer; a regular file reads the same either way.
  Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (file.Get() < 0) return CannotRead(kind);
  struct stat status {};
  if (::fstat(file.Get(), &status) != 0) return CannotRead(kind);
  if (std::string refusal = KindRefusal(status.st_mode, kind.noun); !refusal.empty()) {
    return InputFailure(refusal);
  }
  auto size = static_cast<uint64_t>(status.st_size);
  if (size > maxBytes) {
    std::string limit = kind.limitOption == nullptr ? "" : std::string(" (see ") + kind.limitOption + ")";
    return InputFailure("is " + std::to_string(size) + " bytes, more than the " + std::to_string(maxBytes) +
                        " a " + kind.noun + " may have" + limit);
  }
  auto bytes = make(static_cast<size_t>(size));
  size_t done = 0;
  while (done < static_cast<size_t>(size)) {
    ssize_t count = ::read(file.Get(), bytes.data() + done, static_cast<size_t>(size) - done);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return CannotRead(kind);
    if (count == 0) return InputFailure("became shorter while it was read");
    done += static_cast<size_t>(count);
  }
  return bytes;
}

}  // namespace

Result<simdjson::padded_string> ReadInputFileBytes(const std::string& path, uint64_t maxBytes,
                                                   InputKind kind) {
  return ReadWhole(path, maxBytes, kind, [](size_t size) { return simdjson::padded_string(size); });
}

Result<std::string> ReadInputText(const std::string& path, uint64_t maxBytes, InputKind kind) {
  try {
    // With room for a JSON parser's padding, a reader parses the text where
    // it is instead of copying it into a padded buffer first.
    return ReadWhole(path, maxBytes, kind, [](size_t size) {
      std::string text;
      text.reserve(size + simdjson::SIMDJSON_PADDING);
      text.resize(size);
      return text;
    });
  } catch (const std::bad_alloc&) {
    return InputFailure("not enough memory to read it");
  }
}

Result<std::string> ReadListFile(const std::string& path) {
  return ReadInputText(path, kMaxListBytes, InputKind{"list file", nullptr});
}
