#pragma once
// `gvedl export --split`: a timeline whose list would hold more events than
// asked (at most 9999, the most an EDL numbers) written as numbered lists,
// NAME_1.EDL, NAME_2.EDL, ..., each a list of its own part of the timeline
// in record time, titled "PART k OF n" and starting where the last ended.
// Each part is a project of its own given to the module unchanged; the
// parts' event counts come from runs of the module that write nothing, made
// with the part's own title when the number of parts can be foreseen, so
// that what they made is the list to write.

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/cli/ExportInput.h"
#include "app/cli/ListEvents.h"
#include "app/cli/SplitParts.h"
#include "app/dialogs/ExportOptions.h"
#include "app/files/InputFile.h"
#include "app/project/ProjectParts.h"
#include "app/text/Warnings.h"

class AppHost;
class SettingsStore;

/// Refuses what --split cannot do: outputs that are no files to number,
/// and what takes one list only (--picture, --reel-table, --interactive).
Result<Done> CheckSplitOptions(const ExportOptions& options);

/// The parts the input is written as, and the project they are cut from.
struct SplitPlan {
  std::unique_ptr<ProjectParts> project;
  std::vector<RecordSpan> parts;  // one, [0, end), when the whole list fits
  /// What each part's list is, as its counting made it with the options it
  /// is written with; empty when the count of parts was not foreseen.
  std::vector<HeldList> lists;
};

/// The plan of the input: its list cut into parts of at most
/// options.splitEvents events (9999 when --split alone). The module runs on
/// each candidate part with the options it is written with and the
/// remembered choices of `settings`, writing nothing.
Result<SplitPlan> PlanSplit(const ExportOptions& options, const ExportInput& input,
                            const SettingsStore& settings);

/// Writes each part of `plan` (more than one) as its own list through
/// `host`, whose settings folder and effects are set; all are committed
/// together, or none. Then says what a run that ends well says: the notes,
/// `warnings`, what each list plays that its part does not (each read back
/// before anything is committed; `found` are the run's warnings, for
/// --strict and --warnings-json), each file written and each list's summary
/// (the lists read through `read`). The exit status.
int WriteSplit(const ExportOptions& options, const ExportInput& input, const SplitPlan& plan, AppHost& host,
               const Warnings& found, const std::string& warnings, const ListReader& read, std::ostream& err);
