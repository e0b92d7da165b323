#include "app/files/StagedFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

#include "app/files/InterruptCleanup.h"

namespace {

/// A new file's name keeps this much of the target's name, so that it still
/// fits the file system's limit on a name.
constexpr size_t kKeptNameBytes = 200;
/// Names tried before giving up when each is taken.
constexpr int kNameAttempts = 100;

/// A name for a new file in the folder of `target`, unlikely to be taken.
std::string TemporaryNameFor(const std::string& target) {
  static std::mt19937_64 numbers(std::random_device{}() ^ static_cast<uint64_t>(::getpid()));
  std::filesystem::path where(target);
  std::string name = where.filename().string().substr(0, kKeptNameBytes);
  char suffix[24];
  std::snprintf(suffix, sizeof suffix, ".%012llx", static_cast<unsigned long long>(numbers() >> 16));
  return (where.parent_path() / ("." + name + suffix + ".gvedl-tmp")).string();
}

}  // namespace

Result<int> StagedFile::Create(const std::string& target) {
  Drop();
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
    if (descriptor >= 0) {
      target_ = target;
      return descriptor;
    }
    // Not ours: forget the name without removing what is there.
    Forget();
    if (error != EEXIST) return OutputFailure(Reason(error));
  }
  return OutputFailure(Reason(EEXIST));
}

int StagedFile::Sync() {
  int descriptor = system_->Open(name_.get(), O_RDONLY | O_CLOEXEC, 0);
  if (descriptor < 0) return errno;
  int error = system_->Sync(descriptor) == 0 ? 0 : errno;
  system_->Close(descriptor);
  return error;
}

int StagedFile::TakeTargetsPlace() {
  if (system_->Rename(name_.get(), target_.c_str()) != 0) return errno;
  Forget();
  return 0;
}

void StagedFile::Drop() {
  if (!Exists()) return;
  system_->Remove(name_.get());
  Forget();
}

void StagedFile::Forget() {
  UnregisterCleanupPath(cleanupSlot_);
  cleanupSlot_ = -1;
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
  if (error == 0) error = staged.Sync();
  if (error == 0) error = staged.TakeTargetsPlace();
  if (error != 0) return cannotWrite(Reason(error));
  return bytes.size();
}
