#include "app/files/StagedFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <random>
#include <set>
#include <string_view>
#include <vector>

#include "app/files/InterruptCleanup.h"

namespace {

/// A new file's name keeps this much of the target's name, so that it still
/// fits the file system's limit on a name.
constexpr size_t kKeptNameBytes = 200;
/// Names tried before giving up when each is taken.
constexpr int kNameAttempts = 100;

constexpr std::string_view kStagedEnding = ".gvedl-tmp";
constexpr std::string_view kKeptEnding = ".old";  // a commit's second link to the old target
constexpr size_t kRandomDigits = 12;              // hexadecimal

/// When this run began, as the times of files count: a staged file changed
/// since may be a live run's.
const timespec kRunStart = [] {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return now;
}();

/// A name for a new file in the folder of `target`, unlikely to be taken:
/// ".NAME.PID.RANDOM.gvedl-tmp", the process that made it in the name, so
/// that a later run can tell whether it still lives.
std::string TemporaryNameFor(const std::string& target) {
  static std::mt19937_64 numbers(std::random_device{}() ^ static_cast<uint64_t>(::getpid()));
  std::filesystem::path where(target);
  std::string name = where.filename().string().substr(0, kKeptNameBytes);
  char suffix[48];
  std::snprintf(suffix, sizeof suffix, ".%ld.%0*llx", static_cast<long>(::getpid()),
                static_cast<int>(kRandomDigits), static_cast<unsigned long long>(numbers() >> 16));
  return (where.parent_path() / ("." + name + suffix + std::string(kStagedEnding))).string();
}

/// Takes `ending` off the end of `text` when it is there.
bool CutEnding(std::string_view& text, std::string_view ending) {
  if (text.size() < ending.size() || text.substr(text.size() - ending.size()) != ending) return false;
  text.remove_suffix(ending.size());
  return true;
}

/// The process that made a file of one of our staged names (a kept old
/// file's too); 0 for any other name.
pid_t StagedNameMaker(std::string_view name) {
  CutEnding(name, kKeptEnding);
  if (!CutEnding(name, kStagedEnding) || name.size() < kRandomDigits + 1) return 0;
  std::string_view random = name.substr(name.size() - kRandomDigits);
  if (!std::all_of(random.begin(), random.end(), [](unsigned char c) { return std::isxdigit(c); })) return 0;
  name.remove_suffix(kRandomDigits);
  if (!CutEnding(name, ".")) return 0;
  size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot < 2 || name[0] != '.') return 0;  // "." and a name before
  std::string_view digits = name.substr(dot + 1);
  long pid = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
  if (error != std::errc() || end != digits.data() + digits.size() || pid <= 0 || digits[0] == '0') return 0;
  return static_cast<pid_t>(pid) == pid ? static_cast<pid_t>(pid) : 0;
}

/// True for a file last changed a second or more before this run began: a
/// file's times come from a coarser clock than ours, and may lag behind it.
bool ChangedBeforeThisRun(const struct stat& info) {
  const timespec& changed = info.st_mtim;
  return changed.tv_sec < kRunStart.tv_sec - 1 ||
         (changed.tv_sec == kRunStart.tv_sec - 1 && changed.tv_nsec < kRunStart.tv_nsec);
}

/// True when a process of that number lives (of any user: the number may
/// have been taken again, and then the file is left alone).
bool Lives(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

/// Removes the staged files that killed runs left in `folder` (see
/// StagedFile::Create), once a run; a folder that cannot be read is left.
void RemoveLeftovers(FileSystem& system, const std::string& folder) {
  static std::mutex guard;
  static std::set<std::string> cleaned;
  {
    std::lock_guard<std::mutex> lock(guard);
    if (!cleaned.insert(folder).second) return;
  }
  DIR* listing = ::opendir(folder.c_str());
  if (listing == nullptr) return;
  std::vector<std::string> leftovers;
  while (const dirent* entry = ::readdir(listing)) {
    pid_t maker = StagedNameMaker(entry->d_name);
    struct stat info {};
    if (maker == 0 || ::fstatat(::dirfd(listing), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISREG(info.st_mode) && info.st_uid == ::geteuid() && ChangedBeforeThisRun(info) && !Lives(maker))
      leftovers.emplace_back(entry->d_name);
  }
  ::closedir(listing);
  for (const std::string& name : leftovers) system.Remove((std::filesystem::path(folder) / name).c_str());
}

}  // namespace

Result<int> StagedFile::Create(const std::string& target) {
  Drop();
  std::string folder = std::filesystem::path(target).parent_path().string();
  RemoveLeftovers(*system_, folder.empty() ? "." : folder);
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    std::string name = TemporaryNameFor(target);
    // Registered before it exists, so that no signal finds it unregistered.
    name_ = std::make_unique<char[]>(name.size() + 1);
    std::memcpy(name_.get(), name.c_str(), name.size() + 1);
    cleanupSlot_ = RegisterCleanupPath(name_.get());
    if (cleanupSlot_ < 0) {
      name_.reset();
      return OutputFailure("too many output files at once");
    }
    int descriptor = system_->Open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    int error = errno;
    struct stat info {};
    if (descriptor >= 0 && system_->Stat(descriptor, &info) != 0) {
      error = errno;
      system_->Close(descriptor);
      Drop();
      return OutputFailure(Reason(error));
    }
    if (descriptor >= 0) {
      target_ = target;
      device_ = info.st_dev;
      inode_ = info.st_ino;
      pin_ = system_->Pin(descriptor);
      return descriptor;
    }
    // Not ours: forget the name without removing what is there.
    Forget();
    if (error != EEXIST) return OutputFailure(Reason(error));
  }
  return OutputFailure(Reason(EEXIST));
}

