/*
 * Shows what a settings folder holds and, on request, forgets the remembered choices first.
 * RunSettings finds the folder, does the reset, loads the store and prints it through
 * FormatSettings, in that order, so the output shows the state after the reset. A failure at any
 * step returns before anything reaches `out`.
 */
#include "app/cli/SettingsCommand.h"

#include <CLI/CLI.hpp>

#include "app/cli/CommandFailure.h"
#include "app/cli/ExitStatus.h"
#include "app/cli/OptionHelpers.h"
#include "app/cli/WipeCodesCommand.h"
#include "app/settings/SettingsStore.h"

namespace {

constexpr const char* kPrefix = "gvedl settings: ";

std::string Lines(const ChoiceOptions& o, const char* before, const char* between) {
  std::string text;
  // `before` leads the first option and `between` each later one: "  " with "\n  " gives one
  // indented option a line, "" with ", " a single line.
  for (const std::string* option : {&o.audio, &o.levelNotes, &o.dropFrame, &o.bRoll, &o.bRollFile}) {
    text += (text.empty() ? before : between) + *option;
  }
  return text;
}

}  // namespace

void AddSettingsOptions(CLI::App& command, SettingsOptions& o) {
  AddSettingsFolder(command, o.settingsFolder);
  command.add_flag("--reset", o.reset, "forget the remembered choices (the wipe codes stay)");
}

std::string FormatSettings(const SettingsStore& store) {
  std::string text = "settings folder: " + store.Folder() + "\n";
  if (auto choices = store.RememberedChoices()) {
    text += std::string("remembered choices (") + SettingsStore::kRecordsFile + "):\n" +
            Lines(OptionsOf(*choices), "  ", "\n  ") + "\n";
  } else {
    text += "remembered choices: none; an export starts from " + Lines(OptionsOf(kDefaultChoices), "", ", ") +
            "\n";
  }
  return text + "wipe codes (" + SettingsStore::kWipeCodesFile + "):\n" + FormatWipeCodes(store.WipeCodes());
}

int RunSettings(const SettingsOptions& options, std::ostream& out, std::ostream& err) {
  std::string folder = ResolveSettingsFolder(options.settingsFolder);
  if (folder.empty()) {
    return Fail(err, kBadInput, "no settings folder: give --settings DIR, or set GVEDL_SETTINGS or HOME",
                kPrefix);
  }
  // The reset works on the folder, ahead of the store, so choices that cannot be forgotten end the
  // command with kNotWritten.
  if (options.reset) {
    std::string failure = ForgetRememberedChoices(folder);
    if (!failure.empty()) return Fail(err, kNotWritten, failure, kPrefix);
  }
  SettingsStore store;
  // After --reset the records file is gone, or (a folder in its place) not read.
  Result<Done> set =
      store.SetFolder(folder, options.reset ? SettingsStore::Afresh::kRecords : SettingsStore::Afresh::kNone);
  if (!Succeeded(set)) return Fail(err, kBadInput, FailureOf(set).message, kPrefix);
  // A warning goes to `err` and leaves the exit status at kWritten, so `out` carries the settings
  // alone.
  if (!store.Warning().empty()) err << kPrefix << "warning: " << store.Warning() << "\n";
  out << FormatSettings(store);
  return kWritten;
}
