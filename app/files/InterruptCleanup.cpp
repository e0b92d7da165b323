/*
 * Keeps a fixed table of path pointers, claimed and cleared atomically because a signal handler
 * may walk it at any moment to unlink what is registered. InterruptCleanup installs that handler
 * and later puts the earlier actions back. InterruptsHeld blocks the same signals, which delays
 * the handler without losing the interrupt.
 */
#include "app/files/InterruptCleanup.h"

#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>

namespace {

// More than any run holds at once: the module writes at most two files.
constexpr int kSlots = 64;
std::array<std::atomic<const char*>, kSlots> gPaths{};

constexpr int kInterrupts[] = {SIGINT, SIGTERM, SIGHUP};

// Only async-signal-safe calls: unlink and _exit.
extern "C" void RemoveRegisteredFilesAndExit(int signal) {
  for (auto& slot : gPaths) {
    const char* path = slot.load();
    if (path != nullptr) ::unlink(path);
  }
  ::_exit(128 + signal);
}

struct sigaction gSaved[std::size(kInterrupts)];
struct sigaction gSavedPipe;

sigset_t InterruptSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : kInterrupts) sigaddset(&set, signal);
  return set;
}

}  // namespace

int RegisterCleanupPath(const char* path) {
  for (int i = 0; i < kSlots; ++i) {
    // Set anew on each pass, since a failed exchange overwrites it with the path found in the
    // slot.
    const char* empty = nullptr;
    if (gPaths[static_cast<size_t>(i)].compare_exchange_strong(empty, path)) return i;
  }
  return -1;
}

void UnregisterCleanupPath(int slot) {
  // The -1 of a full table is ignored here.
  if (slot >= 0 && slot < kSlots) gPaths[static_cast<size_t>(slot)].store(nullptr);
}

InterruptCleanup::InterruptCleanup() {
  struct sigaction action {};
  action.sa_handler = RemoveRegisteredFilesAndExit;
  action.sa_mask = InterruptSet();  // one clean-up at a time
  for (size_t i = 0; i < std::size(kInterrupts); ++i) ::sigaction(kInterrupts[i], &action, &gSaved[i]);
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &ignore, &gSavedPipe);
}

InterruptCleanup::~InterruptCleanup() {
  for (size_t i = 0; i < std::size(kInterrupts); ++i) ::sigaction(kInterrupts[i], &gSaved[i], nullptr);
  ::sigaction(SIGPIPE, &gSavedPipe, nullptr);
}

InterruptsHeld::InterruptsHeld() {
  sigset_t set = InterruptSet();
  ::sigprocmask(SIG_BLOCK, &set, &before_);
}

// Restores the earlier mask instead of unblocking, so with nested holds the signals wait until the
// outermost one ends.
InterruptsHeld::~InterruptsHeld() { ::sigprocmask(SIG_SETMASK, &before_, nullptr); }
