#pragma once
// The terminal while our host shows something on it: the curses session,
// the keys read from it and the dialogs drawn on it. A dialog is drawn from
// its controls' state and never changed here.

#include <optional>
#include <string>
#include <vector>

#include "app/dialogs/DialogManager.h"
#include "app/dialogs/TerminalKeys.h"
#include "app/dialogs/TerminalLayout.h"
#include "app/dialogs/TerminalRestore.h"
#include "app/text/Result.h"

/// Whether standard input and output are both a terminal.
bool HaveTerminal();

class TerminalScreen {
 public:
  TerminalScreen() = default;
  TerminalScreen(const TerminalScreen&) = delete;
  TerminalScreen& operator=(const TerminalScreen&) = delete;
  /// Gives the terminal back as it was.
  ~TerminalScreen();

  /// Takes the terminal over (again) for one more thing shown; a failure
  /// when curses cannot work it.
  Result<Done> Enter();
  /// Gives the terminal back to the command's own output when the last thing shown is gone.
  void Leave();

  int Rows() const;
  int Columns() const;
  /// Waits for the next key; a terminal that changed size is a kResize.
  Key ReadKey();
  void Beep();

  /// Blanks the screen for a new picture.
  void Clear();
  /// Draws `dialog` in its window at `at`; the one in front shows its focus.
  /// Each control shows its label of `labels` (its text where there is none):
  /// the mnemonics given, a text shown otherwise than it is kept.
  void DrawDialog(const ModalDialog& dialog, const DialogLayout& layout, const CellBox& at, bool front,
                  const std::vector<std::string>& labels);
  /// Lines of text in the middle of an empty screen.
  void DrawNotice(const std::vector<std::string>& lines);
  /// A line at the bottom of the screen, or in the bottom line of `window`
  /// (the one that reaches lowest) when it leaves no line free below it.
  void DrawHint(const std::string& text, const CellBox& window);
  /// Puts what was drawn on the terminal, with the caret in the focused edit if any.
  void Show();

 private:
  void DrawControl(const DialogControl& control, const std::string& label, const CellBox& box, bool focused);
  void DrawEdit(const DialogControl& control, const CellBox& box, bool focused);
  void DrawFrame(const CellBox& box, const std::string& caption);
  /// Gives the terminal up again after Enter found it unfit for dialogs:
  /// the failure that says why (`why` follows the terminal type's name).
  Failure Unfit(const std::string& why);
  /// Tells the signal handlers what leaving curses now would send.
  void KeepResetSequence() const;

  void* screen_ = nullptr;  // the curses SCREEN, once entered
  // While curses has the terminal, a signal that ends the run gives it back first.
  std::optional<TerminalRestoreOnSignal> restore_;
  int depth_ = 0;
  int caretRow_ = -1;  // where the focused edit's caret was drawn; -1 for none
  int caretColumn_ = -1;
};
