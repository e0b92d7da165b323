#pragma once
// The terminal given back to the shell when a signal ends the run while
// curses has it: without this, an interrupt during a dialog leaves the
// terminal without echo, in the alternate screen and with its cursor hidden.

#include <string>

/// While armed: SIGINT, SIGTERM and SIGHUP first put the terminal back as
/// the shell had it, then do what they did before it was armed (call the
/// handler that was there, or end the process as the default does). A
/// signal that was ignored stays ignored and touches nothing.
class TerminalRestoreOnSignal {
 public:
  /// Saves the modes of the terminal `fd` as they are now (the shell's) and
  /// hooks the signals. One may be armed at a time.
  explicit TerminalRestoreOnSignal(int fd);
  /// Unhooks the signals: they do what they did before.
  ~TerminalRestoreOnSignal();
  TerminalRestoreOnSignal(const TerminalRestoreOnSignal&) = delete;
  TerminalRestoreOnSignal& operator=(const TerminalRestoreOnSignal&) = delete;

  /// The bytes that take the terminal out of the modes curses put it in, as
  /// leaving curses sends them; cut to what the handler can hold.
  static void SetResetSequence(const std::string& bytes);
};
