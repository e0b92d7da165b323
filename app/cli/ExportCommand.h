#pragma once
// `gvedl export`: loads a project (or a timeline laid out as one) and runs
// the export module on it.

#include <ostream>

#include "app/cli/ExportInput.h"
#include "app/dialogs/ExportOptions.h"

class AppHost;
class HeldFileSystem;
namespace CLI {
class App;
}

/// Adds the arguments and options of `gvedl export` to `command`, read into `options`.
void AddExportOptions(CLI::App& command, ExportOptions& options);

/// Runs one export; the exit status (ExitStatus.h): kWritten, kCancelled,
/// kBadInput (command line, project file or settings), kNotWritten (an
/// output could not be written) or kIncomplete (the export could not
/// complete). A failure prints one line on standard error.
int RunExport(const ExportOptions& options, const InputOptions& input = {});

/// The same in `host` (fresh; the fault sweeps make its requests fail), with
/// every message to `err`; for a run that writes nothing, `held` is what
/// the host's outputs are written through.
int RunExport(const ExportOptions& options, const InputOptions& input, AppHost& host, std::ostream& err,
              const HeldFileSystem* held = nullptr);
