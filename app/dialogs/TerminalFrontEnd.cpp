#include "app/dialogs/TerminalFrontEnd.h"

#include <utility>

#include "app/dialogs/DialogManager.h"

namespace {

/// The Cancel button of a dialog, as of every dialog of a window system.
constexpr int16_t kCancel = 2;
constexpr const char* kAlertCaption = "gvedl";

}  // namespace

TerminalFrontEnd::TerminalFrontEnd(ExportOptions options, std::ostream& messages)
    : HeadlessFrontEnd(std::move(options), messages) {}

int TerminalFrontEnd::Alert(const std::string& text, int buttons) {
  std::optional<int> answer = session_.Alert(kAlertCaption, text, buttons);
  if (answer) return *answer;
  // Nobody can answer: the run is refused, and the answer is the one that goes back.
  Refuse(session_.Problem());
  return buttons;
}

void TerminalFrontEnd::Message(const std::string& text, const std::string& caption, uint16_t style) {
  if (!session_.Alert(caption, text, 1)) HeadlessFrontEnd::Message(text, caption, style);
}

std::optional<std::string> TerminalFrontEnd::AskSaveFileName(const std::string& prompt,
                                                             const std::string& defaultName) {
  // The name the options give, else the module's; the person may change it.
  std::optional<std::string> offered = HeadlessFrontEnd::AskSaveFileName(prompt, defaultName);
  if (!Refusal().empty() || !offered) return std::nullopt;
  std::optional<std::string> answer = session_.AskName(prompt, *offered);
  if (!answer && !session_.Problem().empty()) Refuse(session_.Problem());
  return answer;
}

void TerminalFrontEnd::RunDialog(ModalDialog& dialog) {
  if (Refusal().empty() && MakeEdits(dialog) && !session_.RunDialog(dialog)) Refuse(session_.Problem());
  if (!dialog.Ended()) dialog.Click(kCancel);
}

bool TerminalFrontEnd::EditWipeCodes(WipeCodeTable& table) { return session_.EditWipeCodes(table); }
