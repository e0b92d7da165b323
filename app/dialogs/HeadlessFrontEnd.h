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
#include <vector>

#include "app/dialogs/ExportOptions.h"
#include "app/dialogs/FrontEnd.h"

class HeadlessFrontEnd : public FrontEnd {
 public:
  /// Checks at once what needs no dialog (a start that is not a time code).
  HeadlessFrontEnd(ExportOptions options, std::ostream& messages);

  /// Why the options could not be applied, in one line; empty when none.
  const std::string& Refusal() const { return refusal_; }
  /// The files the module handed over as finished, in order; whether they
  /// were written fully is the command's to say.
  const std::vector<std::string>& Finished() const { return finished_; }

  /// Printed and answered with the first button.
  int Alert(const std::string& text, int buttons) override;
  void Message(const std::string& text, const std::string& caption, uint16_t style) override;
  /// The first question is the EDL's (--output), the second the B-reel's
  /// (--b-reel-output, else the EDL's name with ".BREEL"; refused when the
  /// EDL goes to standard output).
  std::optional<std::string> AskSaveFileName(const std::string& prompt,
                                             const std::string& defaultName) override;
  void RunDialog(ModalDialog& dialog) override;
  /// Nobody can edit here: the table is printed.
  bool EditWipeCodes(WipeCodeTable& table) override;
  /// "wrote PATH".
  void FileFinished(const std::string& path) override;

 protected:
  /// Keeps the first reason; false, so that a chain of edits stops.
  bool Refuse(const std::string& reason);
  /// The options' edits in the dialog; false (see Refusal()) when one could not be made.
  bool MakeEdits(ModalDialog& dialog);

 private:
  std::vector<std::string> finished_;
  bool EnterTitle(ModalDialog& dialog);
  bool EnterStart(ModalDialog& dialog);
  bool SetDropFrame(ModalDialog& dialog);
  bool SetBRoll(ModalDialog& dialog);
  bool SetSeparateFile(ModalDialog& dialog);
  bool Pick(ModalDialog& dialog, int16_t combo, const std::optional<int>& choice, const char* option);
  /// Why the dialog stayed open after OK.
  std::string WhyStillOpen(const ModalDialog& dialog) const;

  ExportOptions options_;
  std::ostream& messages_;
  std::string refusal_;
  int questions_ = 0;
};
