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
  std::vector<std::string> assignments;       // NAME=CODE, as typed
  bool reset = false;                         // --reset: the defaults first
  bool interactive = false;                   // --interactive: the form in the terminal
};

/// Adds the arguments and options of `gvedl wipe-codes` to `command`, read into `options`.
void AddWipeCodesOptions(CLI::App& command, WipeCodesOptions& options);

/// One NAME=CODE: the entry and its code.
struct WipeCodeAssignment {
  int index;         // the table's entry, 0 to 19
  std::string code;  // 1 to 4 characters a list can hold
};

/// Reads NAME=CODE, NAME as WipeCodeEntryNamed takes it (dissolve, cut,
/// wipe3, 3); a failure that quotes the text when the name names no entry
/// or the code is not one a list can hold (IsListableCode).
Result<WipeCodeAssignment> ParseWipeCodeAssignment(const std::string& text);

/// The table, one line an entry: its name as typed (dissolve, cut, wipe0 to
/// wipe17) and its code.
std::string FormatWipeCodes(const WipeCodeTable& table);

/// Runs the command: kWritten done; kCancelled the terminal form cancelled;
/// kBadInput a bad NAME=CODE (nothing changed), a settings file that cannot
/// be read or a form that cannot be shown; kNotWritten the table could not be written. The
/// table goes to `out`, a failure as one line to `err`.
int RunWipeCodes(const WipeCodesOptions& options, std::ostream& out, std::ostream& err);
