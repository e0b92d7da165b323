#pragma once
// `gvedl convert`: reads anything gvedl reads (a GVG list, a project's
// timeline of another tool) into the editorial timeline and writes it out
// for another tool.

#include <optional>
#include <ostream>
#include <string>

#include "app/cli/ExportInput.h"

namespace CLI {
class App;
}

/// `gvedl convert INPUT -o OUTPUT`.
struct ConvertOptions {
  std::string input;
  std::string output;                // "-" is standard output
  std::optional<std::string> to;     // --to otio, cmx3600 or json; else by the output's extension
  std::optional<std::string> bReel;  // --b-reel LIST: the B-reel list of a GVG list
  /// --reel-table FILE.csv|-: the reels of the CMX 3600 list written and the sources they stand for.
  std::optional<std::string> reelTable;
  InputOptions read;    // how a timeline of another tool is read and laid out
  bool dryRun = false;  // -n: everything but writing
};

/// Adds the arguments and options of `gvedl convert` to `command`.
void AddConvertOptions(CLI::App& command, ConvertOptions& options);

/// Converts the input; the exit status: kWritten, kBadInput (an input that
/// cannot be read, an output naming the input), kNotWritten when the output
/// could not be written (an existing file is left as it was).
int RunConvert(const ConvertOptions& options, std::ostream& out, std::ostream& err);
