/*
 * Plays queued user actions against modal dialogs and answers alerts and save questions from
 * queues of their own, recording what was shown. Each entry is taken off the front of its queue,
 * so actions one dialog leaves over go to the next. An empty queue is no error: alerts and save
 * questions get a default answer, and a dialog is left as it stands.
 */
#include "tests/support/ScriptedFrontEnd.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

DialogShot ShotOf(const ModalDialog& dialog) {
  return DialogShot{dialog.Controls(), dialog.Beeps(), dialog.Ended()};
}

bool Apply(ModalDialog& dialog, const UserAction& action) {
  switch (action.kind) {
    case UserAction::Kind::kType:
      return dialog.Type(action.control, action.text);
    case UserAction::Kind::kClick:
      return dialog.Click(action.control);
    case UserAction::Kind::kChoose:
      return dialog.Choose(action.control, action.item);
    case UserAction::Kind::kOk:
      // Ok and cancel are clicks on controls 1 and 2. The numbers are fixed here; the control
      // stored in the action is not read for these kinds.
      return dialog.Click(1);
    case UserAction::Kind::kCancel:
      return dialog.Click(2);
    case UserAction::Kind::kClose:
      dialog.Close();
      return true;
  }
  return false;
}

}  // namespace

UserAction TypeInto(int16_t control, std::string text) {
  return UserAction{UserAction::Kind::kType, control, std::move(text), 0};
}
UserAction ClickOn(int16_t control) { return UserAction{UserAction::Kind::kClick, control, "", 0}; }
UserAction ChooseItem(int16_t control, int16_t item) {
  return UserAction{UserAction::Kind::kChoose, control, "", item};
}
UserAction PressOk() { return UserAction{UserAction::Kind::kOk, 1, "", 0}; }
UserAction PressCancel() { return UserAction{UserAction::Kind::kCancel, 2, "", 0}; }
UserAction CloseWindow() { return UserAction{UserAction::Kind::kClose, 0, "", 0}; }

const DialogControl& DialogShot::operator[](int16_t id) const {
  for (const DialogControl& control : controls) {
    if (control.id == id) return control;
  }
  ADD_FAILURE() << "no control " << id;
  // Static because a reference to it is returned, and reached because ADD_FAILURE lets the
  // function run on.
  static const DialogControl kMissing{};
  return kMissing;
}

int ScriptedFrontEnd::Alert(const std::string& text, int) {
  messages.push_back("alert " + text);
  if (alertAnswers.empty()) return 1;
  int answer = alertAnswers.front();
  alertAnswers.pop_front();
  return answer;
}

void ScriptedFrontEnd::Message(const std::string& text, const std::string& caption, uint16_t) {
  messages.push_back("message " + caption + ": " + text);
}

std::optional<std::string> ScriptedFrontEnd::AskSaveFileName(OutputRole, const std::string& prompt,
                                                             const std::string& defaultName) {
  messages.push_back("save-as " + prompt + " | " + defaultName);
  if (saveAnswers.empty()) return defaultName;
  std::optional<std::string> answer = saveAnswers.front();
  saveAnswers.pop_front();
  return answer;
}

void ScriptedFrontEnd::RunDialog(ModalDialog& dialog) {
  DialogRecord& record = dialogs.emplace_back();
  record.caption = dialog.Caption();
  record.shots.push_back(ShotOf(dialog));
  // Stops at whichever comes first, the dialog's end or the last action. Two actions taken leave
  // three shots and two entries in done, so done[i] tells how shots[i] became shots[i + 1].
  while (!dialog.Ended() && !actions.empty()) {
    UserAction action = actions.front();
    actions.pop_front();
    record.done.push_back(Apply(dialog, action));
    record.shots.push_back(ShotOf(dialog));
  }
}

bool ScriptedFrontEnd::EditWipeCodes(WipeCodeTable&) {
  messages.push_back("wipe codes");
  return false;
}
