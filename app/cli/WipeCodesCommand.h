#pragma once
// `gvedl wipe-codes`: shows the host's wipe-code table and changes entries of
// it, in the settings folder that every export reads it from.

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/text/Result.h"

class WipeCodeTable;
namespace CLI {
class App;
}

/// What `gvedl wipe-codes` was asked to do.
struct WipeCodesOptions {
  std::optional<std::string> settingsFolder;  // --settings
  std::vector<std::string> assignments;       // INDEX=CODE, as typed
  bool reset = false;                         // --reset: the defaults first
  bool interactive = false;                   // --interactive: the form in the terminal
};

/// Adds the arguments and options of `gvedl wipe-codes` to `command`, read into `options`.
void AddWipeCodesOptions(CLI::App& command, WipeCodesOptions& options);

/// One INDEX=CODE: the entry and its code in the 8-bit set.
struct WipeCodeAssignment {
  int index;         // 0 to 19
  std::string code;  // 1 to 4 characters
};

/// Reads INDEX=CODE; a failure that quotes the text when the index is not
/// 0 to 19 or the code is not 1 to 4 printable characters.
Result<WipeCodeAssignment> ParseWipeCodeAssignment(const std::string& text);

/// The table, one line an entry: index, code (4 characters) and meaning.
std::string FormatWipeCodes(const WipeCodeTable& table);

/// Runs the command: kWritten done; kCancelled the terminal form cancelled;
/// kBadInput a bad INDEX=CODE (nothing changed), a settings file that cannot
/// be read or a form that cannot be shown; kNotWritten the table could not be written. The
/// table goes to `out`, a failure as one line to `err`.
int RunWipeCodes(const WipeCodesOptions& options, std::ostream& out, std::ostream& err);
