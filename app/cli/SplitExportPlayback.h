#pragma once
// The numbered lists of `gvedl export --split` read back, each against its
// own part of the timeline, before any is committed: each part's
// differences are warnings as an export's are, and each list's summary says
// what it plays.

#include <ostream>
#include <string>
#include <vector>

#include "app/cli/ExportInput.h"
#include "app/cli/ExportVerification.h"
#include "app/cli/ListVerification.h"
#include "app/dialogs/ExportOptions.h"
#include "app/project/ProjectParts.h"
#include "app/text/Warnings.h"

/// One part's list as written: its bytes (and its B-reel list's, in a file
/// of its own) and the answers it was written with.
struct WrittenPart {
  RecordSpan span;
  ListBytes lists;
  DialogAnswers answers;
  ListWrittenWith with;
};

/// Reads back each of `parts` (cut from `project`, the parts of `input`)
/// against its part of the timeline, fills `*playbacks` (one a part, in
/// order) and prints the differences on `err` as an export does, `found`
/// being the run's other warnings. kWritten, else the exit status of a
/// strict refusal or a JSON file not written.
int VerifySplit(const ExportOptions& options, const ExportInput& input, const ProjectParts& project,
                const std::vector<WrittenPart>& parts, const Warnings& found,
                std::vector<ExportPlayback>* playbacks, std::ostream& err);
