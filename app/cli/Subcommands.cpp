// The commands of gvedl: the one place where a command is added.
#include "app/cli/CommandLine.h"
#include "app/cli/ExportCommand.h"

namespace {

using Command = CommandLine::Command;

constexpr Subcommand kSubcommands[] = {
    {"export", "write the EDL of a project", "PROJECT [options]", Command::kExport,
     [](CLI::App& app, CommandLine& line) { AddExportOptions(app, line.exportOptions); },
     [](const CommandLine& line, std::ostream&, std::ostream&) { return RunExport(line.exportOptions); }},
    {"settings", "show or forget the remembered choices", "[--settings DIR] [--reset]", Command::kSettings,
     [](CLI::App& app, CommandLine& line) { AddSettingsOptions(app, line.settingsOptions); },
     [](const CommandLine& line, std::ostream& out, std::ostream& err) {
       return RunSettings(line.settingsOptions, out, err);
     }},
    {"wipe-codes", "show or change the wipe codes", "[--settings DIR] [INDEX=CODE ...] [--reset]",
     Command::kWipeCodes,
     [](CLI::App& app, CommandLine& line) { AddWipeCodesOptions(app, line.wipeCodesOptions); },
     [](const CommandLine& line, std::ostream& out, std::ostream& err) {
       return RunWipeCodes(line.wipeCodesOptions, out, err);
     }},
};

}  // namespace

std::span<const Subcommand> Subcommands() { return kSubcommands; }
