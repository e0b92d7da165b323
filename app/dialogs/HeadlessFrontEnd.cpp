/*
 * Plays the user's part from the command-line options, without waiting for anyone. Failures are
 * recorded through Refuse, and RunDialog looks at Refusal before it edits anything, so a refusal
 * recorded earlier leads straight to Cancel. Alerts with two buttons, messages and the wipe-code
 * table go to the message stream.
 */
#include "app/dialogs/HeadlessFrontEnd.h"

#include <utility>

#include "app/dialogs/CommandLineAnswers.h"
#include "app/dialogs/DialogManager.h"
#include "app/settings/WipeCodeTable.h"
#include "module/host/EdlOutputDialog.h"

// The base is initialised before the members, so it reads options.answers before options is moved
// from.
HeadlessFrontEnd::HeadlessFrontEnd(ExportOptions options, std::ostream& messages)
    : CommandLineFrontEnd(options.answers), options_(std::move(options)), messages_(messages) {}

int HeadlessFrontEnd::Alert(const std::string& text, int buttons) {
  // A one-button alert refuses what was answered (a Save-as path the host
  // holds); no one is here to choose again.
  if (buttons == 1) {
    Refuse(text);
    return 1;
  }
  messages_ << text << "\n";
  return 1;
}

void HeadlessFrontEnd::Message(const std::string& text, const std::string& caption, uint16_t) {
  messages_ << caption << ": " << text << "\n";
}

std::optional<std::string> HeadlessFrontEnd::AskSaveFileName(OutputRole role, const std::string&,
                                                             const std::string& defaultName) {
  Result<std::string> name = SaveAsAnswer(options_, role, defaultName);
  if (Succeeded(name)) return std::get<std::string>(name);
  Refuse(FailureOf(name).message);
  return std::nullopt;
}

void HeadlessFrontEnd::RunDialog(ModalDialog& dialog) {
  if (Refusal().empty()) {
    Result<Done> made = MakeDialogEdits(dialog, options_.answers);
    if (Succeeded(made)) {
      dialog.Click(kOkButton);
      // A click on OK does not by itself close the dialog: the procedure may keep it open, and
      // that counts as a refusal.
      if (!dialog.Ended()) Refuse(WhyStillOpen(dialog, options_.answers));
    } else {
      Refuse(FailureOf(made).message);
    }
  }
  // Reached on each path, so a dialog that was refused or stayed open is cancelled.
  if (!dialog.Ended()) dialog.Click(kCancelButton);
}

bool HeadlessFrontEnd::EditWipeCodes(WipeCodeTable& table) {
  messages_ << "wipe codes (name code):\n";
  for (int i = 0; i < WipeCodeTable::kEntries; ++i) {
    messages_ << "  " << WipeCodeName(i) << " " << table.Code(i) << "\n";
  }
  return false;
}
