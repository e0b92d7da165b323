#pragma once
// What a key does in a dialog, as a window system's dialog manager decides
// it: Tab and Shift-Tab between controls, arrows within a group or a combo
// box, Space on buttons, Enter for the default button, Esc for Cancel,
// mnemonics, and the editing keys of an edit. Pure functions over the
// controls' state, so that they can be checked without a terminal; the
// terminal front end carries the result out on the open dialog.

#include <cstdint>
#include <string>
#include <vector>

#include "app/dialogs/DialogManager.h"

/// A key as the terminal reports it.
struct Key {
  enum class Kind {
    kCharacter,
    kTab,
    kBackTab,
    kEnter,
    kEscape,
    kLeft,
    kRight,
    kUp,
    kDown,
    kHome,
    kEnd,
    kBackspace,
    kDelete,
    kResize,
    kOther
  };
  Kind kind = Kind::kOther;
  char character = 0;  // kCharacter: one character of the 8-bit set
  bool alt = false;    // kCharacter pressed with Alt (or after Esc)
};

/// The text of an edit with its selection; the caret is at `last`.
struct EditState {
  std::string text;
  int first = 0;  // characters, 0 to text.size()
  int last = 0;
};

/// What an editing key makes of an edit.
struct EditOutcome {
  bool handled = false;  // false: the key is not an editing key
  bool beep = false;     // the key could not be carried out (a full edit)
  EditState state;
};

/// Carries an editing key out on `state`: printable characters replace the
/// selection, Backspace and Delete remove it or one character, arrows, Home
/// and End move the caret. A character that would make the text longer than
/// `limit` beeps and changes nothing.
EditOutcome EditKey(const EditState& state, int32_t limit, const Key& key);

/// What a key does in a dialog.
struct DialogStep {
  enum class Action { kNone, kEdit, kClick, kChoose, kCancel, kBeep };
  int focus = -1;          // the control to move the focus to first; -1 for none
  bool selectAll = false;  // an edit reached from the keyboard has its whole text selected
  Action action = Action::kNone;
  int target = -1;   // kEdit, kClick, kChoose: the control's index
  EditState edit;    // kEdit: the new text and selection
  int16_t item = 0;  // kChoose: the item to select
};

/// The step for `key` with the focus on control `focus` (-1 for none).
DialogStep StepFor(const std::vector<DialogControl>& controls, int focus, const Key& key);

/// The first control that can take the focus from the keyboard, in tab order; -1 for none.
int FirstTabStop(const std::vector<DialogControl>& controls);

/// The letter after a single `&` of a label, lower-cased; 0 for none ("&&" is an `&`).
char MnemonicOf(const std::string& label);

/// The label of each control with the letter that reaches it marked: its
/// own `&` letter, or, for a push button without one (OK, Cancel), the first
/// of its letters that no other control's label takes, so that every button
/// can be pressed with Alt and a letter.
std::vector<std::string> LabelsWithMnemonics(const std::vector<DialogControl>& controls);

/// A label as shown: its `&&` as `&`, its other `&` left out.
std::string ShownLabel(const std::string& label);
