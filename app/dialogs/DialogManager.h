#pragma once
// Our host's dialogs: builds a module's dialog from its resource, keeps every
// control's state, answers the module's control calls and sends the module's
// dialog procedure the messages a window system would. What the user does
// comes in through the open dialog's user actions; who the user is (a
// terminal, a script, the command line) is no concern of this file.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "module/host/HostTypes.h"
#include "module/host/ModuleResources.h"

enum class ControlKind { kStatic, kEdit, kCheckBox, kRadioButton, kPushButton, kComboBox, kGroupBox };

// The focus notifications a window system sends with WM_COMMAND; push
// buttons and check boxes send theirs only when asked to, and ours are not.
inline constexpr intptr_t kEditSetFocus = 0x0100;
inline constexpr intptr_t kEditKillFocus = 0x0200;
inline constexpr intptr_t kComboSetFocus = 3;
inline constexpr intptr_t kComboKillFocus = 4;

/// Characters an edit takes until the module limits it (and after EM_LIMITTEXT 0).
inline constexpr int32_t kDefaultTextLimit = 30000;

/// The button styles (push, default push, check box, group box) live in the low four bits.
inline constexpr uint32_t kButtonTypeMask = 0x0000000Fu;

/// One control of an open dialog, as the user sees it. Texts are 8-bit.
struct DialogControl {
  int16_t id;  // -1 for controls the procedure never addresses
  ControlKind kind;
  uint32_t style;
  int16_t x, y, width, height;  // dialog units
  std::string text;             // a label, or an edit's contents
  bool enabled = true;
  int16_t check = 0;                      // check boxes and radio buttons: 0 or 1
  int16_t selection = -1;                 // combo boxes: 0-based item, -1 for none
  std::vector<std::string> items;         // combo boxes, in the order added
  int32_t textLimit = kDefaultTextLimit;  // edits
  int16_t selectedFirst = 0;              // edits: selected characters, first to last
  int16_t selectedLast = 0;
};

/// Whether the keyboard focus can go to `control`: an enabled one that is not a label or a frame.
bool TakesFocus(const DialogControl& control);
/// Whether `control` is the default push button, which Enter presses.
bool IsDefaultButton(const DialogControl& control);
/// The first and one past the last control of the group that control
/// `index` belongs to: a group starts at a control with WS_GROUP and runs
/// to the next one.
std::pair<int, int> GroupOf(const std::vector<DialogControl>& controls, int index);

/// A modal dialog while it is open. The user-action calls are what a person
/// can do in it; each sends the procedure the message a window system would
/// and is false when a person could not have done it (no such control, a
/// disabled one, the wrong kind, or the dialog has ended).
class ModalDialog {
 public:
  ModalDialog(const DialogTemplate& resource, DialogProc procedure);
  ModalDialog(const ModalDialog&) = delete;
  ModalDialog& operator=(const ModalDialog&) = delete;

  /// The window handle the module knows this dialog by.
  WindowRef Window() { return reinterpret_cast<WindowRef>(this); }
  const std::string& Caption() const { return caption_; }
  /// The window's size in dialog units.
  int16_t Width() const { return width_; }
  int16_t Height() const { return height_; }
  const std::vector<DialogControl>& Controls() const { return controls_; }
  /// The first control with `id`, or null.
  const DialogControl* Control(int16_t id) const;
  bool Ended() const { return ended_; }
  /// The value given to EndDialog (0 while open).
  int16_t Result() const { return result_; }
  /// Beeps sounded while this dialog was in front (the module's and a full edit's).
  int Beeps() const { return beeps_; }

