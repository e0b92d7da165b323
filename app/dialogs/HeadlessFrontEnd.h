#pragma once
// The command line as the user of the module's dialogs: every export option
// becomes the edit a person would make in the EDL Output dialog, then OK.
// An option that the dialog would not let a person make is refused: the
// dialog is cancelled and the reason kept. Save-as questions are answered
// from the output options or with the name offered; everything shown goes
// to a message stream.

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "app/dialogs/CommandLineFrontEnd.h"
#include "app/dialogs/ExportOptions.h"

class HeadlessFrontEnd : public CommandLineFrontEnd {
 public:
  /// Checks at once what needs no dialog (a start that is not a time code).
  HeadlessFrontEnd(ExportOptions options, std::ostream& messages);

  /// Printed and answered with the first button; a one-button alert is a refusal.
  int Alert(const std::string& text, int buttons) override;
  void Message(const std::string& text, const std::string& caption, uint16_t style) override;
  /// Answered from --output and --b-reel-output (SaveAsAnswer).
  std::optional<std::string> AskSaveFileName(OutputRole role, const std::string& prompt,
                                             const std::string& defaultName) override;
  void RunDialog(ModalDialog& dialog) override;
  /// Nobody can edit here: the table is printed.
  bool EditWipeCodes(WipeCodeTable& table) override;

 private:
  ExportOptions options_;
  std::ostream& messages_;
};
