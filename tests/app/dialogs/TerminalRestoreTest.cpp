// The terminal given back by a signal, on a pseudo-terminal: its modes as
// they were when armed, the reset bytes written once, then the signal's
// earlier meaning.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <string>

#include "app/dialogs/TerminalRestore.h"

namespace {

using Handler = void (*)(int);

volatile sig_atomic_t gCalls = 0;
volatile sig_atomic_t gLastSignal = 0;
extern "C" void Record(int signal) {
  gCalls = gCalls + 1;
  gLastSignal = signal;
}

/// A pseudo-terminal in its cooked modes, as a shell leaves it.
class TerminalRestoreTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    ::fcntl(master, F_SETFL, O_NONBLOCK);
    gCalls = 0;
    gLastSignal = 0;
  }
  void TearDown() override {
    ::close(master);
    ::close(slave);
  }

  /// What the terminal was sent since the last call.
  std::string Sent() const {
    std::string text;
    char buffer[256];
    ssize_t n = 0;
    while ((n = ::read(master, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
    return text;
  }
  /// The modes curses works in: no echo, no line editing.
  void GoRaw() const {
    termios modes{};
    ::tcgetattr(slave, &modes);
    ::cfmakeraw(&modes);
    ::tcsetattr(slave, TCSANOW, &modes);
  }
  tcflag_t LocalModes() const {
    termios modes{};
    ::tcgetattr(slave, &modes);
    return modes.c_lflag & (ECHO | ICANON | ISIG);
  }
  static void Install(int signal, Handler handler) {
    struct sigaction action {};
    action.sa_handler = handler;
    ::sigaction(signal, &action, nullptr);
  }
  static Handler Current(int signal) {
    struct sigaction action {};
    ::sigaction(signal, nullptr, &action);
    return action.sa_handler;
  }

  int master = -1;
  int slave = -1;
};

TEST_F(TerminalRestoreTest, ASignalRestoresTheTerminalOnceThenCallsTheHandlerBefore) {
  Install(SIGTERM, Record);
  tcflag_t shell = LocalModes();
  ASSERT_EQ(shell, static_cast<tcflag_t>(ECHO | ICANON | ISIG));
  {
    TerminalRestoreOnSignal restore(slave);
    TerminalRestoreOnSignal::SetResetSequence("\x1b[0m\x1b[?1049l");
    GoRaw();
    ::raise(SIGTERM);
    EXPECT_EQ(gCalls, 1);
    EXPECT_EQ(gLastSignal, SIGTERM);
    EXPECT_EQ(LocalModes(), shell);
    EXPECT_EQ(Sent(), "\x1b[0m\x1b[?1049l");
    // Given back already: a second signal only does what it did before.
    ::raise(SIGTERM);
    EXPECT_EQ(gCalls, 2);
    EXPECT_EQ(Sent(), "");
  }
  EXPECT_EQ(Current(SIGTERM), Record);
  Install(SIGTERM, SIG_DFL);
}

TEST_F(TerminalRestoreTest, AnIgnoredSignalIsLeftAlone) {
  Install(SIGHUP, SIG_IGN);
  {
    TerminalRestoreOnSignal restore(slave);
    TerminalRestoreOnSignal::SetResetSequence("reset");
    EXPECT_EQ(Current(SIGHUP), SIG_IGN);
    GoRaw();
    ::raise(SIGHUP);
    EXPECT_EQ(Sent(), "");
    EXPECT_EQ(LocalModes(), 0u);
  }
  Install(SIGHUP, SIG_DFL);
}

TEST_F(TerminalRestoreTest, UnhookedTheSignalsDoAsBefore) {
  Install(SIGINT, Record);
  { TerminalRestoreOnSignal restore(slave); }
  GoRaw();
  ::raise(SIGINT);
  EXPECT_EQ(gCalls, 1);
  EXPECT_EQ(LocalModes(), 0u);
  Install(SIGINT, SIG_DFL);
}

TEST_F(TerminalRestoreTest, WithNoHandlerBeforeTheSignalEndsTheProcessAfterTheTerminalIsBack) {
  EXPECT_EXIT(
      {
        TerminalRestoreOnSignal restore(slave);
        TerminalRestoreOnSignal::SetResetSequence("reset");
        GoRaw();
        ::raise(SIGINT);
      },
      testing::KilledBySignal(SIGINT), "");
  // The child shared the terminal: it was given back before the end.
  EXPECT_EQ(Sent(), "reset");
  EXPECT_EQ(LocalModes(), static_cast<tcflag_t>(ECHO | ICANON | ISIG));
}

}  // namespace
