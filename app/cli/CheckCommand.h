#pragma once
// `gvedl check`: reads a GVG list and names everything in it an edit
// controller would trip over.

#include <ostream>
#include <string>

namespace CLI {
class App;
}

struct CheckOptions {
  std::string list;    // the list file
  int frameRate = 30;  // frames per second of its times: 24, 25 or 30
  bool json = false;   // the events and problems as JSON instead of lines
};

/// Adds the arguments and options of `gvedl check` to `command`, read into `options`.
void AddCheckOptions(CLI::App& command, CheckOptions& options);

/// Checks one list; the exit status: kListClean, kListProblems when problems
/// were found, or kListUnreadable when the file cannot be read. The problems
/// go to `out` as FILE:LINE:COLUMN: problem, then one line that counts them
/// (or the JSON document); a file that cannot be read is one line on `err`.
int RunCheck(const CheckOptions& options, std::ostream& out, std::ostream& err);