  /// Replaces an edit's text as typed; a text beyond the edit's limit is cut
  /// there with a beep (and the call is false). A text with a control
  /// character is not typed at all (a beep, false). EN_CHANGE when the text changed.
  bool Type(int16_t id, const std::string& text);
  /// Clicks a push button, check box or radio button (an auto check box
  /// toggles first; an auto radio button is checked and the others of its
  /// group cleared).
  bool Click(int16_t id);
  /// Picks item `item` of a combo box.
  bool Choose(int16_t id, int16_t item);
  /// The window's close box: WM_CLOSE.
  void Close();
  /// Moves the keyboard focus to control `index` of Controls(): the one
  /// that loses it and the one that gets it notify as edits and combo boxes
  /// do. False for a control that cannot take it (a label, a disabled one).
  bool Focus(int index);
  /// The index of the control with the focus, or -1.
  int Focused() const { return focus_; }
  /// Moves an edit's caret or selection, as with the mouse or arrow keys;
  /// no notification.
  bool Select(int16_t id, int16_t first, int16_t last);

 private:
  friend class DialogManager;
  DialogControl* Find(int16_t id);
  /// The control a user can act on: of `kind`, enabled, in an open dialog.
  DialogControl* Usable(int16_t id, ControlKind kind);
  intptr_t Send(uint16_t message, uint16_t wParam, intptr_t lParam);
  void End(int16_t result);
  /// Checks an automatic radio button and clears the others of its group.
  void CheckRadioButton(DialogControl& chosen);

  std::string caption_;
  int16_t width_, height_;  // dialog units
  std::vector<DialogControl> controls_;
  DialogProc procedure_;
  intptr_t data_ = 0;  // the handle the host keeps for the module (SetDialogData)
  bool ended_ = false;
  int16_t result_ = 0;
  int focus_ = -1;
  int beeps_ = 0;
};

/// The open dialogs, front one last, and the module-facing calls on them.
/// Calls naming a window or control that does not exist do nothing.
class DialogManager {
 public:
  DialogManager();
  DialogManager(const DialogManager&) = delete;
  DialogManager& operator=(const DialogManager&) = delete;
  ~DialogManager();

  /// Runs a modal dialog: builds it from `resource`, sends WM_INITDIALOG with
  /// `data` as lParam, hands it to `user` while it is open, closes it (WM_CLOSE,
  /// then cancelled if the procedure ignores that) when `user` leaves it open,
  /// and sends WM_DESTROY. The value given to EndDialog.
  int16_t RunModal(const DialogTemplate& resource, DialogProc procedure, intptr_t data,
                   const std::function<void(ModalDialog&)>& user);
  /// The open dialog of `window`, or null.
  ModalDialog* Find(WindowRef window);
  /// The front dialog, or null.
  ModalDialog* Front();

  /// The host's global record; its main window owns the dialogs.
  HostGlobals* Globals() { return &globals_; }
  /// The front dialog's window, or `window` itself when none is open.
  WindowRef LastActivePopup(WindowRef window);

  // --- the module's calls ------------------------------------------------------
  /// At most size - 1 characters and a NUL; "" for an unknown control.
  void GetText(WindowRef window, int16_t id, char* text, int32_t size);
  void SetText(WindowRef window, int16_t id, const char* text);
  /// A check box's state or a combo box's selection; 0 for other controls.
  int16_t GetValue(WindowRef window, int16_t id);
  /// A check box checked when non-zero; a combo selection outside its items is none.
  void SetValue(WindowRef window, int16_t id, int16_t value);
  void SetDisabled(WindowRef window, int16_t id, int16_t disabled);
  void SelectText(WindowRef window, int16_t id, int16_t first, int16_t last);
  /// CB_ADDSTRING (the new item's index, -1 for a control without items) and
  /// EM_LIMITTEXT; 0 for anything else.
  intptr_t SendItemMessage(WindowRef window, int16_t id, uint16_t message, uint16_t wParam, intptr_t lParam);
  /// Ends the dialog once the current message has been handled.
  void EndDialog(WindowRef window, int16_t result);
  /// A beep, counted on the front dialog.
  void Beep();
  void SetData(WindowRef window, intptr_t handle);
  /// The handle kept for the window, or 0.
  intptr_t GetData(WindowRef window);
  void ClearData(WindowRef window);

 private:
  DialogControl* Control(WindowRef window, int16_t id);

  std::vector<std::unique_ptr<ModalDialog>> open_;
  char mainWindow_ = 0;  // only its address is used: the main window's handle
  HostGlobals globals_;
};
