/*
 * Decides which output choices outlast a run. KeepOnlyChosen is called after the run has stored
 * its choices, with `before` taken from ahead of it, and writes back merged values and their bits.
 * ChosenChoices and ChosenBits must keep the same conditions, or a bit would mark a value that was
 * not chosen.
 */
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
  // Being answered is what counts, so an explicit "off" is a choice too. The value comes from
  // `stored`, not from the answer.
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

uint8_t ChosenBits(uint8_t before, const EdlOutputChoices& stored, const DialogAnswers& given, bool confirmed,
                   int frameRate) {
  uint8_t chosen = before;
  auto take = [&](bool made, uint8_t bit) {
    // Bits are added and never cleared, so a choice made in an earlier run stays marked.
    if (confirmed || made) chosen |= bit;
  };
  take(given.audioProcessing.has_value(), kChosenAudio);
  take(given.levelNotes.has_value(), kChosenLevelNotes);
  if (frameRate == 30) take(given.dropFrame.has_value(), kChosenDropFrame);
  take(given.bRoll.has_value(), kChosenBRoll);
  if (stored.createBRoll != 0) take(given.bRollInSeparateFile.has_value(), kChosenBRollFile);
  return chosen;
}

void KeepOnlyChosen(SettingsStore& settings, const std::optional<EdlOutputChoices>& before,
                    const DialogAnswers& given, bool confirmed, int frameRate) {
  std::optional<EdlOutputChoices> stored = settings.RememberedChoices();
  if (!stored) return;
  uint8_t chosenBefore = settings.ChosenOfRemembered();
  // With nothing remembered before, the store's bits describe no earlier choice and must not carry
  // over.
  if (!before) chosenBefore = 0;
  uint8_t chosen = ChosenBits(chosenBefore, *stored, given, confirmed, frameRate);
  if (chosen == 0) {
    settings.KeepChoicesAs(std::nullopt);
    return;
  }
  settings.KeepChoicesAs(ChosenChoices(before, *stored, given, confirmed, frameRate), chosen);
}