bool StagedFile::IsTheFileMade(const struct stat& info) const {
  return S_ISREG(info.st_mode) && info.st_dev == device_ && info.st_ino == inode_;
}

std::string StagedFile::Swapped() const {
  std::string folder = std::filesystem::path(name_.get()).parent_path().string();
  return "its new file in the folder " + (folder.empty() ? std::string(".") : folder) +
         " was replaced by another before it could take the target's place (someone else can write "
         "that folder)";
}

Result<int> StagedFile::OpenTheFileMade() const {
  // Never through a link put in the file's place: it would reach another file.
  int descriptor = system_->Open(name_.get(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0);
  if (descriptor < 0) return OutputFailure(errno == ELOOP || errno == ENOENT ? Swapped() : Reason(errno));
  struct stat info {};
  if (system_->Stat(descriptor, &info) == 0 && IsTheFileMade(info)) return descriptor;
  system_->Close(descriptor);
  return OutputFailure(Swapped());
}

Result<Done> StagedFile::Sync() {
  Result<int> opened = OpenTheFileMade();
  if (!Succeeded(opened)) return FailureOf(opened);
  int descriptor = std::get<int>(opened);
  int error = system_->Sync(descriptor) != 0 ? errno : 0;
  system_->Close(descriptor);
  if (error != 0) return OutputFailure(Reason(error));
  return Done{};
}

Result<Done> StagedFile::TakeTargetsPlace(std::optional<mode_t> mode) {
  // Checked just before the rename; the mode goes to the file checked.
  Result<int> opened = OpenTheFileMade();
  if (!Succeeded(opened)) return FailureOf(opened);
  int descriptor = std::get<int>(opened);
  int error = mode && system_->ChangeMode(descriptor, *mode) != 0 ? errno : 0;
  system_->Close(descriptor);
  if (error != 0) return OutputFailure(Reason(error));
  if (system_->Rename(name_.get(), target_.c_str()) != 0) return OutputFailure(Reason(errno));
  Forget();
  return Done{};
}

void StagedFile::Drop() {
  if (!Exists()) return;
  system_->Remove(name_.get());
  Forget();
}

void StagedFile::Forget() {
  UnregisterCleanupPath(cleanupSlot_);
  cleanupSlot_ = -1;
  if (pin_ >= 0) ::close(pin_);
  pin_ = -1;
  name_.reset();
}

Result<size_t> ReplaceFile(const std::string& path, const std::string& bytes, FileSystem& system) {
  auto cannotWrite = [&path](const std::string& why) {
    return OutputFailure("cannot write " + path + ": " + why);
  };
  StagedFile staged(system);
  Result<int> created = staged.Create(path);
  if (!Succeeded(created)) return cannotWrite(FailureOf(created).message);
  int descriptor = std::get<int>(created);
  int error = WriteAll(system, descriptor, bytes.data(), bytes.size());
  if (system.Close(descriptor) != 0 && error == 0) error = errno;
  if (error != 0) return cannotWrite(Reason(error));
  Result<Done> synced = staged.Sync();
  if (!Succeeded(synced)) return cannotWrite(FailureOf(synced).message);
  Result<Done> placed = staged.TakeTargetsPlace();
  if (!Succeeded(placed)) return cannotWrite(FailureOf(placed).message);
  return bytes.size();
}
