#pragma once
// What our host's terminal adds to the module's EDL Output dialog, where
// the module takes whatever the host makes of the text: a start time code
// that is no time code, or none at the dialog's frame rate, is not taken
// (the host would read "abc" as midnight), and the start time shown counts
// drop frame as the list will.

#include <optional>
#include <string>

#include "app/dialogs/TerminalSession.h"

/// The rules for the EDL Output dialog (resource 100).
DialogRules EdlOutputRules();

/// Why the start time code typed in `dialog` cannot start the list (UTF-8,
/// one sentence); nothing when it can.
std::optional<std::string> StartTimeRefusal(const ModalDialog& dialog);

/// The start time as the dialog shows it: the form the module keeps, with
/// ";" before the frames while Drop Frame is checked and enabled.
std::string StartTimeShown(const ModalDialog& dialog);
