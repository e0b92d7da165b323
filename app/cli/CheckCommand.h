#pragma once
// `gvedl check`: reads a GVG list and names everything in it an edit
// controller would trip over.

#include <optional>
#include <ostream>
#include <string>

namespace CLI {
class App;
}

struct CheckOptions {
  std::string list;              // the list file
  std::optional<int> frameRate;  // frames per second of its times: 24, 25 or 30; else as the list shows
  bool json = false;             // the events and problems as JSON instead of lines
};

/// Adds the arguments and options of `gvedl check` to `command`, read into `options`.
void AddCheckOptions(CLI::App& command, CheckOptions& options);

/// Checks one list; the exit status: kListClean, kListProblems when problems
/// were found, or kListUnreadable when the file cannot be read or is no GVG
/// list. The problems go to `out` as FILE:LINE:COLUMN: problem, then one line
/// that counts them and says the rate the times were read at (or the JSON
/// document); a file that cannot be read is one line on `err`.
int RunCheck(const CheckOptions& options, std::ostream& out, std::ostream& err);
