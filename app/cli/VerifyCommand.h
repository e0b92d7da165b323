#pragma once
// `gvedl verify`: reads a GVG list (made by gvedl, elsewhere, or edited by
// hand) against the timeline it should play, and names every difference.

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/cli/ExportInput.h"
#include "app/dialogs/ExportOptions.h"

namespace CLI {
class App;
}

struct VerifyOptions {
  std::string list;                           // the list file
  std::string input;                          // the project or timeline it should play
  std::optional<std::string> bReel;           // --b-reel: the B-reel list its B.REEL events were dubbed onto
  DialogAnswers answers;                      // --start, --drop-frame, --audio: as the export was run
  std::optional<std::string> warningsJson;    // --warnings-json FILE
  std::vector<std::string> effectFolders;     // --effects, in order: where the effects' names come from
  std::optional<std::string> settingsFolder;  // --settings: the wipe-code table; none: the default table
  InputOptions inputOptions;                  // how the input is read
};

/// Adds the arguments and options of `gvedl verify` to `command`, read into `options`.
void AddVerifyOptions(CLI::App& command, VerifyOptions& options);

/// Verifies one list; the exit status: kListClean when it plays the
/// timeline, kListProblems with differences, kListUnreadable when a file
/// cannot be read. The differences go to `out`, grouped by kind, then one
/// line that counts them; a file that cannot be read is one line on `err`.
int RunVerify(const VerifyOptions& options, std::ostream& out, std::ostream& err);
