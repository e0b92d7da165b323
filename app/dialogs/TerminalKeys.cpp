/*
 * Works out what one key press means in a dialog and returns it as a DialogStep, leaving the
 * controls untouched; the caller applies the step. StepFor is the entry: an edit with the focus is
 * offered the key first through EditKey, and what that does not handle goes on to the dialog keys,
 * then to the combo box or button group with the focus. Controls are named by index, with -1 for
 * none, and an empty step means that nothing happens. Mnemonics are looked up in the labels from
 * LabelsWithMnemonics, so the screen must draw those same labels for the marked letters to match.
 */
#include "app/dialogs/TerminalKeys.h"

#include <algorithm>

#include "module/host/HostConstants.h"

namespace {

// The cast matters where char is signed: bytes from 0x80 up would be negative there and fail the
// first comparison.
bool Printable(char c) {
  auto byte = static_cast<uint8_t>(c);
  return byte >= 0x20 && byte != 0x7F;
}

// Folds ASCII letters only; an accented letter of the 8-bit set matches just in the case it was
// written in.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

int Count(const std::vector<DialogControl>& controls) { return static_cast<int>(controls.size()); }

// Does no range check: callers rule out -1 and indexes past the end first.
const DialogControl& At(const std::vector<DialogControl>& controls, int index) {
  return controls[static_cast<size_t>(index)];
}

// Only Tab asks for WS_TABSTOP; arrows and mnemonics also reach controls without it.
bool IsTabStop(const DialogControl& control) {
  return TakesFocus(control) && (control.style & WS_TABSTOP) != 0;
}

bool IsButton(const DialogControl& control) {
  return control.kind == ControlKind::kPushButton || control.kind == ControlKind::kCheckBox ||
         control.kind == ControlKind::kRadioButton;
}

/// Whether a control's text is a label whose `&` letter reaches it.
bool HasMnemonic(const DialogControl& control) {
  // An `&` in the text of an edit is content, not a mark.
  return control.kind != ControlKind::kEdit && control.kind != ControlKind::kComboBox;
}

/// The next control from `from` (exclusive) in direction `step`, wrapping,
/// that `fits`; -1 when none does.
template <typename Fits>
int NextWhere(const std::vector<DialogControl>& controls, int from, int step, Fits fits) {
  int n = Count(controls);
  if (n == 0) return -1;
  for (int i = 1; i <= n; ++i) {
    // The remainder of a negative number is negative in C++, hence the second round: with 5
    // controls, from 0 and step -1, -1 becomes 4. The last try, i == n, is `from` itself, so a
    // lone match finds itself again.
    int index = ((from + step * i) % n + n) % n;
    if (fits(At(controls, index))) return index;
  }
  return -1;
}

// Takes -1 as an empty step, so that search results can be passed in unchecked.
DialogStep FocusOn(const std::vector<DialogControl>& controls, int index) {
  DialogStep step;
  if (index < 0) return step;
  step.focus = index;
  step.selectAll = At(controls, index).kind == ControlKind::kEdit;
  return step;
}

DialogStep Act(DialogStep::Action action, int target) {
  DialogStep step;
  step.action = action;
  step.target = target;
  return step;
}

/// Arrows among the buttons of the focused control's group; a radio button
/// they reach is picked, as the focus always shows the group's choice.
DialogStep MoveInGroup(const std::vector<DialogControl>& controls, int focus, int direction) {
  auto [first, end] = GroupOf(controls, focus);
  int size = end - first;
  for (int i = 1; i < size; ++i) {
    // Wraps within the group: for controls 4 to 6 with the focus on 4, going back gives 4 + (-1 +
    // 3) % 3 = 6. Stopping before i == size keeps the focused control from being clicked again.
    int index = first + ((focus - first + direction * i) % size + size) % size;
    const DialogControl& control = At(controls, index);
    if (!TakesFocus(control) || !IsButton(control)) continue;
    DialogStep step = FocusOn(controls, index);
    if (control.kind == ControlKind::kRadioButton) {
      step.action = DialogStep::Action::kClick;
      step.target = index;
    }
    return step;
  }
  return {};
}

/// Tab into a group of radio buttons goes to the one picked.
int PickedInGroup(const std::vector<DialogControl>& controls, int index) {
  // Passes -1 and other kinds of control through for FocusOn to deal with.
  if (index < 0 || At(controls, index).kind != ControlKind::kRadioButton) return index;
  auto [first, end] = GroupOf(controls, index);
  for (int i = first; i < end; ++i) {
    const DialogControl& control = At(controls, i);
    if (control.kind == ControlKind::kRadioButton && control.check != 0 && TakesFocus(control)) return i;
  }
  // With none picked, the button that Tab found gets the focus, without a click.
  return index;
}

/// A combo box's selection moved by an arrow, Home or End.
DialogStep MoveSelection(const std::vector<DialogControl>& controls, int focus, Key::Kind kind) {
  const DialogControl& combo = At(controls, focus);
  int items = static_cast<int>(combo.items.size());
  if (items == 0) return {};
  int item = combo.selection;
  if (kind == Key::Kind::kUp) item = std::max(item - 1, 0);
  if (kind == Key::Kind::kDown) item = std::min(item + 1, items - 1);
  if (kind == Key::Kind::kHome) item = 0;
  if (kind == Key::Kind::kEnd) item = items - 1;
  // At either end, or for a key that moves nothing, no choice is reported: with 3 items and item 2
  // selected, Down gives min(3, 2) = 2. From a selection of -1, both Up and Down choose item 0.
  if (item == combo.selection) return {};
  DialogStep step = Act(DialogStep::Action::kChoose, focus);
  step.item = static_cast<int16_t>(item);
  return step;
}

/// The control whose `&` letter is `letter`, after the focus and wrapping
/// round, as the step it makes: a label hands the focus to the next control
/// that takes it, a check box or radio button gets the focus and a click, a
/// push button a click.
DialogStep Mnemonic(const std::vector<DialogControl>& controls, int focus, char letter) {
  char wanted = Lower(letter);
  std::vector<std::string> labels = LabelsWithMnemonics(controls);
  int found = -1;
  for (int i = 1; i <= Count(controls) && found < 0; ++i) {
    // Without a focus the search starts at control 0; otherwise the focused control comes last, so
    // repeating a letter shared by several controls cycles through those that take the focus.
    int index = ((focus < 0 ? -1 : focus) + i) % Count(controls);
    if (HasMnemonic(At(controls, index)) && MnemonicOf(labels[static_cast<size_t>(index)]) == wanted) {
      found = index;
    }
  }
  if (found < 0) return {};
  const DialogControl& control = At(controls, found);
  if (control.kind == ControlKind::kStatic || control.kind == ControlKind::kGroupBox) {
    for (int index = found + 1; index < Count(controls); ++index) {
      const DialogControl& next = At(controls, index);
      if (next.kind == ControlKind::kStatic || next.kind == ControlKind::kGroupBox) continue;
      // Only the first control after the label that is not itself a label counts; if it cannot
      // take the focus, the key does nothing.
      return TakesFocus(next) ? FocusOn(controls, index) : DialogStep{};
    }
    return {};
  }
  // The search has already settled on this control, so a disabled one uses up the letter even if a
  // later control shares it.
  if (!control.enabled) return {};
  DialogStep step = Act(DialogStep::Action::kClick, found);
  if (control.kind != ControlKind::kPushButton) step.focus = found;
  return step;
}

DialogStep Enter(const std::vector<DialogControl>& controls, int focus) {
  // A focused push button takes Enter ahead of the default button.
  if (focus >= 0 && At(controls, focus).kind == ControlKind::kPushButton) {
    return Act(DialogStep::Action::kClick, focus);
  }
  for (int index = 0; index < Count(controls); ++index) {
    const DialogControl& control = At(controls, index);
    if (IsDefaultButton(control) && control.enabled) return Act(DialogStep::Action::kClick, index);
  }
  return {};
}

DialogStep EditStep(int focus, const EditOutcome& outcome) {
  if (outcome.beep) return Act(DialogStep::Action::kBeep, focus);
  DialogStep step = Act(DialogStep::Action::kEdit, focus);
  step.edit = outcome.state;
  return step;
}

}  // namespace

