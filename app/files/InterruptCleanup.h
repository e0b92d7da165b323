#pragma once
// Files that must not outlive an interrupted run. A staged output is
// registered here while it exists; SIGINT, SIGTERM or SIGHUP, while an
// InterruptCleanup is alive, removes every registered file and ends the
// process with 128 + the signal's number, as a shell reports it.

#include <signal.h>

/// Registers `path` (which must stay valid until unregistered); its slot, or
/// -1 when every slot is taken.
int RegisterCleanupPath(const char* path);
/// Forgets a slot; never removes its file.
void UnregisterCleanupPath(int slot);

/// While alive: the interrupt signals clean up and exit; SIGPIPE is ignored so
/// that a reader that goes away becomes a write error instead of a silent end.
class InterruptCleanup {
 public:
  InterruptCleanup();
  ~InterruptCleanup();
  InterruptCleanup(const InterruptCleanup&) = delete;
  InterruptCleanup& operator=(const InterruptCleanup&) = delete;
};

/// While alive, the interrupt signals wait: a group of renames is never cut in two.
class InterruptsHeld {
 public:
  InterruptsHeld();
  ~InterruptsHeld();
  InterruptsHeld(const InterruptsHeld&) = delete;
  InterruptsHeld& operator=(const InterruptsHeld&) = delete;

 private:
  sigset_t before_;
};
