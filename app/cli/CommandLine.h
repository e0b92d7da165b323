#pragma once
// The `gvedl` command line: its commands and options, read into the records
// the commands run on.

#include <ostream>
#include <string>
#include <vector>

#include "app/cli/CheckCommand.h"
#include "app/cli/ImportCommand.h"
#include "app/cli/PictureCommand.h"
#include "app/cli/WipeCodesCommand.h"
#include "app/dialogs/ExportOptions.h"

/// The program's version, as --version shows it.
inline constexpr const char* kGvedlVersion = "0.1.0";

/// A command line, read.
struct CommandLine {
  enum class Command { kNone, kExport, kImport, kWipeCodes, kCheck, kPicture };
  Command command = Command::kNone;   // kNone: nothing to run; see status
  ExportOptions exportOptions;        // kExport
  InputOptions inputOptions;          // kExport: how its input is read
  ImportOptions importOptions;        // kImport
  WipeCodesOptions wipeCodesOptions;  // kWipeCodes
  CheckOptions checkOptions;          // kCheck
  PictureOptions pictureOptions;      // kPicture
  int status = 0;                     // kNone: 0 after --help or --version, 2 after an error
  std::string message;                // kNone: the help or version text, or the one-line error
};

/// Reads the arguments that follow the program's name.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

/// Reads and runs a command line; the exit status. Help and version go to
/// `out`, a bad command line to `err` as one line.
int RunCommandLine(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
