#pragma once
// `gvedl import`: writes the project that a timeline of another tool is laid
// out as, the same project `gvedl export` runs on for that timeline.

#include <ostream>
#include <string>

#include "app/cli/ExportInput.h"

namespace CLI {
class App;
}

/// `gvedl import INPUT -o PROJECT.json`.
struct ImportOptions {
  std::string input;
  std::string output;  // the project file to write; "-" is standard output
  InputOptions read;
  bool strict = false;  // warnings are errors: nothing is written
  bool dryRun = false;  // -n: everything but writing
};

/// Adds the arguments and options of `gvedl import` to `command`.
void AddImportOptions(CLI::App& command, ImportOptions& options);

/// Writes the project laid out from the input; the exit status: kWritten,
/// kBadInput (or a warning under --strict), kNotWritten when the project
/// could not be written (an existing file is left as it was).
int RunImport(const ImportOptions& options, std::ostream& out, std::ostream& err);
