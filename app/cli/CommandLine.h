#pragma once
// The `gvedl` command line: its commands and options, read into the records
// the commands run on. The commands themselves are listed in one table
// (Subcommands(), app/cli/Subcommands.cpp); each lives in a file of its own
// with its options and its run.

#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "app/cli/CheckCommand.h"
#include "app/cli/ConvertCommand.h"
#include "app/cli/ExitStatus.h"
#include "app/cli/ImportCommand.h"
#include "app/cli/InfoCommand.h"
#include "app/cli/PictureCommand.h"
#include "app/cli/SettingsCommand.h"
#include "app/cli/VerifyCommand.h"
#include "app/cli/WipeCodesCommand.h"
#include "app/dialogs/ExportOptions.h"

namespace CLI {
class App;
}

/// The program's version, as --version shows it.
inline constexpr const char* kGvedlVersion = "0.1.0";

/// A command line, read.
struct CommandLine {
  enum class Command {
    kNone,
    kExport,
    kImport,
    kSettings,
    kWipeCodes,
    kCheck,
    kPicture,
    kConvert,
    kInfo,
    kVerify
  };
  Command command = Command::kNone;   // kNone: nothing to run; see status
  ExportOptions exportOptions;        // kExport
  InputOptions inputOptions;          // kExport: how its input is read
  ImportOptions importOptions;        // kImport
  SettingsOptions settingsOptions;    // kSettings
  WipeCodesOptions wipeCodesOptions;  // kWipeCodes
  CheckOptions checkOptions;          // kCheck
  PictureOptions pictureOptions;      // kPicture
  ConvertOptions convertOptions;      // kConvert
  InfoOptions infoOptions;            // kInfo
  VerifyOptions verifyOptions;        // kVerify
  int status = kWritten;              // kNone: kWritten after help or --version, kBadInput after an error
  std::string message;                // kNone: the help or version text, or the error with its line end
};

/// One command of gvedl: its name, how its options are read and how it runs.
struct Subcommand {
  const char* name;     // "export"
  const char* summary;  // one line for gvedl --help
  const char* usage;    // what follows "gvedl NAME" in its usage line
  CommandLine::Command command;
  /// Adds the command's arguments and options to `app`, read into `line`.
  void (*addOptions)(CLI::App& app, CommandLine& line);
  /// Runs the command read; its exit status.
  int (*run)(const CommandLine& line, std::ostream& out, std::ostream& err);
};

/// Every command, in the order gvedl --help shows them.
std::span<const Subcommand> Subcommands();

/// Reads the arguments that follow the program's name.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

/// Reads and runs a command line; the exit status. Help and version go to
/// `out`, a bad command line to `err`.
int RunCommandLine(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
