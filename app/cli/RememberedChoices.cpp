#include "app/cli/RememberedChoices.h"

#include <cstdlib>
#include <cstring>

bool NoRemember(const ExportOptions& options) {
  const char* variable = std::getenv("GVEDL_NO_REMEMBER");
  return options.noRemember || (variable != nullptr && std::strcmp(variable, "1") == 0);
}

EdlOutputChoices ChosenChoices(const std::optional<EdlOutputChoices>& before, const EdlOutputChoices& stored,
                               const DialogAnswers& given, bool confirmed, int frameRate) {
  const EdlOutputChoices base = before.value_or(kDefaultChoices);
  EdlOutputChoices kept = base;
  auto take = [&](bool chosen, int16_t EdlOutputChoices::*field) {
    if (confirmed || chosen) kept.*field = stored.*field;
  };
  take(given.audioProcessing.has_value(), &EdlOutputChoices::audioProcessing);
  take(given.levelNotes.has_value(), &EdlOutputChoices::levelNotes);
  take(given.dropFrame.has_value(), &EdlOutputChoices::dropFrame);
  take(given.bRoll.has_value(), &EdlOutputChoices::createBRoll);
  take(given.bRollInSeparateFile.has_value(), &EdlOutputChoices::bRollInSeparateFile);
  // The box that cannot be changed shows what was remembered; it was not chosen.
  if (frameRate != 30) kept.dropFrame = base.dropFrame;
  // With B-roll off the placement box is cleared, not chosen.
  if (stored.createBRoll == 0) kept.bRollInSeparateFile = base.bRollInSeparateFile;
  return kept;
}

void KeepOnlyChosen(SettingsStore& settings, const std::optional<EdlOutputChoices>& before,
                    const DialogAnswers& given, bool confirmed, int frameRate) {
  std::optional<EdlOutputChoices> stored = settings.RememberedChoices();
  if (!stored || stored == before) return;
  bool choseAny = confirmed || given.audioProcessing || given.levelNotes || given.dropFrame || given.bRoll ||
                  given.bRollInSeparateFile;
  if (!before && !choseAny) {
    settings.KeepChoicesAs(std::nullopt);
    return;
  }
  EdlOutputChoices kept = ChosenChoices(before, *stored, given, confirmed, frameRate);
  if (kept != *stored) settings.KeepChoicesAs(kept);
}
