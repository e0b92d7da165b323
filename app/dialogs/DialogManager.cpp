/*
 * Models modal dialogs without drawing them: a ModalDialog holds its controls as plain data, and
 * the manager keeps the open dialogs on a stack. Two sides work on that data. User actions such as
 * Type, Click, Choose and Focus update the state first and then notify the dialog procedure; the
 * procedure's own calls come through the manager, by window and control id, and send no
 * notification back. RunModal ties the two together, from WM_INITDIALOG through the user callback
 * to WM_DESTROY.
 */
#include "app/dialogs/DialogManager.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "app/text/MessageText.h"
#include "module/host/HostConstants.h"

namespace {

/// The notification of a combo box whose selection the user changed.
constexpr intptr_t kSelectionChanged = 1;
/// A frame with a caption around other controls; it never takes input.
constexpr uint32_t kGroupBoxStyle = 0x00000007u;
/// Radio buttons: one of a group is on; the automatic kind sees to that itself.
constexpr uint32_t kRadioButtonStyle = 0x00000004u;
constexpr uint32_t kAutoRadioButtonStyle = 0x00000009u;

// The class name decides first and, for buttons, the type bits of the style. An unrecognised class
// becomes a static, which takes no focus, and an unrecognised button type a push button.
ControlKind KindOf(const DialogItemTemplate& item) {
  if (std::strcmp(item.className, "gedit") == 0 || std::strcmp(item.className, "edit") == 0) {
    return ControlKind::kEdit;
  }
  if (std::strcmp(item.className, "combobox") == 0) return ControlKind::kComboBox;
  if (std::strcmp(item.className, "button") == 0) {
    uint32_t type = item.style & kButtonTypeMask;
    if (type == BS_AUTOCHECKBOX) return ControlKind::kCheckBox;
    if (type == kRadioButtonStyle || type == kAutoRadioButtonStyle) return ControlKind::kRadioButton;
    return type == kGroupBoxStyle ? ControlKind::kGroupBox : ControlKind::kPushButton;
  }
  return ControlKind::kStatic;
}

DialogControl ControlOf(const DialogItemTemplate& item) {
  DialogControl control{};
  control.id = item.id;
  control.kind = KindOf(item);
  control.style = item.style;
  control.x = item.x;
  control.y = item.y;
  control.width = item.width;
  control.height = item.height;
  // A template may leave the text null, and a std::string cannot be built from a null pointer.
  control.text = item.text != nullptr ? item.text : "";
  return control;
}

/// What a control notifies on gaining (`gained`) or losing the focus; -1 for nothing.
intptr_t FocusNotification(const DialogControl& control, bool gained) {
  if (control.kind == ControlKind::kEdit) return gained ? kEditSetFocus : kEditKillFocus;
  if (control.kind == ControlKind::kComboBox) return gained ? kComboSetFocus : kComboKillFocus;
  return -1;
}

}  // namespace

bool TakesFocus(const DialogControl& control) {
  return control.enabled && control.kind != ControlKind::kStatic && control.kind != ControlKind::kGroupBox;
}

// A group runs from the nearest control at or before index that has WS_GROUP to just before the
// next one that has it. With the style on controls 2 and 5 of eight, index 3 gives {2, 5} and
// index 6 gives {5, 8}; the end is exclusive.
std::pair<int, int> GroupOf(const std::vector<DialogControl>& controls, int index) {
  auto groupStart = [&controls](int i) { return (controls[static_cast<size_t>(i)].style & WS_GROUP) != 0; };
  int first = index;
  while (first > 0 && !groupStart(first)) --first;
  int end = index + 1;
  while (end < static_cast<int>(controls.size()) && !groupStart(end)) ++end;
  return {first, end};
}

bool IsDefaultButton(const DialogControl& control) {
  return control.kind == ControlKind::kPushButton && (control.style & kButtonTypeMask) == BS_DEFPUSHBUTTON;
}

// --- the open dialog -------------------------------------------------------------