EditOutcome EditKey(const EditState& state, int32_t limit, const Key& key) {
  int size = static_cast<int>(state.text.size());
  // The caret end, `last`, may lie before `first`, so the ends are put in order, and clamped to
  // keep substr within the text.
  int low = std::clamp(std::min(state.first, state.last), 0, size);
  int high = std::clamp(std::max(state.first, state.last), 0, size);
  // Starts as handled with the state unchanged, so a beep returns the text and selection as they
  // were.
  EditOutcome outcome{true, false, state};
  EditState& out = outcome.state;
  auto caretAt = [&out](int at) { out.first = out.last = at; };
  auto removed = [&](int from, int to) {
    out.text = state.text.substr(0, static_cast<size_t>(from)) + state.text.substr(static_cast<size_t>(to));
    caretAt(from);
  };
  switch (key.kind) {
    case Key::Kind::kCharacter: {
      // Unhandled, so that Alt and a letter typed in an edit still reaches the mnemonics.
      if (key.alt || !Printable(key.character)) return EditOutcome{};
      // Counts the length after the selection is replaced: with a limit of 10 and 10 characters, 3
      // of them selected, 10 - 3 + 1 = 8 fits, but with nothing selected 11 beeps.
      if (size - (high - low) + 1 > limit) {
        outcome.beep = true;
        return outcome;
      }
      out.text = state.text.substr(0, static_cast<size_t>(low)) + key.character +
                 state.text.substr(static_cast<size_t>(high));
      caretAt(low + 1);
      return outcome;
    }
    case Key::Kind::kBackspace:
      // At the start of the text with no selection this removes an empty range; the key still
      // counts as handled.
      removed(low < high ? low : std::max(low - 1, 0), high);
      return outcome;
    case Key::Kind::kDelete:
      removed(low, low < high ? high : std::min(high + 1, size));
      return outcome;
    case Key::Kind::kLeft:
      // With a selection, Left and Right only collapse it to its near end, without a further move.
      caretAt(low < high ? low : std::max(low - 1, 0));
      return outcome;
    case Key::Kind::kRight:
      caretAt(low < high ? high : std::min(high + 1, size));
      return outcome;
    case Key::Kind::kHome:
      caretAt(0);
      return outcome;
    case Key::Kind::kEnd:
      caretAt(size);
      return outcome;
    default:
      return EditOutcome{};
  }
}

