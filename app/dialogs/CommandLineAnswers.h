#pragma once
// The command line as the user of the module's dialogs, for every front end
// that takes its options: each dialog answer becomes the edit a person would
// make in the EDL Output dialog, and each Save-as question is answered from
// the output options. What the dialog would not let a person do is refused
// with one line that names the option.

#include <string>

#include "app/dialogs/ExportOptions.h"
#include "app/dialogs/OutputRole.h"
#include "app/text/Result.h"

class ModalDialog;

/// Refuses at once what no dialog could take: a start that is no time code,
/// a title that is not UTF-8 or holds a control character.
Result<Done> CheckAnswers(const DialogAnswers& answers);

/// Makes the answers' edits in the open EDL Output dialog, in the order a
/// person would; stops at the first the dialog does not take.
Result<Done> MakeDialogEdits(ModalDialog& dialog, const DialogAnswers& answers);

/// Why the dialog stayed open after OK was clicked on the answers' edits.
std::string WhyStillOpen(const ModalDialog& dialog, const DialogAnswers& answers);

/// The name for the output of `role`: -o for the EDL, --b-reel-output for
/// the B-reel list (else the EDL's name with ".BREEL"), else `offered`.
/// Refused for a B-reel list beside an EDL on standard output.
Result<std::string> SaveAsAnswer(const ExportOptions& options, OutputRole role, const std::string& offered);
