#pragma once
// What the export command needs of a front end that answers from its
// options (headless, or with a person at the terminal): whether those
// options were refused, and why.

#include <string>

#include "app/dialogs/CommandLineAnswers.h"
#include "app/dialogs/ExportOptions.h"
#include "app/dialogs/FrontEnd.h"

class CommandLineFrontEnd : public FrontEnd {
 public:
  /// Refuses at once what needs no dialog to be refused (CheckAnswers).
  explicit CommandLineFrontEnd(const DialogAnswers& answers) {
    Result<Done> checked = CheckAnswers(answers);
    if (!Succeeded(checked)) Refuse(FailureOf(checked).message);
  }

  /// Why the options could not be applied (or the user could not be asked),
  /// in one line; empty when nothing was refused.
  const std::string& Refusal() const { return refusal_; }

 protected:
  /// Keeps the first reason: the one that stopped the run.
  void Refuse(const std::string& reason) {
    if (refusal_.empty()) refusal_ = reason;
  }

 private:
  std::string refusal_;
};
