/*
 * Puts the host's questions to a person through the terminal session, with the command-line
 * options filled in beforehand as starting values. A session call that fails is recorded through
 * Refuse where an answer was needed; later dialogs and Save-as questions check Refusal and give up
 * without asking.
 */
#include "app/dialogs/TerminalFrontEnd.h"

#include <utility>

#include "app/dialogs/CommandLineAnswers.h"
#include "app/dialogs/DialogManager.h"
#include "app/dialogs/EdlOutputRules.h"
#include "module/host/EdlOutputDialog.h"

namespace {

constexpr const char* kAlertCaption = "gvedl";

}  // namespace

TerminalFrontEnd::TerminalFrontEnd(ExportOptions options, std::ostream& messages)
    : CommandLineFrontEnd(options.answers), options_(std::move(options)), messages_(messages) {}

int TerminalFrontEnd::Alert(const std::string& text, int buttons) {
  Result<int> answer = session_.Alert(kAlertCaption, text, buttons);
  if (Succeeded(answer)) return std::get<int>(answer);
  // Nobody can answer: the run is refused, and the answer is the one that goes back.
  Refuse(FailureOf(answer).message);
  // Buttons count from 1, so the count is also the last button's number: 2 is Cancel in a
  // two-button alert, 1 the only button of the other kind.
  return buttons;
}

void TerminalFrontEnd::Message(const std::string& text, const std::string& caption, uint16_t) {
  // A message needs no answer, so a failure falls back to the stream and refuses nothing.
  if (!Succeeded(session_.Alert(caption, text, 1))) messages_ << caption << ": " << text << "\n";
}

std::optional<std::string> TerminalFrontEnd::AskSaveFileName(OutputRole role, const std::string& prompt,
                                                             const std::string& defaultName) {
  // The name the options give, else the module's; the person may change it.
  Result<std::string> offered = SaveAsAnswer(options_, role, defaultName);
  if (!Succeeded(offered)) Refuse(FailureOf(offered).message);
  // Also stops after a refusal from an earlier call. When the offered name failed, this return
  // keeps the std::get below from being reached.
  if (!Refusal().empty()) return std::nullopt;
  Result<std::optional<std::string>> answer = session_.AskName(prompt, std::get<std::string>(offered));
  // Success may still hold no name, which is passed on as a cancelled question.
  if (Succeeded(answer)) return std::get<std::optional<std::string>>(answer);
  Refuse(FailureOf(answer).message);
  return std::nullopt;
}

void TerminalFrontEnd::RunDialog(ModalDialog& dialog) {
  if (Refusal().empty()) {
    Result<Done> made = MakeDialogEdits(dialog, options_.answers);
    // The session runs only if the option edits succeeded; reusing the result lets one test below
    // handle either failure.
    if (Succeeded(made)) made = session_.RunDialog(dialog, EdlOutputRules());
    if (!Succeeded(made)) Refuse(FailureOf(made).message);
  }
  if (!dialog.Ended()) dialog.Click(kCancelButton);
}

bool TerminalFrontEnd::EditWipeCodes(WipeCodeTable& table) {
  // A form that cannot be shown changes nothing, as Esc.
  Result<bool> kept = session_.EditWipeCodes(table);
  return Succeeded(kept) && std::get<bool>(kept);
}