ModalDialog::ModalDialog(const DialogTemplate& resource, DialogProc procedure)
    : caption_(resource.caption != nullptr ? resource.caption : ""),
      width_(resource.width),
      height_(resource.height),
      procedure_(procedure) {
  // The template's order is kept because GroupOf and Focus go by position, not by id.
  for (int16_t i = 0; i < resource.itemCount; ++i) controls_.push_back(ControlOf(resource.items[i]));
}

const DialogControl* ModalDialog::Control(int16_t id) const {
  for (const DialogControl& control : controls_) {
    if (control.id == id) return &control;
  }
  return nullptr;
}

DialogControl* ModalDialog::Find(int16_t id) { return const_cast<DialogControl*>(Control(id)); }

// The gate for user actions that name a control by id: they get nothing when the control is
// missing, disabled or of another kind, or once the dialog has ended. The manager's setters do not
// pass through here, so a procedure can still change a disabled control.
DialogControl* ModalDialog::Usable(int16_t id, ControlKind kind) {
  DialogControl* control = Find(id);
  if (ended_ || control == nullptr || control->kind != kind || !control->enabled) return nullptr;
  return control;
}

intptr_t ModalDialog::Send(uint16_t message, uint16_t wParam, intptr_t lParam) {
  return procedure_(Window(), message, wParam, lParam);
}

// Only marks the dialog as ended. It stays on the manager's stack until RunModal takes it off, so
// the procedure that asked for the end can still reach its controls.
void ModalDialog::End(int16_t result) {
  ended_ = true;
  result_ = result;
}

// Replaces the whole text. Text over the limit is cut and still entered, with a beep, yet the
// result is false: at a limit of 8, "ABCDEFGHIJ" leaves "ABCDEFGH". A control character is refused
// outright and changes nothing.
bool ModalDialog::Type(int16_t id, const std::string& text) {
  DialogControl* edit = Usable(id, ControlKind::kEdit);
  if (edit == nullptr) return false;
  // A one-line edit takes no control characters: typed into a text that
  // reaches an EDL, a line end would forge a line of its own.
  if (HasControlByte(text)) {
    ++beeps_;
    return false;
  }
  bool fits = text.size() <= static_cast<size_t>(edit->textLimit);
  std::string typed = fits ? text : text.substr(0, static_cast<size_t>(edit->textLimit));
  if (!fits) ++beeps_;
  // The caret ends behind the last character typed.
  edit->selectedFirst = edit->selectedLast = static_cast<int16_t>(std::min<size_t>(typed.size(), 0x7FFF));
  // Text and caret are in place before EN_CHANGE goes out, since the procedure may read them while
  // handling it. Typing the same text again sends nothing.
  if (typed != edit->text) {
    edit->text = typed;
    Send(WM_COMMAND, static_cast<uint16_t>(id), EN_CHANGE);
  }
  return fits;
}

bool ModalDialog::Click(int16_t id) {
  DialogControl* button = Usable(id, ControlKind::kCheckBox);
  if (button != nullptr) {
    button->check = button->check != 0 ? 0 : 1;
  } else if ((button = Usable(id, ControlKind::kRadioButton)) != nullptr) {
    // A plain radio button is left as it was; its procedure has to set the checks when told of the
    // click.
    if ((button->style & kButtonTypeMask) == kAutoRadioButtonStyle) CheckRadioButton(*button);
  } else {
    button = Usable(id, ControlKind::kPushButton);
  }
  if (button == nullptr) return false;
  Send(WM_COMMAND, static_cast<uint16_t>(id), BN_CLICKED);
  return true;
}

void ModalDialog::CheckRadioButton(DialogControl& chosen) {
  // The index comes from a pointer difference, so chosen must be an element of controls_ and not a
  // copy.
  auto [first, end] = GroupOf(controls_, static_cast<int>(&chosen - controls_.data()));
  for (int i = first; i < end; ++i) {
    DialogControl& control = controls_[static_cast<size_t>(i)];
    if (control.kind == ControlKind::kRadioButton) control.check = &control == &chosen ? 1 : 0;
  }
}

