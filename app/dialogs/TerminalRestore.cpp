#include "app/dialogs/TerminalRestore.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <iterator>

// The handler gives the terminal back with two system calls, write and
// tcsetattr, on what was saved beforehand: both are safe in a signal
// handler. Leaving curses properly (endwin) is not: it works on curses'
// own state and output buffer, which the interrupted code may be halfway
// through changing, so from a handler it could write a torn picture, or
// hang. What endwin would send is worked out while curses is running and
// kept here as bytes.

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

struct sigaction gBefore[std::size(kSignals)];
bool gHooked[std::size(kSignals)] = {};
termios gShellModes{};
int gFd = -1;
std::atomic<bool> gArmed{false};

std::array<char, 256> gReset{};
std::atomic<size_t> gResetLength{0};

void GiveTerminalBack() {
  if (!gArmed.exchange(false)) return;  // once, whichever signal comes first
  size_t length = gResetLength.load();
  for (size_t done = 0; done < length;) {
    ssize_t n = ::write(gFd, gReset.data() + done, length - done);
    if (n <= 0) break;  // nothing more can be done for a terminal that is gone
    done += static_cast<size_t>(n);
  }
  ::tcsetattr(gFd, TCSANOW, &gShellModes);
}

/// What the signal did before: the handler that was installed, with what it
/// expects, or the default end, by the signal itself so that the shell
/// sees it.
void PassOn(size_t index, int signal, siginfo_t* info, void* context) {
  const struct sigaction& before = gBefore[index];
  if ((before.sa_flags & SA_SIGINFO) != 0) {
    before.sa_sigaction(signal, info, context);
  } else if (before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN) {
    before.sa_handler(signal);
  } else {
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    ::sigaction(signal, &fallback, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(signal);
  }
}

extern "C" void RestoreTerminalAndPassOn(int signal, siginfo_t* info, void* context) {
  GiveTerminalBack();
  for (size_t i = 0; i < std::size(kSignals); ++i) {
    if (kSignals[i] == signal) PassOn(i, signal, info, context);
  }
}

}  // namespace

TerminalRestoreOnSignal::TerminalRestoreOnSignal(int fd) {
  gFd = fd;
  if (::tcgetattr(fd, &gShellModes) != 0) return;  // not a terminal: nothing to give back
  struct sigaction action {};
  action.sa_sigaction = RestoreTerminalAndPassOn;
  action.sa_flags = SA_SIGINFO;
  // The same signals wait while one is handled, as the clean-up before us has it.
  sigemptyset(&action.sa_mask);
  for (int signal : kSignals) sigaddset(&action.sa_mask, signal);
  for (size_t i = 0; i < std::size(kSignals); ++i) {
    ::sigaction(kSignals[i], nullptr, &gBefore[i]);
    gHooked[i] = gBefore[i].sa_handler != SIG_IGN || (gBefore[i].sa_flags & SA_SIGINFO) != 0;
  }
  gArmed.store(true);
  for (size_t i = 0; i < std::size(kSignals); ++i) {
    if (gHooked[i]) ::sigaction(kSignals[i], &action, nullptr);
  }
}

TerminalRestoreOnSignal::~TerminalRestoreOnSignal() {
  for (size_t i = 0; i < std::size(kSignals); ++i) {
    if (gHooked[i]) ::sigaction(kSignals[i], &gBefore[i], nullptr);
    gHooked[i] = false;
  }
  gArmed.store(false);
}

void TerminalRestoreOnSignal::SetResetSequence(const std::string& bytes) {
  // A handler may read the bytes at any moment: it sees no length while they change.
  gResetLength.store(0);
  size_t length = std::min(bytes.size(), gReset.size());
  std::memcpy(gReset.data(), bytes.data(), length);
  gResetLength.store(length);
}
