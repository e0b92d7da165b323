/*
 * Stands in for the C library's file calls inside the test program, so that one chosen call can
 * report an error. Each replacement looks up the real function once, then checks its path or
 * descriptor against one shared state. If that is watched, the operation is listed and counted,
 * and the chosen one returns -1 with errno set. Opening calls note their descriptors, because a
 * later write, sync or close brings only a number and no path. Arm before the code under test
 * opens its files, or their descriptors go unnoticed.
 */
#include "tests/support/IoFailures.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <map>

namespace {

struct State {
  bool armed = false;
  std::string folder;
  int64_t count = 0;
  int64_t failing = 0;
  std::map<int, std::string> descriptors;  // opened for writing below the folder, with their paths
  std::map<int, std::string> readers;      // opened for reading only below the folder: synced, never written
  std::vector<std::string> operations;
};

// Built on first use, so a file call made while other globals are still being set up finds a ready
// state.
State& TheState() {
  static State state;
  return state;
}

/// The C library's own function `name`.
template <typename Function>
Function Real(const char* name) {
  // RTLD_NEXT looks past the program's own definition; calling the function by its plain name
  // would come back to the replacement and never end.
  return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

bool Below(const char* path) {
  State& s = TheState();
  // The comparison is of text from the first character, so a relative path does not match an
  // absolute folder. A null path goes on to the real function.
  return s.armed && path != nullptr && std::strncmp(path, s.folder.c_str(), s.folder.size()) == 0;
}

bool Watched(int descriptor) { return TheState().armed && TheState().descriptors.count(descriptor) != 0; }

/// True for a descriptor whose sync counts: any file opened below the folder.
bool Synced(int descriptor) {
  return Watched(descriptor) || (TheState().armed && TheState().readers.count(descriptor) != 0);
}

/// Counts one operation; true when it is the one to fail (errno is set).
bool Fails(const std::string& what, int error) {
  State& s = TheState();
  // Listed before the comparison, so the operation that fails is in the list as well.
  s.operations.push_back(what);
  // Only an exact match fails: with `failing` 3 the third operation fails and the fourth goes
  // through. The count is at least 1 here, so 0 matches nothing.
  if (++s.count != s.failing) return false;
  errno = error;
  return true;
}

int Opened(int descriptor, const char* path) {
  // A failed open leaves no entry, and a reused number takes its new path.
  if (descriptor >= 0) TheState().descriptors[descriptor] = path;
  return descriptor;
}

/// "what PATH" for an operation on a descriptor opened below the folder.
std::string On(const char* what, int descriptor) {
  State& s = TheState();
  return std::string(what) + " " +
         (s.descriptors.count(descriptor) != 0 ? s.descriptors[descriptor] : s.readers[descriptor]);
}

/// Notes a descriptor opened for reading below the folder.
int Reading(int descriptor, const char* path) {
  // The path is tested again because the opening calls also send files outside the folder through
  // here.
  if (descriptor >= 0 && Below(path)) TheState().readers[descriptor] = path;
  return descriptor;
}

// O_RDONLY is no bit of its own, so reading only is told by the absence of these flags.
bool Writes(int flags) { return (flags & (O_WRONLY | O_RDWR | O_CREAT)) != 0; }

mode_t ModeOf(int flags, va_list arguments) {
  return (flags & (O_CREAT | O_TMPFILE)) != 0 ? static_cast<mode_t>(va_arg(arguments, int)) : 0;
}

}  // namespace

void ArmIoFailures(const std::string& folder, int64_t failing) {
  State& s = TheState();
  // A fresh state also forgets descriptors noted in an earlier run, whose numbers may now belong
  // to other files.
  s = State{};
  s.folder = folder;
  s.failing = failing;
  s.armed = true;
}

// The count and the list stay readable until the next arming. A run armed with 0 thus tells how
// many operations there are to fail.
int64_t DisarmIoFailures() {
  TheState().armed = false;
  return TheState().count;
}

const std::vector<std::string>& CountedIoOperations() { return TheState().operations; }

extern "C" {

int open(const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  mode_t mode = ModeOf(flags, arguments);
  va_end(arguments);
  static auto real = Real<int (*)(const char*, int, ...)>("open");
  if (!Writes(flags) || !Below(path)) return Reading(real(path, flags, mode), path);
  // Decided before the real call, so a refused open neither creates nor truncates the file.
  if (Fails(std::string("open ") + path, EACCES)) return -1;
  return Opened(real(path, flags, mode), path);
}

int open64(const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  mode_t mode = ModeOf(flags, arguments);
  va_end(arguments);
  static auto real = Real<int (*)(const char*, int, ...)>("open64");
  if (!Writes(flags) || !Below(path)) return Reading(real(path, flags, mode), path);
  if (Fails(std::string("open ") + path, EACCES)) return -1;
  return Opened(real(path, flags, mode), path);
}

int openat(int folder, const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  mode_t mode = ModeOf(flags, arguments);
  va_end(arguments);
  static auto real = Real<int (*)(int, const char*, int, ...)>("openat");
  if (!Writes(flags) || !Below(path)) return Reading(real(folder, path, flags, mode), path);
  // Listed as "open", like the other opening calls, so the list does not depend on which one was
  // used.
  if (Fails(std::string("open ") + path, EACCES)) return -1;
  return Opened(real(folder, path, flags, mode), path);
}

// Goes through the `open` above, which does the counting; counting here too would count it twice.
int creat(const char* path, mode_t mode) { return open(path, O_WRONLY | O_CREAT | O_TRUNC, mode); }

int mkstemp(char* pattern) {
  static auto real = Real<int (*)(char*)>("mkstemp");
  if (!Below(pattern)) return real(pattern);
  // Listed with the template as passed, since no name is chosen yet. `Opened` copies the path
  // after the real call has filled it in, so later writes show the final name.
  if (Fails(std::string("mkstemp ") + pattern, ENOSPC)) return -1;
  return Opened(real(pattern), pattern);
}

int mkostemp(char* pattern, int flags) {
  static auto real = Real<int (*)(char*, int)>("mkostemp");
  if (!Below(pattern)) return real(pattern, flags);
  if (Fails(std::string("mkostemp ") + pattern, ENOSPC)) return -1;
  return Opened(real(pattern, flags), pattern);
}

int mkdir(const char* path, mode_t mode) {
  static auto real = Real<int (*)(const char*, mode_t)>("mkdir");
  if (Below(path) && Fails(std::string("mkdir ") + path, EACCES)) return -1;
  return real(path, mode);
}

ssize_t write(int descriptor, const void* bytes, size_t count) {
  static auto real = Real<ssize_t (*)(int, const void*, size_t)>("write");
  if (Watched(descriptor) && Fails(On("write", descriptor), ENOSPC)) return -1;
  return real(descriptor, bytes, count);
}

ssize_t pwrite(int descriptor, const void* bytes, size_t count, off_t offset) {
  static auto real = Real<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
  if (Watched(descriptor) && Fails(On("pwrite", descriptor), ENOSPC)) return -1;
  return real(descriptor, bytes, count, offset);
}

ssize_t writev(int descriptor, const struct iovec* parts, int count) {
  static auto real = Real<ssize_t (*)(int, const struct iovec*, int)>("writev");
  // All the parts together count as one operation.
  if (Watched(descriptor) && Fails(On("writev", descriptor), ENOSPC)) return -1;
  return real(descriptor, parts, count);
}

int fsync(int descriptor) {
  static auto real = Real<int (*)(int)>("fsync");
  // Read-only descriptors count too, since a folder is opened that way in order to sync it.
  if (Synced(descriptor) && Fails(On("fsync", descriptor), EIO)) return -1;
  return real(descriptor);
}

int fdatasync(int descriptor) {
  static auto real = Real<int (*)(int)>("fdatasync");
  if (Synced(descriptor) && Fails(On("fdatasync", descriptor), EIO)) return -1;
  return real(descriptor);
}

int close(int descriptor) {
  static auto real = Real<int (*)(int)>("close");
  // A reader's close is not counted, but its entry must go, as the number can be given to another
  // file.
  if (TheState().armed) TheState().readers.erase(descriptor);
  if (!Watched(descriptor)) return real(descriptor);
  // A failed close still releases the descriptor, as the system's does.
  bool fails = Fails(On("close", descriptor), EIO);
  // Erased only after `On` has read the path, and before the real close frees the number for
  // reuse.
  TheState().descriptors.erase(descriptor);
  int result = real(descriptor);
  // Set again because the real close may have changed errno.
  if (fails) errno = EIO;
  return fails ? -1 : result;
}

int rename(const char* from, const char* to) {
  static auto real = Real<int (*)(const char*, const char*)>("rename");
  // One operation even when both names are below the folder, listed under the new name.
  if ((Below(from) || Below(to)) && Fails(std::string("rename ") + to, EIO)) return -1;
  return real(from, to);
}

int renameat(int fromFolder, const char* from, int toFolder, const char* to) {
  static auto real = Real<int (*)(int, const char*, int, const char*)>("renameat");
  if ((Below(from) || Below(to)) && Fails(std::string("rename ") + to, EIO)) return -1;
  return real(fromFolder, from, toFolder, to);
}

int link(const char* from, const char* to) {
  static auto real = Real<int (*)(const char*, const char*)>("link");
  // Only the new name matters, as that is where an entry is made.
  if (Below(to) && Fails(std::string("link ") + to, EIO)) return -1;
  return real(from, to);
}

}  // extern "C"
