// The commands of gvedl: the one place where a command is added.
#include "app/cli/CheckCommand.h"
#include "app/cli/CommandLine.h"
#include "app/cli/ConvertCommand.h"
#include "app/cli/ExportCommand.h"
#include "app/cli/ImportCommand.h"
#include "app/cli/InfoCommand.h"
#include "app/cli/PictureCommand.h"

namespace {

using Command = CommandLine::Command;

// Each row holds a command's name, summary, usage text and Command value, then two callbacks. The
// first registers the options with the parser and ties them to one member of CommandLine; the
// second runs the command from that same member once parsing has filled it. Both callbacks of a
// row must therefore name the same member, or the command would run on options the parser never
// set. The lambdas capture nothing: all they work on comes through their parameters.
constexpr Subcommand kSubcommands[] = {
    {"export", "write the EDL of a project or timeline", "PROJECT [options]", Command::kExport,
     [](CLI::App& app, CommandLine& line) {
       // Export fills two option groups, and RunExport below needs both.
       AddExportOptions(app, line.exportOptions);
       AddInputOptions(app, line.inputOptions);
     },
     [](const CommandLine& line, std::ostream&, std::ostream&) {
       // The two streams stay unnamed because RunExport is not given them; the other rows pass
       // theirs on.
       return RunExport(line.exportOptions, line.inputOptions);
     }},
    {"import", "write the project that a timeline of another tool becomes", "TIMELINE -o PROJECT.json",
     Command::kImport, [](CLI::App& app, CommandLine& line) { AddImportOptions(app, line.importOptions); },
     [](const CommandLine& line, std::ostream& out, std::ostream& err) {
       return RunImport(line.importOptions, out, err);
     }},
    {"check", "check a GVG list for what an edit controller would trip over",
     "LIST [--frame-rate N] [--json]", Command::kCheck,
     [](CLI::App& app, CommandLine& line) { AddCheckOptions(app, line.checkOptions); },
     [](const CommandLine& line, std::ostream& out, std::ostream& err) {
       return RunCheck(line.checkOptions, out, err);
     }},
    {"info", "show what an input holds and what an export would make of it", "INPUT [options] [--json]",
     Command::kInfo, [](CLI::App& app, CommandLine& line) { AddInfoOptions(app, line.infoOptions); },
     [](const CommandLine& line, std::ostream& out, std::ostream& err) {
       return RunInfo(line.infoOptions, out, err);
     }},
    {"picture", "draw a GVG list as an SVG image",
     "LIST -o FILE.svg [--frame-rate N] [--range IN-OUT] [--row DURATION] [--html FILE]", Command::kPicture,
     [](CLI::App& app, CommandLine& line) { AddPictureOptions(app, line.pictureOptions); },
     [](const CommandLine& line, std::ostream& out, std::ostream& err) {
       return RunPicture(line.pictureOptions, out, err);
     }},
    {"settings", "show or forget the remembered choices", "[--settings DIR] [--reset]", Command::kSettings,
     [](CLI::App& app, CommandLine& line) { AddSettingsOptions(app, line.settingsOptions); },
     [](const CommandLine& line, std::ostream& out, std::ostream& err) {
       // Showing and forgetting share one row, so the choice between them is left to RunSettings,
       // which finds it in the options.
       return RunSettings(line.settingsOptions, out, err);
     }},
    {"wipe-codes", "show or change the wipe codes",
     "[--settings DIR] [NAME=CODE ...] [--reset] [--interactive]", Command::kWipeCodes,
     [](CLI::App& app, CommandLine& line) { AddWipeCodesOptions(app, line.wipeCodesOptions); },
     [](const CommandLine& line, std::ostream& out, std::ostream& err) {
       // As with settings, --reset and --interactive are options of one command and not rows of
       // their own.
       return RunWipeCodes(line.wipeCodesOptions, out, err);
     }},
    {"convert", "write a GVG list or timeline out for another tool",
     "INPUT -o OUTPUT [--to otio|cmx3600|json]", Command::kConvert,
     [](CLI::App& app, CommandLine& line) { AddConvertOptions(app, line.convertOptions); },
     [](const CommandLine& line, std::ostream& out, std::ostream& err) {
       return RunConvert(line.convertOptions, out, err);
     }},
    {"verify", "read a GVG list against the timeline it should play", "LIST INPUT [--b-reel LIST] [options]",
     Command::kVerify, [](CLI::App& app, CommandLine& line) { AddVerifyOptions(app, line.verifyOptions); },
     [](const CommandLine& line, std::ostream& out, std::ostream& err) {
       return RunVerify(line.verifyOptions, out, err);
     }},
};

}  // namespace

// The span's length is taken from the array, so a new row is seen by callers with no count to
// update. The array lives as long as the program, so the span may be kept.
std::span<const Subcommand> Subcommands() { return kSubcommands; }
