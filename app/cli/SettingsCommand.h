#pragma once
// `gvedl settings`: shows what the settings folder remembers (the EDL Output
// choices by name, and the wipe codes) and forgets the choices on request.

#include <optional>
#include <ostream>
#include <string>

class SettingsStore;
namespace CLI {
class App;
}

/// What `gvedl settings` was asked to do.
struct SettingsOptions {
  std::optional<std::string> settingsFolder;  // --settings
  bool reset = false;                         // --reset: forget the remembered choices
};

/// Adds the options of `gvedl settings` to `command`, read into `options`.
void AddSettingsOptions(CLI::App& command, SettingsOptions& options);

/// The folder, its remembered choices as the options that make them, and the wipe codes.
std::string FormatSettings(const SettingsStore& store);

/// Runs the command: kWritten shown; kBadInput a settings file cannot be
/// read; kNotWritten the choices could not be forgotten. The settings go to
/// `out`, a failure as one line to `err`.
int RunSettings(const SettingsOptions& options, std::ostream& out, std::ostream& err);