DialogStep StepFor(const std::vector<DialogControl>& controls, int focus, const Key& key) {
  const DialogControl* focused = focus >= 0 && focus < Count(controls) ? &At(controls, focus) : nullptr;
  if (focused != nullptr && focused->kind == ControlKind::kEdit) {
    EditState state{focused->text, focused->selectedFirst, focused->selectedLast};
    EditOutcome outcome = EditKey(state, focused->textLimit, key);
    if (outcome.handled) return EditStep(focus, outcome);
  }
  switch (key.kind) {
    case Key::Kind::kTab:
      return FocusOn(controls, PickedInGroup(controls, NextWhere(controls, focus, 1, IsTabStop)));
    case Key::Kind::kBackTab:
      // No focus becomes 0 here, so that the first step back wraps to the last control; from -1 it
      // would skip that one.
      return FocusOn(controls,
                     PickedInGroup(controls, NextWhere(controls, focus < 0 ? 0 : focus, -1, IsTabStop)));
    case Key::Kind::kEnter:
      return Enter(controls, focus);
    case Key::Kind::kEscape:
      return Act(DialogStep::Action::kCancel, -1);
    case Key::Kind::kCharacter:
      if (key.character == ' ' && !key.alt && focused != nullptr && IsButton(*focused)) {
        return Act(DialogStep::Action::kClick, focus);
      }
      // Letters work without Alt here, because an edit with the focus has already taken the plain
      // ones.
      return Mnemonic(controls, focus, key.character);
    default:
      break;
  }
  if (focused == nullptr) return {};
  if (focused->kind == ControlKind::kComboBox) return MoveSelection(controls, focus, key.kind);
  if (!IsButton(*focused)) return {};
  if (key.kind == Key::Kind::kLeft || key.kind == Key::Kind::kUp) return MoveInGroup(controls, focus, -1);
  if (key.kind == Key::Kind::kRight || key.kind == Key::Kind::kDown) return MoveInGroup(controls, focus, 1);
  return {};
}

int FirstTabStop(const std::vector<DialogControl>& controls) { return NextWhere(controls, -1, 1, IsTabStop); }

char MnemonicOf(const std::string& label) {
  for (size_t i = 0; i + 1 < label.size(); ++i) {
    if (label[i] != '&') continue;
    if (label[i + 1] != '&') return Lower(label[i + 1]);
    // Skips the second `&` of a pair, so that it is not read as the mark of the next letter: "A &&
    // &B" gives 'b'.
    ++i;
  }
  return 0;
}

// Works in two passes: the letters already marked are all collected first, so a button cannot take
// one that a later control owns. With "&Output" in the dialog, "OK" becomes "O&K" and "Cancel"
// becomes "&Cancel". A button whose letters and digits are all taken stays unmarked.
std::vector<std::string> LabelsWithMnemonics(const std::vector<DialogControl>& controls) {
  std::vector<std::string> labels;
  std::string taken;  // the letters that reach a control
  for (const DialogControl& control : controls) {
    labels.push_back(control.text);
    if (HasMnemonic(control) && MnemonicOf(control.text) != 0) taken += MnemonicOf(control.text);
  }
  for (size_t i = 0; i < controls.size(); ++i) {
    if (controls[i].kind != ControlKind::kPushButton || MnemonicOf(controls[i].text) != 0) continue;
    std::string& label = labels[i];
    for (size_t at = 0; at < label.size(); ++at) {
      char letter = Lower(label[at]);
      bool usable = (letter >= 'a' && letter <= 'z') || (letter >= '0' && letter <= '9');
      if (!usable || taken.find(letter) != std::string::npos) continue;
      label.insert(at, 1, '&');
      // Recorded at once, so that the next button cannot be given the same letter.
      taken += letter;
      break;
    }
  }
  return labels;
}

std::string ShownLabel(const std::string& label) {
  std::string shown;
  for (size_t i = 0; i < label.size(); ++i) {
    // Skips the mark and keeps what follows, even a second `&`: "A && &B" shows as "A & B". An `&`
    // at the very end marks nothing and is shown.
    if (label[i] == '&' && i + 1 < label.size()) ++i;
    shown += label[i];
  }
  return shown;
}