bool ModalDialog::Choose(int16_t id, int16_t item) {
  DialogControl* combo = Usable(id, ControlKind::kComboBox);
  if (combo == nullptr || item < 0 || static_cast<size_t>(item) >= combo->items.size()) return false;
  // Choosing the item already selected succeeds but sends nothing.
  if (combo->selection != item) {
    combo->selection = item;
    Send(WM_COMMAND, static_cast<uint16_t>(id), kSelectionChanged);
  }
  return true;
}

// Only asks: the procedure decides whether the dialog ends, and RunModal forces the end if it does
// not.
void ModalDialog::Close() {
  if (!ended_) Send(WM_CLOSE, 0, 0);
}

bool ModalDialog::Focus(int index) {
  if (ended_ || index < 0 || static_cast<size_t>(index) >= controls_.size()) return false;
  if (!TakesFocus(controls_[static_cast<size_t>(index)])) return false;
  if (index == focus_) return true;
  int lost = focus_;
  // The new focus is recorded before either notification, so a procedure that moves the focus
  // again while handling one starts from the current state.
  focus_ = index;
  // The procedure may act on a notification; each control is looked up afresh.
  if (lost >= 0) {
    const DialogControl& control = controls_[static_cast<size_t>(lost)];
    intptr_t notification = FocusNotification(control, false);
    if (notification >= 0) Send(WM_COMMAND, static_cast<uint16_t>(control.id), notification);
  }
  const DialogControl& control = controls_[static_cast<size_t>(index)];
  intptr_t notification = FocusNotification(control, true);
  // The procedure may have ended the dialog on the loss of focus, and then hears nothing of the
  // gain.
  if (!ended_ && notification >= 0) Send(WM_COMMAND, static_cast<uint16_t>(control.id), notification);
  return true;
}

bool ModalDialog::Select(int16_t id, int16_t first, int16_t last) {
  DialogControl* edit = Usable(id, ControlKind::kEdit);
  if (edit == nullptr) return false;
  edit->selectedFirst = first;
  edit->selectedLast = last;
  return true;
}

// --- the manager ---------------------------------------------------------------------

DialogManager::DialogManager() : globals_{reinterpret_cast<WindowRef>(&mainWindow_)} {}

DialogManager::~DialogManager() = default;

int16_t DialogManager::RunModal(const DialogTemplate& resource, DialogProc procedure, intptr_t data,
                                const std::function<void(ModalDialog&)>& user) {
  // Each dialog is held by pointer, so the reference below stays valid when a nested dialog makes
  // open_ grow.
  open_.push_back(std::make_unique<ModalDialog>(resource, procedure));
  ModalDialog& dialog = *open_.back();
  dialog.Send(WM_INITDIALOG, 0, data);
  // The procedure may end the dialog during WM_INITDIALOG; the user callback is then skipped.
  if (!dialog.Ended() && user) user(dialog);
  // A user who walks away has closed the window; a procedure that ignores
  // that still cannot keep a modal dialog up with nobody in front of it.
  dialog.Close();
  if (!dialog.Ended()) dialog.End(0);
  // Sent while the dialog is still in open_, so that the procedure can look up its controls and
  // data by window one last time.
  dialog.Send(WM_DESTROY, 0, 0);
  int16_t result = dialog.Result();
  assert(open_.back().get() == &dialog && "modal dialogs end in the order they began");
  open_.pop_back();
  return result;
}

ModalDialog* DialogManager::Find(WindowRef window) {
  for (auto& dialog : open_) {
    if (dialog->Window() == window) return dialog.get();
  }
  return nullptr;
}

ModalDialog* DialogManager::Front() { return open_.empty() ? nullptr : open_.back().get(); }

WindowRef DialogManager::LastActivePopup(WindowRef window) {
  return open_.empty() ? window : open_.back()->Window();
}

DialogControl* DialogManager::Control(WindowRef window, int16_t id) {
  ModalDialog* dialog = Find(window);
  return dialog == nullptr ? nullptr : dialog->Find(id);
}

