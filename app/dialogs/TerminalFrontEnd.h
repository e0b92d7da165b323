#pragma once
// The command line with a person at the terminal: the options given become
// the first edits in the EDL Output dialog, as headless, and then the person
// works in the dialog, answers the alerts and the Save-as prompts (each
// holding the name the options or the module offer) and edits the wipe
// codes. What the terminal cannot show (too small, no curses) is refused,
// and the dialog is cancelled.

#include <optional>
#include <ostream>
#include <string>

#include "app/dialogs/CommandLineFrontEnd.h"
#include "app/dialogs/ExportOptions.h"
#include "app/dialogs/TerminalSession.h"

class TerminalFrontEnd : public CommandLineFrontEnd {
 public:
  /// Checks at once what needs no dialog, as headless.
  TerminalFrontEnd(ExportOptions options, std::ostream& messages);

  int Alert(const std::string& text, int buttons) override;
  /// In an alert box; on `messages` when the terminal cannot show one.
  void Message(const std::string& text, const std::string& caption, uint16_t style) override;
  std::optional<std::string> AskSaveFileName(OutputRole role, const std::string& prompt,
                                             const std::string& defaultName) override;
  void RunDialog(ModalDialog& dialog) override;
  /// The wipe-code form; OK leaves the codes typed in `table`, Esc leaves it as it was.
  bool EditWipeCodes(WipeCodeTable& table) override;

 private:
  ExportOptions options_;
  std::ostream& messages_;
  TerminalSession session_;
};
