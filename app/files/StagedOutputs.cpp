#include "app/files/StagedOutputs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <thread>

#include "app/files/FileLock.h"
#include "app/files/InterruptCleanup.h"

namespace {

namespace fs = std::filesystem;

/// An output's name in a message.
std::string Shown(const std::string& path) { return path == kStandardOutputName ? "standard output" : path; }

/// How many links in a row are followed before the name counts as a loop.
constexpr int kMostLinks = 40;

/// Where an output name leads once its links are followed: the file (which
/// need not exist yet) and, when it exists, what it is; or an open
/// descriptor of this process.
struct Target {
  std::string path;
  bool exists = false;
  struct stat info {};
  int descriptor = -1;  // /dev/stdout, /dev/fd/N and the like: that descriptor
};

/// The descriptor a name of the system stands for (/dev/stdout, /dev/stderr,
/// /dev/fd/N, /proc/self/fd/N), or -1. Their links lead to whatever the
/// descriptor holds (a pipe has no path at all), so they are written through
/// the descriptor itself.
int DescriptorNamed(const std::string& path) {
  if (path == "/dev/stdout") return STDOUT_FILENO;
  if (path == "/dev/stderr") return STDERR_FILENO;
  for (const char* folder : {"/dev/fd/", "/proc/self/fd/"}) {
    std::string prefix = folder;
    if (path.rfind(prefix, 0) != 0 || path.size() == prefix.size() || path.size() > prefix.size() + 6)
      continue;
    std::string digits = path.substr(prefix.size());
    if (digits.find_first_not_of("0123456789") == std::string::npos) return std::stoi(digits);
  }
  return -1;
}

/// The target of `path` ("-" is standard output), or the system's reason
/// why it cannot be known.
Result<Target> ResolveTarget(const std::string& path) {
  if (path == kStandardOutputName) return Target{path, false, {}, STDOUT_FILENO};
  Target target{path};
  for (int links = 0; links <= kMostLinks; ++links) {
    target.descriptor = DescriptorNamed(target.path);
    if (target.descriptor >= 0) return target;
    if (::lstat(target.path.c_str(), &target.info) != 0) {
      if (errno != ENOENT) break;
      return target;
    }
    if (!S_ISLNK(target.info.st_mode)) {
      target.exists = true;
      return target;
    }
    std::vector<char> text(static_cast<size_t>(target.info.st_size > 0 ? target.info.st_size : 255) + 1);
    ssize_t length = ::readlink(target.path.c_str(), text.data(), text.size());
    if (length < 0) break;
    fs::path next(std::string(text.data(), static_cast<size_t>(length)));
    target.path = (next.is_absolute() ? next : fs::path(target.path).parent_path() / next).string();
    errno = ELOOP;
  }
  return OutputFailure(Reason(errno));
}

std::string NormalisedPath(const std::string& path) {
  std::error_code failed;
  fs::path absolute = fs::absolute(path, failed);
  // A name the system cannot resolve (one too long) is still itself, not empty.
  fs::path canonical = fs::weakly_canonical(absolute, failed);
  return (failed ? absolute : canonical).lexically_normal().string();
}

/// Opens a FIFO or device for writing without hanging on a FIFO that no one
/// reads: a FIFO without a reader refuses a non-blocking open, so it is tried
/// again for a while. The descriptor blocks again once open; -1 with errno.
int OpenInPlace(FileSystem& system, const std::string& path) {
  using Clock = std::chrono::steady_clock;
  auto giveUp = Clock::now() + std::chrono::milliseconds(StagedOutputs::kFifoWaitMilliseconds);
  for (;;) {
    int descriptor = system.Open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC, 0);
    if (descriptor >= 0) {
      int flags = ::fcntl(descriptor, F_GETFL);
      if (flags >= 0) ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK);
      return descriptor;
    }
    if (errno != ENXIO || Clock::now() >= giveUp) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

}  // namespace

bool NameSameFile(const std::string& a, const std::string& b) {
  Result<Target> resolvedA = ResolveTarget(a);
  Result<Target> resolvedB = ResolveTarget(b);
  if (!Succeeded(resolvedA) || !Succeeded(resolvedB)) return NormalisedPath(a) == NormalisedPath(b);
  const Target* first = &std::get<Target>(resolvedA);
  const Target* second = &std::get<Target>(resolvedB);
  if (first->descriptor >= 0 || second->descriptor >= 0) return first->descriptor == second->descriptor;
  if (first->exists && second->exists) {
    return first->info.st_dev == second->info.st_dev && first->info.st_ino == second->info.st_ino;
  }
  return NormalisedPath(first->path) == NormalisedPath(second->path);
}

StagedOutputs::~StagedOutputs() { Discard(); }

StagedOutputs::OpenFile* StagedOutputs::Get(FileRef file) {
  if (file < 0 || file >= static_cast<FileRef>(files_.size())) return nullptr;
  OpenFile& f = files_[static_cast<size_t>(file)];
  return f.descriptor >= 0 ? &f : nullptr;
}

bool StagedOutputs::IsOpen(FileRef file) const {
  return file >= 0 && file < static_cast<FileRef>(files_.size()) &&
         files_[static_cast<size_t>(file)].descriptor >= 0;
}

