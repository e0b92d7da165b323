#pragma once
// A person at the terminal working in our dialogs: the open dialogs drawn
// one over the other, front last, each key turned into what a window
// system's dialog manager would make of it, and our host's own alert,
// Save-as and wipe-code forms. Texts are UTF-8 here, 8-bit inside dialogs.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/dialogs/TerminalForms.h"
#include "app/dialogs/TerminalLayout.h"
#include "app/dialogs/TerminalScreen.h"

class ModalDialog;
class WipeCodeTable;

class TerminalSession {
 public:
  /// Lets the person work in a module's dialog until its procedure ends it;
  /// false (see Problem()) when it could not be shown, the dialog left open.
  bool RunDialog(ModalDialog& dialog);
  /// An alert box; the 1-based button chosen (Esc: the last), or nothing
  /// when it could not be shown.
  std::optional<int> Alert(const std::string& caption, const std::string& text, int buttons);
  /// The Save-as prompt holding `name`; the name accepted, or nothing after
  /// Esc or when it could not be shown (Problem() then says why).
  std::optional<std::string> AskName(const std::string& prompt, const std::string& name);
  /// The wipe-code form; true when the person chose OK, and `table` then
  /// holds the codes typed. Otherwise the table is as it was.
  bool EditWipeCodes(WipeCodeTable& table);

  /// Why the last thing could not be shown, in one line; empty when it was.
  const std::string& Problem() const { return problem_; }

 private:
  struct Shown {
    const ModalDialog* dialog;
    DialogLayout layout;
  };

  /// Whether a form's OK may end it (it may say why not and stay open); empty for always.
  using Accept = std::function<bool(ModalDialog&)>;

  /// Keys on `dialog` until its procedure ends it (its result) or, on one of
  /// our forms (`accept` given), until Cancel or an accepted OK (their id);
  /// nothing when it does not fit.
  std::optional<int16_t> Interact(ModalDialog& dialog, const Accept* accept);
  /// Runs `form` until Cancel or an accepted OK; nothing when it could not be shown.
  std::optional<int16_t> RunForm(Form& form, const Accept& accept);
  /// Carries a step out on `dialog`; the id of a button it pressed, or 0.
  int16_t Apply(ModalDialog& dialog, const DialogStep& step);
  /// Draws every open dialog; false when the front one does not fit (a notice is drawn instead).
  bool Redraw();
  std::string TooSmall(const ModalDialog& dialog, const DialogLayout& layout) const;

  TerminalScreen screen_;
  std::vector<Shown> shown_;
  std::string problem_;
};
