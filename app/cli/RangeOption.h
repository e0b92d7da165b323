#pragma once
// `gvedl export --range IN-OUT` (or IN+DURATION): only that part of the
// timeline, given in its record time codes, becomes the list. The project
// is cut there; what a cut shortens is said.

#include <cstdint>
#include <string>

#include "app/cli/ExportInput.h"
#include "app/dialogs/ExportOptions.h"
#include "app/project/ProjectParts.h"
#include "app/text/Result.h"
#include "app/text/Warnings.h"

class SettingsStore;

/// The record time codes of a timeline: the frame its time codes start at
/// (the imported timeline's start, else 01:00:00:00), its rate, and whether
/// the list counts them drop-frame.
struct RecordClock {
  int64_t start = 0;
  int rate = 30;
  bool dropFrame = false;

  /// The time code of frame `frame` of the timeline ("01:00:05:00", ";" before the frames when drop-frame).
  std::string Text(int64_t frame) const;
};

/// Whether the list counts time codes drop-frame: as asked, else as
/// remembered; only at 30 frames per second.
bool ListCountsDropFrame(const DialogAnswers& answers, const SettingsStore& settings, int rate);

/// The clock of the list an export of `input` writes.
RecordClock ClockOf(const ExportInput& input, bool dropFrame);

/// The frames of `text` ("IN-OUT", "IN+DURATION") in a timeline of `end`
/// frames, or why it names no part of it.
Result<RecordSpan> ParseRange(const std::string& text, const RecordClock& clock, int32_t end);

/// Cuts `*input` to the range of `options->range`: its project and document
/// become the part, the list starts at IN unless `startGiven`, and each
/// transition the cut shortens is a warning in `*warnings`.
Result<Done> CutToRange(ExportOptions* options, bool startGiven, const RecordClock& clock, ExportInput* input,
                        Warnings* warnings);