bool StagedOutputs::IsOpenOutput(const std::string& path) const {
  return std::any_of(files_.begin(), files_.end(), [&](const OpenFile& f) {
    return f.descriptor >= 0 && NameSameFile(f.staged.Exists() ? f.staged.Target() : f.path, path);
  });
}

int StagedOutputs::OpenCount() const {
  int count = 0;
  for (const auto& file : files_) count += file.descriptor >= 0 ? 1 : 0;
  return count;
}

FileRef StagedOutputs::Delete(const std::string&) { return 0; }

FileRef StagedOutputs::Create(const std::string& path) {
  if (files_.size() >= 0x7FFF) {
    RefuseCreate(path, "every file handle is used");
    return -1;
  }
  OpenFile file(*system_);
  file.path = path;
  Result<int> opened = OpenDestination(path, &file);
  if (!Succeeded(opened)) {
    RefuseCreate(path, FailureOf(opened).message);
    return -1;
  }
  file.descriptor = std::get<int>(opened);
  files_.push_back(std::move(file));
  created_.push_back(path);
  return static_cast<FileRef>(files_.size() - 1);
}

/// Opens what `path` names, staged in `file` where it is a regular file or
/// none yet: the descriptor to write, or why it cannot be created.
Result<int> StagedOutputs::OpenDestination(const std::string& path, OpenFile* file) {
  Result<Target> resolved = ResolveTarget(path);
  if (!Succeeded(resolved)) return FailureOf(resolved);
  const Target& target = std::get<Target>(resolved);
  if (target.descriptor >= 0) {
    int descriptor = ::fcntl(target.descriptor, F_DUPFD_CLOEXEC, 0);
    if (descriptor < 0) return OutputFailure(Reason(errno));
    return descriptor;
  }
  mode_t mode = target.info.st_mode;
  if (!target.exists || S_ISREG(mode)) return OpenStaged(target.path, file);
  if (S_ISDIR(mode)) return OutputFailure("it is a folder");
  if (!S_ISCHR(mode) && !S_ISFIFO(mode)) {
    return OutputFailure("it is not a regular file, a character device or a FIFO");
  }
  int descriptor = OpenInPlace(*system_, target.path);
  if (descriptor >= 0) return descriptor;
  if (errno != ENXIO) return OutputFailure(Reason(errno));
  return OutputFailure("nobody is reading the FIFO (waited " + std::to_string(kFifoWaitMilliseconds / 1000) +
                       " seconds)");
}

void StagedOutputs::RefuseCreate(const std::string& path, const std::string& why) {
  errors_.push_back("cannot create " + Shown(path) + ": " + why);
}

/// Makes the new file that will take the place of `target`.
Result<int> StagedOutputs::OpenStaged(const std::string& target, OpenFile* file) {
  if (const OpenFile* open = SupersedeStaged(target)) {
    return OutputFailure("it is the same file as the open output " + open->path);
  }
  return file->staged.Create(target);
}

/// A second create of a target replaces the first one's staged file, as
/// the module's delete-then-create would; but when that one is still open,
/// two outputs would be one file: that output, which refuses the create.
const StagedOutputs::OpenFile* StagedOutputs::SupersedeStaged(const std::string& target) {
  for (OpenFile& other : files_) {
    if (!other.staged.Exists() || !NameSameFile(other.staged.Target(), target)) continue;
    if (other.descriptor >= 0) return &other;
    other.staged.Drop();
  }
  return nullptr;
}

void StagedOutputs::Fail(OpenFile& file, const std::string& why) {
  // Only the first failure of a file is worth a message.
  if (!file.failed) errors_.push_back("cannot write " + Shown(file.path) + ": " + why);
  file.failed = true;
  file.kept.clear();
}

void StagedOutputs::Flush(OpenFile& file) {
  if (!file.failed && !file.kept.empty()) {
    if (int error = WriteAll(*system_, file.descriptor, file.kept.data(), file.kept.size()); error != 0) {
      Fail(file, Reason(error));
    }
  }
  file.kept.clear();
}

void StagedOutputs::Write(FileRef file, int32_t* count, const void* bytes) {
  OpenFile* f = Get(file);
  if (f == nullptr || *count < 0) {
    errors_.push_back("write to a file that is not open");
    *count = 0;
    return;
  }
  if (f->failed) {
    *count = 0;
    return;
  }
  if (f->kept.capacity() < kBlockBytes) f->kept.reserve(kBlockBytes);
  const auto* data = static_cast<const char*>(bytes);
  f->kept.insert(f->kept.end(), data, data + *count);
  f->written += static_cast<size_t>(*count);
  if (f->kept.size() >= kBlockBytes) Flush(*f);
}

void StagedOutputs::Close(FileRef file) {
  OpenFile* f = Get(file);
  if (f == nullptr) return;
  Flush(*f);
  // The disk writes the list while it is read back and compared; the
  // commit's sync then waits for little.
  system_->StartWriteback(f->descriptor);
  if (system_->Close(f->descriptor) != 0 && errno != EINTR) Fail(*f, Reason(errno));
  f->descriptor = -1;
  std::vector<char>().swap(f->kept);
}