// Cuts the text to size - 1 bytes and ends it with a zero: "HELLO" into 5 bytes gives "HELL". An
// unknown control gives an empty text; a size of 0 or less leaves the buffer untouched.
void DialogManager::GetText(WindowRef window, int16_t id, char* text, int32_t size) {
  if (size <= 0) return;
  const DialogControl* control = Control(window, id);
  size_t n = control == nullptr ? 0 : std::min(control->text.size(), static_cast<size_t>(size - 1));
  if (n > 0) std::memcpy(text, control->text.data(), n);
  text[n] = '\0';
}

// Sends no EN_CHANGE and does not apply the text limit, unlike Type.
void DialogManager::SetText(WindowRef window, int16_t id, const char* text) {
  if (DialogControl* control = Control(window, id)) control->text = text != nullptr ? text : "";
}

int16_t DialogManager::GetValue(WindowRef window, int16_t id) {
  const DialogControl* control = Control(window, id);
  if (control == nullptr) return 0;
  if (control->kind == ControlKind::kCheckBox || control->kind == ControlKind::kRadioButton) {
    return control->check;
  }
  if (control->kind == ControlKind::kComboBox) return control->selection;
  return 0;
}

void DialogManager::SetValue(WindowRef window, int16_t id, int16_t value) {
  DialogControl* control = Control(window, id);
  if (control == nullptr) return;
  if (control->kind == ControlKind::kCheckBox || control->kind == ControlKind::kRadioButton) {
    control->check = value != 0 ? 1 : 0;
  }
  if (control->kind == ControlKind::kComboBox) {
    // An index outside the list clears the selection to -1, so a selection set here always names a
    // listed item or none.
    bool listed = value >= 0 && static_cast<size_t>(value) < control->items.size();
    control->selection = listed ? value : int16_t{-1};
  }
}

void DialogManager::SetDisabled(WindowRef window, int16_t id, int16_t disabled) {
  if (DialogControl* control = Control(window, id)) control->enabled = disabled == 0;
}

void DialogManager::SelectText(WindowRef window, int16_t id, int16_t first, int16_t last) {
  DialogControl* control = Control(window, id);
  if (control == nullptr) return;
  control->selectedFirst = first;
  control->selectedLast = last;
}

// Acts on two messages itself and passes none on to the dialog procedure; the rest give 0.
intptr_t DialogManager::SendItemMessage(WindowRef window, int16_t id, uint16_t message, uint16_t wParam,
                                        intptr_t lParam) {
  DialogControl* control = Control(window, id);
  if (control == nullptr) return 0;
  if (message == CB_ADDSTRING) {
    if (control->kind != ControlKind::kComboBox) return -1;
    control->items.emplace_back(lParam != 0 ? reinterpret_cast<const char*>(lParam) : "");
    // The result is the new item's place in the list, so the first string added gives 0.
    return static_cast<intptr_t>(control->items.size() - 1);
  }
  if (message == EM_LIMITTEXT && control->kind == ControlKind::kEdit) {
    // A limit of 0 asks for the default limit, not for an edit that takes nothing.
    control->textLimit = wParam == 0 ? kDefaultTextLimit : wParam;
  }
  return 0;
}

void DialogManager::EndDialog(WindowRef window, int16_t result) {
  if (ModalDialog* dialog = Find(window)) dialog->End(result);
}

void DialogManager::Beep() {
  // Counted on the front dialog, next to the beeps Type adds; with no dialog open the call does
  // nothing.
  if (ModalDialog* dialog = Front()) ++dialog->beeps_;
}

void DialogManager::SetData(WindowRef window, intptr_t handle) {
  if (ModalDialog* dialog = Find(window)) dialog->data_ = handle;
}

intptr_t DialogManager::GetData(WindowRef window) {
  ModalDialog* dialog = Find(window);
  return dialog == nullptr ? 0 : dialog->data_;
}

void DialogManager::ClearData(WindowRef window) { SetData(window, 0); }
