#pragma once
// The audio choice of an imported timeline. Without --audio the export takes
// the choice that writes the timeline's audio edits as it has them, says so
// in one line and leaves the remembered choice as it was; a given --audio is
// honoured, with a warning for each audio edit it changes.

#include <optional>
#include <string>

#include "app/cli/ExportInput.h"
#include "app/dialogs/ExportOptions.h"
#include "app/settings/EdlOutputChoices.h"
#include "app/settings/SettingsStore.h"
#include "app/text/Warnings.h"

/// The audio choices of the dialog's combo (kAudioWords) that a timeline suggests.
inline constexpr int kAudioFollows = 1;
inline constexpr int kAudioSeparately = 2;

struct AudioChoice {
  std::optional<int> inferred;  // the choice taken from the timeline, when the command line gave none
  std::string line;             // what was taken and why; empty when nothing was
};

/// The choice that writes the timeline's audio edits as it has them; none
/// for a timeline without audio or without picture.
std::optional<int> TimelineAudioChoice(const TimelineDefaults& defaults);

/// Fills in `answers->audioProcessing` from the timeline when the command
/// line left it open and the timeline holds audio; appends to `*warnings`
/// the places a given "follows" writes otherwise than the timeline has them.
AudioChoice ChooseAudio(DialogAnswers* answers, const TimelineDefaults& defaults, Warnings* warnings);

/// After a run that took its audio choice from the timeline: the remembered
/// audio choice goes back to `before` (the dialog's default when nothing was
/// remembered), unless the dialog's answer was another than the one taken.
void KeepRememberedAudio(SettingsStore& settings, const AudioChoice& choice,
                         const std::optional<EdlOutputChoices>& before);
