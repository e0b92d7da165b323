#pragma once
// A scripted user for tests: the dialog actions to take, in order, the
// answers to alerts and Save-as questions, and a record of everything shown.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "app/dialogs/DialogManager.h"
#include "app/dialogs/FrontEnd.h"

/// One thing the user does in a dialog.
struct UserAction {
  enum class Kind { kType, kClick, kChoose, kOk, kCancel, kClose };
  Kind kind;
  int16_t control = 0;
  std::string text;  // kType: 8-bit, replacing the edit's text
  int16_t item = 0;  // kChoose: 0-based
};

UserAction TypeInto(int16_t control, std::string text);
UserAction ClickOn(int16_t control);
UserAction ChooseItem(int16_t control, int16_t item);
UserAction PressOk();
UserAction PressCancel();
UserAction CloseWindow();

/// The dialog as shown at one moment.
struct DialogShot {
  std::vector<DialogControl> controls;
  int beeps = 0;
  bool ended = false;
  /// The first control with `id`; fails the test when there is none.
  const DialogControl& operator[](int16_t id) const;
};

/// One run of a modal dialog: after set-up, then after each action taken.
struct DialogRecord {
  std::string caption;
  std::vector<DialogShot> shots;
  std::vector<bool> done;  // per action taken: whether the user could do it
};

class ScriptedFrontEnd : public FrontEnd {
 public:
  /// Taken in order across dialogs; a dialog takes them until it ends.
  std::deque<UserAction> actions;
  /// Answers to alerts, in order; button 1 when empty.
  std::deque<int> alertAnswers;
  /// Answers to Save-as questions; nothing is a cancel. The name offered when empty.
  std::deque<std::optional<std::string>> saveAnswers;

  std::vector<DialogRecord> dialogs;
  /// Everything else shown, in order: "alert TEXT", "message CAPTION: TEXT",
  /// "save-as PROMPT | OFFERED", "wipe codes".
  std::vector<std::string> messages;

  int Alert(const std::string& text, int buttons) override;
  void Message(const std::string& text, const std::string& caption, uint16_t style) override;
  std::optional<std::string> AskSaveFileName(OutputRole role, const std::string& prompt,
                                             const std::string& defaultName) override;
  void RunDialog(ModalDialog& dialog) override;
  /// Nothing is changed.
  bool EditWipeCodes(WipeCodeTable& table) override;
};
