#pragma once
// What an export remembers of its choices: only what the user chose. The
// module keeps all five choices of its dialog after every run; the command
// line then puts back each one the user did not give (or, in the terminal
// dialog, did not see and confirm), so that a later run is not steered by
// what this one merely used.
//
// Two choices are not the user's even when the dialog stored them: the
// B-reel list's placement while B-roll is off (the dialog clears and
// disables the box), and drop frame at a rate other than 30 fps (the box
// cannot be changed there).

#include <optional>

#include "app/dialogs/ExportOptions.h"
#include "app/settings/EdlOutputChoices.h"
#include "app/settings/SettingsStore.h"

/// Whether the run neither reads nor keeps remembered choices: --no-remember,
/// or GVEDL_NO_REMEMBER=1 in the environment.
bool NoRemember(const ExportOptions& options);

/// The choices to remember after a run whose module stored `stored`:
/// `before` (the dialog's defaults when it is nothing) with what the user
/// chose laid over it. `given` are the command line's answers; `confirmed`
/// is true when the terminal dialog showed every choice and OK was pressed.
EdlOutputChoices ChosenChoices(const std::optional<EdlOutputChoices>& before, const EdlOutputChoices& stored,
                               const DialogAnswers& given, bool confirmed, int frameRate);

/// The kChosen* bits after a run: `before`'s, with those the user chose in
/// it (drop frame at 30 fps only, the placement with B-roll on only).
uint8_t ChosenBits(uint8_t before, const EdlOutputChoices& stored, const DialogAnswers& given, bool confirmed,
                   int frameRate);

/// Puts the choices the module stored in this run back to what the user
/// chose (ChosenChoices), and keeps which were chosen (ChosenBits); a run
/// that chose nothing when none were remembered leaves none to keep.
void KeepOnlyChosen(SettingsStore& settings, const std::optional<EdlOutputChoices>& before,
                    const DialogAnswers& given, bool confirmed, int frameRate);
