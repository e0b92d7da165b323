#include "app/cli/TimelineStart.h"

void AddPreRollWarning(const DialogAnswers& given, const TimelineDefaults& defaults, Warnings* warnings) {
  if (given.start || !defaults.startFrame) return;
  // No frame is dropped in the first minute: 30 seconds are as many frames either way.
  if (*defaults.startFrame >= int64_t{kPreRollSeconds} * defaults.frameRate) return;
  bool dropFrame = given.dropFrame.value_or(defaults.dropFrame.value_or(false));
  warnings->push_back({"pre-roll", "the timeline starts at " + StartText(defaults, dropFrame) +
                                       ", less than " + std::to_string(kPreRollSeconds) +
                                       " seconds after midnight: the pre-roll before its first edit would "
                                       "cross midnight (--start 01:00:00:00 moves the list)"});
}

bool IsDefaultStart(const std::string& text) {
  // The dialog's 01:00:00:00 is read as 01:00:00;00 when Drop Frame is checked.
  return text == "01:00:00:00" || text == "01:00:00;00";
}
