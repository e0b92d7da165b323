/*
 * Translates between wipe numbers and list codes through the run's table, matching a code whole
 * against the table before falling back on its first letter.
 */
#include "app/verify/TransitionCodes.h"

#include <algorithm>

#include "app/verify/PlayedRuns.h"

std::string TransitionCodes::Wipe(int wipe) const {
  if (static_cast<size_t>(wipe) < wipes.size()) return wipes[static_cast<size_t>(wipe)];
  std::string number = std::to_string(wipe);
  // Wipe 7 gives W007; the min keeps the subtraction from wrapping once the number passes three
  // digits.
  return "W" + std::string(3 - std::min<size_t>(number.size(), 3), '0') + number;
}

std::string_view TransitionCodes::KindOf(std::string_view code) const {
  // The table first: the dissolve's own entry wins where a wipe shares its code.
  if (code == dissolve) return "dissolve";
  if (code == cut) return "";
  for (int wipe = 0; wipe < kListedWipes; ++wipe) {
    if (code == Wipe(wipe)) return "wipe";
  }
  if (code.starts_with('D')) return "dissolve";
  if (code.starts_with('W')) return "wipe";
  return "";
}
