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
#include "app/text/Result.h"

class ModalDialog;
class WipeCodeTable;

/// What our host adds to a module's dialog where a window system's dialog
/// would leave the module on its own: checks before a button is pressed,
/// and a control shown otherwise than the module keeps it.
struct DialogRules {
  /// Why a button may not be pressed yet: an alert's text, and the edit
  /// to select for the person to put right.
  struct Refusal {
    std::string text;  // UTF-8
    int16_t select;
  };
  /// Before the button `id` is pressed; nothing lets it be.
  std::function<std::optional<Refusal>(const ModalDialog&, int16_t id)> beforePress;
  /// The label `control` shows instead of its text (8-bit); nothing for its text.
  std::function<std::optional<std::string>(const ModalDialog&, const DialogControl&)> shownText;
};

class TerminalSession {
 public:
  // Each call fails, saying why in one line, when the terminal cannot show
  // what it was asked to (no curses, too small a window).

  /// Lets the person work in a module's dialog until its procedure ends it,
  /// with `rules` added; on a failure the dialog is left open.
  Result<Done> RunDialog(ModalDialog& dialog, const DialogRules& rules = {});
  /// An alert box; the 1-based button chosen (Esc: the last).
  Result<int> Alert(const std::string& caption, const std::string& text, int buttons);
  /// The Save-as prompt holding `name`; the name accepted, or nothing after
  /// Esc. A name no file can be made at (its folder does not exist or is no
  /// folder, the name is a folder) is an alert, and the prompt stays.
  Result<std::optional<std::string>> AskName(const std::string& prompt, const std::string& name);
  /// The wipe-code form; true when the person chose OK, and `table` then
  /// holds the codes typed. Otherwise the table is as it was.
  Result<bool> EditWipeCodes(WipeCodeTable& table);

 private:
  struct Shown {
    const ModalDialog* dialog;
    DialogLayout layout;
    const DialogRules* rules;  // null for our own forms
  };

  /// Whether a form's OK may end it (it may say why not and stay open); empty for always.
  using Accept = std::function<bool(ModalDialog&)>;

  /// Keys on `dialog` until its procedure ends it (its result) or, on one of
  /// our forms (`accept` given), until Cancel or an accepted OK (their id).
  Result<int16_t> Interact(ModalDialog& dialog, const Accept* accept, const DialogRules* rules);
  /// Whether `step` may be carried out: a press the rules refuse is an
  /// alert, and the edit they name selected.
  bool Allowed(ModalDialog& dialog, const DialogStep& step, const DialogRules* rules);
  /// The labels of a shown dialog's controls, as they are drawn.
  static std::vector<std::string> Labels(const Shown& shown);
  /// Runs `form` until Cancel or an accepted OK (their id).
  Result<int16_t> RunForm(Form& form, const Accept& accept);
  /// Carries a step out on `dialog`; the id of a button it pressed, or 0.
  int16_t Apply(ModalDialog& dialog, const DialogStep& step);
  /// Draws every open dialog; false when the front one does not fit (a notice is drawn instead).
  bool Redraw();
  std::string TooSmall(const ModalDialog& dialog, const DialogLayout& layout) const;

  TerminalScreen screen_;
  std::vector<Shown> shown_;
};
