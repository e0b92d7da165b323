#pragma once
// After every export: the lists just written, read back from the bytes the
// module wrote, against the timeline the export read. Each difference is a
// warning; under --strict one of a kind not --allow'ed refuses the run
// before anything is committed.

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/cli/ExportInput.h"
#include "app/cli/ListsReadBack.h"
#include "app/dialogs/ExportOptions.h"
#include "app/text/Warnings.h"
#include "app/verify/PlayedDifference.h"

class AppHost;

/// What the lists of one export play against its timeline.
struct ExportPlayback {
  bool verified = false;               // an EDL was written and read back
  std::optional<ListsReadBack> lists;  // an export's lists as read back (a split run's parts keep none)
  PlayedDifferences differences;
};

/// Why an --allow word names no kind of difference; empty when all do.
std::string AllowProblem(const std::vector<std::string>& allow);

/// Reads back (into `playback`, for the summary too) the lists `host` wrote
/// in the run on `input` (its choices as `options` and the choices
/// remembered now say) and prints each
/// difference on `err` as a warning, or under --strict as an error unless
/// its kind is allowed; writes --warnings-json with `found` (the run's
/// other warnings) and the differences. kWritten, else the exit status:
/// kBadInput for a strict refusal, kNotWritten when the JSON could not be
/// written.
int VerifyExport(const ExportOptions& options, const ExportInput& input, const Warnings& found, AppHost& host,
                 ExportPlayback* playback, std::ostream& err);

/// The choices the run took: the options given, else what the dialog left
/// remembered (the audio processing only matters, for what the warnings say).
DialogAnswers AnswersTaken(const ExportOptions& options, AppHost& host);

/// Takes out of `differences` what the run's other warnings (`found`) say already.
void LeaveOutSaid(const Warnings& found, PlayedDifferences* differences);

/// Prints each of `differences` (their frames counted from the timeline's
/// start, whose imported names are `words`, null for our project) on `err`
/// as VerifyExport does, and writes --warnings-json. The exit status.
int ReportDifferences(const ExportOptions& options, const TimelineWords* words, const Warnings& found,
                      const PlayedDifferences& differences, std::ostream& err);

/// The summary's line of what the list plays: "gvedl: NAME.EDL: the list
/// plays the timeline" or "...: 3 differences (2 kinds)"; nothing when
/// nothing was read back.
void PrintPlaybackSummary(const ExportPlayback& playback, const std::string& edlPath, std::ostream& err);