void StagedOutputs::HandOver(const std::string& path) {
  // The latest file of that name is the one handed over.
  for (auto f = files_.rbegin(); f != files_.rend(); ++f) {
    if (f->path == path && f->handOver < 0) {
      f->handOver = handedOver_++;
      return;
    }
  }
}

namespace {

/// A target that a commit has replaced: where its old content waits until
/// every output is in place (empty when there was none).
struct Replaced {
  std::string target;
  std::string kept;
};

/// Keeps the file at `target`, if there is one, under the new name `kept`
/// (a second link to it; *keptOne tells); 0, or the system's error.
int KeepOld(FileSystem& system, const std::string& target, const std::string& kept, bool* keptOne,
            mode_t* mode) {
  *keptOne = false;
  struct stat info {};
  if (::lstat(target.c_str(), &info) != 0) return errno == ENOENT ? 0 : errno;
  // A target another run moved away meanwhile is no old file, and no error.
  if (system.Link(target.c_str(), kept.c_str()) != 0) return errno == ENOENT ? 0 : errno;
  *keptOne = true;
  *mode = info.st_mode & 07777;
  return 0;
}

/// Puts back every target a failed commit replaced, the last first: the old
/// file where there was one, none where there was none.
void PutBack(FileSystem& system, const std::vector<Replaced>& replaced) {
  for (auto it = replaced.rbegin(); it != replaced.rend(); ++it) {
    if (it->kept.empty()) {
      system.Remove(it->target.c_str());
    } else {
      system.Rename(it->kept.c_str(), it->target.c_str());
    }
  }
}

}  // namespace

bool StagedOutputs::DropUnwritten(const std::string& path) {
  for (OpenFile& f : files_) {
    if (f.path == path && f.descriptor < 0 && f.staged.Exists() && f.written == 0) {
      f.staged.Drop();
      return true;
    }
  }
  return false;
}

Result<size_t> StagedOutputs::Commit() {
  if (!errors_.empty()) return OutputFailure(errors_.front());
  size_t committed = 0;
  std::vector<OpenFile*> order;
  for (OpenFile& f : files_) {
    if (f.staged.Exists() && f.descriptor < 0) order.push_back(&f);
  }
  // Handed-over files first, in that order; the others after, as created.
  std::stable_sort(order.begin(), order.end(), [](const OpenFile* a, const OpenFile* b) {
    return static_cast<unsigned>(a->handOver) < static_cast<unsigned>(b->handOver);
  });
  if (order.empty()) return committed;
  // Runs at once that write the same outputs take turns from the first
  // rename to the last, so that the files all come from one run: the lock
  // is on the folder of the first target (the same for every such run),
  // which leaves nothing in it.
  std::string folder = std::filesystem::path(order.front()->staged.Target()).parent_path().string();
  Result<FileLock> lock = FileLock::TakeFolder(folder.empty() ? "." : folder);
  if (!Succeeded(lock)) {
    errors_.push_back(FailureOf(lock).message);
    for (OpenFile* f : order) f->staged.Drop();
    return OutputFailure(errors_.front());
  }
  InterruptsHeld held;
  // The outputs are replaced all or none: each old file is kept until the
  // last rename has succeeded, and put back when one fails.
  std::vector<Replaced> replaced;
  for (OpenFile* f : order) {
    // Every byte must be on the disk before the file takes the target's place.
    if (Result<Done> synced = f->staged.Sync(); !Succeeded(synced)) {
      Fail(*f, FailureOf(synced).message);
      break;
    }
    std::string target = f->staged.Target();
    std::string kept = std::string(f->staged.Name()) + ".old";
    bool hadOld = false;
    mode_t mode = 0;
    if (int error = KeepOld(*system_, target, kept, &hadOld, &mode); error != 0) {
      errors_.push_back("cannot replace " + f->path + ": " + Reason(error));
      break;
    }
    // The new file keeps the old one's permissions: a private list stays private.
    Result<Done> placed = f->staged.TakeTargetsPlace(hadOld ? std::optional<mode_t>(mode) : std::nullopt);
    if (!Succeeded(placed)) {
      errors_.push_back("cannot replace " + f->path + ": " + FailureOf(placed).message);
      if (hadOld) system_->Remove(kept.c_str());
      break;
    }
    replaced.push_back(Replaced{target, hadOld ? kept : ""});
    ++committed;
  }
  if (!errors_.empty()) {
    PutBack(*system_, replaced);
  } else {
    for (const Replaced& r : replaced) {
      if (!r.kept.empty()) system_->Remove(r.kept.c_str());
    }
  }
  // What a failed rename left behind goes; files still open stay for later.
  for (OpenFile* f : order) f->staged.Drop();
  if (!errors_.empty()) return OutputFailure(errors_.front());
  return committed;
}

void StagedOutputs::Discard() {
  for (OpenFile& file : files_) {
    if (file.descriptor >= 0) system_->Close(file.descriptor);
    file.descriptor = -1;
    file.staged.Drop();
  }
}
