/*
 * Creates, writes and closes files for the module through handles that are indexes into files_,
 * each entry holding a POSIX descriptor. Create appends an entry and Close sets its descriptor to
 * -1 but keeps it, so a handle is not given out twice and a closed one is recognised. Write and
 * Close look the handle up with Get and report trouble through errors_, while Delete works on a
 * path alone and only returns its result.
 */
#include "app/host/HostFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {
std::string Reason(int error) { return std::strerror(error); }
}  // namespace

HostFiles::~HostFiles() {
  for (auto& file : files_) {
    if (file.descriptor >= 0) ::close(file.descriptor);
  }
}

HostFiles::OpenFile* HostFiles::Get(FileRef file) {
  if (file < 0 || file >= static_cast<FileRef>(files_.size())) return nullptr;
  OpenFile& f = files_[static_cast<size_t>(file)];
  return f.descriptor >= 0 ? &f : nullptr;
}

bool HostFiles::IsOpen(FileRef file) const {
  return file >= 0 && file < static_cast<FileRef>(files_.size()) &&
         files_[static_cast<size_t>(file)].descriptor >= 0;
}

int HostFiles::OpenCount() const {
  int count = 0;
  for (const auto& file : files_) count += file.descriptor >= 0 ? 1 : 0;
  return count;
}

FileRef HostFiles::Delete(const std::string& path) {
  // lstat looks at a link itself, where stat would follow it and judge its target.
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return errno == ENOENT ? 0 : -1;
  // Only a regular file or the link itself: never a device, a folder or what a link points to.
  if (!S_ISREG(info.st_mode) && !S_ISLNK(info.st_mode)) return -1;
  return ::unlink(path.c_str()) == 0 ? 0 : -1;
}

FileRef HostFiles::Create(const std::string& path) {
  // Closed files count too, as entries are not reused; the last handle given is 32766.
  if (files_.size() >= 0x7FFF) {
    errors_.push_back("cannot create " + path + ": every file handle is used");
    return -1;
  }
  int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (descriptor < 0) {
    errors_.push_back("cannot create " + path + ": " + Reason(errno));
    return -1;
  }
  files_.push_back(OpenFile{descriptor, path, false});
  created_.push_back(path);
  return static_cast<FileRef>(files_.size() - 1);
}

void HostFiles::Write(FileRef file, int32_t* count, const void* bytes) {
  OpenFile* f = Get(file);
  if (f == nullptr || *count < 0) {
    errors_.push_back("write to a file that is not open");
    *count = 0;
    return;
  }
  ++writes_;
  const auto* data = static_cast<const char*>(bytes);
  int32_t written = 0;
  // A write may take only part of the bytes, so the loop goes on with the rest. An interrupted
  // call is retried; a return of 0 becomes EIO, which ends the loop.
  while (written < *count) {
    if (writes_ == failingWrite_) {
      errno = EIO;
    } else {
      ssize_t n = ::write(f->descriptor, data + written, static_cast<size_t>(*count - written));
      if (n > 0) {
        written += static_cast<int32_t>(n);
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n == 0) errno = EIO;
    }
    // Only the first failure of a file is worth a message.
    if (!f->failed) errors_.push_back("cannot write " + f->path + ": " + Reason(errno));
    f->failed = true;
    break;
  }
  *count = written;
}

void HostFiles::Close(FileRef file) {
  OpenFile* f = Get(file);
  if (f == nullptr) return;
  if (::close(f->descriptor) != 0 && !f->failed) {
    errors_.push_back("cannot write " + f->path + ": " + Reason(errno));
  }
  f->descriptor = -1;
}
