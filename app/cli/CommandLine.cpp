#include "app/cli/CommandLine.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <span>

#include "app/cli/ExportCommand.h"
#include "app/text/TimeCodes.h"

namespace {

// The words of an option that picks an item of one of the dialog's combo
// boxes, in the combo's order: the n-th word picks item n, counted from 1.
constexpr const char* kAudioChoices[] = {"follows", "separately", "at-end"};
constexpr const char* kLevelNoteChoices[] = {"none", "audio", "keys", "all"};

std::string Words(std::span<const char* const> choices, const char* separator) {
  std::string words;
  for (const char* choice : choices) words += (words.empty() ? "" : separator) + std::string(choice);
  return words;
}

/// An option whose answer is one of `choices`; `target` gets its item number.
void AddChoice(CLI::App& command, const std::string& name, std::span<const char* const> choices,
               std::optional<int>* target, const std::string& help) {
  auto store = [name, choices, target](const std::string& word) {
    auto found = std::find(choices.begin(), choices.end(), word);
    if (found == choices.end()) {
      throw CLI::ValidationError(name, "\"" + word + "\" is not one of " + Words(choices, ", "));
    }
    *target = static_cast<int>(found - choices.begin()) + 1;
  };
  command.add_option_function<std::string>(name, store, help)->type_name(Words(choices, "|"));
}

/// A pair of flags that set `target` to true and to false; at most one of them may be given.
void AddSwitch(CLI::App& command, const std::string& on, const std::string& off, std::optional<bool>* target,
               const std::string& onHelp, const std::string& offHelp) {
  auto set = [=](bool value) {
    if (target->has_value()) throw CLI::ValidationError(on + " and " + off, "give one or the other");
    *target = value;
  };
  command.add_flag_function(
      on, [set](int64_t count) { set(count > 0); }, onHelp);
  command.add_flag_function(
      off, [set](int64_t count) { set(count <= 0); }, offHelp);
}

/// An option naming a file or folder, which may not be empty; `target` is
/// a std::optional, or a vector when the option may be repeated.
template <typename Target>
void AddPath(CLI::App& command, const std::string& name, Target& target, const char* typeName,
             const std::string& help) {
  static const CLI::Validator kNotEmpty(
      [](std::string& path) { return path.empty() ? std::string("the name is empty") : std::string(); }, "",
      "");
  command.add_option(name, target, help)->check(kNotEmpty)->allow_extra_args(false)->type_name(typeName);
}

void AddExportOptions(CLI::App& command, ExportOptions& o) {
  command.add_option("PROJECT", o.project, "the project (.json) or a timeline (.otio, .edl)")
      ->required()
      ->type_name("FILE");
  AddPath(command, "-o,--output", o.output, "FILE", "the EDL (default: NAME.EDL, upper-cased, here)");
  AddPath(command, "--b-reel-output", o.bReelOutput, "FILE",
          "the separate B-reel EDL (default: NAME.EDL.BREEL)");
  command.add_option("--title", o.title, "default: the project's name")->type_name("TEXT");
  static const CLI::Validator kTimecode(
      [](std::string& text) {
        return ParseTimecode(text) ? std::string()
                                   : "\"" + text + "\" is not a time code such as 01:00:00:00";
      },
      "", "");
  command.add_option("--start", o.start, "default 01:00:00:00")->check(kTimecode)->type_name("TIMECODE");
  AddSwitch(command, "--drop-frame", "--no-drop-frame", &o.dropFrame, "count 30 fps time codes drop-frame",
            "count them non-drop");
  AddChoice(command, "--audio", kAudioChoices, &o.audioProcessing, "audio processing");
  AddChoice(command, "--level-notes", kLevelNoteChoices, &o.levelNotes, "level notes");
  AddSwitch(command, "--b-roll", "--no-b-roll", &o.bRoll, "create the B-reel list", "no B-reel list");
  AddSwitch(command, "--b-roll-file", "--b-roll-inline", &o.bRollInSeparateFile,
            "the B-reel list in a file of its own", "the B-reel list in the EDL");
  AddPath(command, "--effects", o.effectFolders, "DIR",
          "a folder of effect module descriptions (repeatable)");
  AddPath(command, "--settings", o.settingsFolder, "DIR", "remembered choices and wipe codes");
  command.add_flag("--interactive", o.interactive, "the EDL Output dialog in the terminal");
  command.add_flag("--strict", o.strict, "warnings are errors: nothing is written");
  command.add_flag("-q,--quiet", o.quiet, "no summary of the EDL written");
  AddPath(command, "--picture", o.picture, "FILE.svg", "also draw the EDL written as an SVG image");
}

void AddCheckOptions(CLI::App& command, CheckOptions& o) {
  command.add_option("LIST", o.list, "the GVG list")->required()->type_name("FILE.EDL");
  command.add_option("--frame-rate", o.frameRate, "frames per second of its times (default 30)")
      ->check(CLI::IsMember({24, 25, 30}).description(""))
      ->type_name("24|25|30");
  command.add_flag("--json", o.json, "the events read and the problems, as JSON");
}

void AddPictureOptions(CLI::App& command, PictureOptions& o) {
  command.add_option("LIST", o.list, "the GVG list")->required()->type_name("FILE.EDL");
  command.add_option("-o,--output", o.output, "the picture; - for standard output")
      ->required()
      ->type_name("FILE.svg");
  command.add_option("--frame-rate", o.frameRate, "frames per second of its times (default 30)")
      ->check(CLI::IsMember({24, 25, 30}))
      ->type_name("24|25|30");
}

void AddInputOptions(CLI::App& command, InputOptions& o) {
  command.add_option("--from", o.from, "what the input is (default: by its extension)")
      ->check(CLI::IsMember({"json", "otio", "cmx3600"}))
      ->type_name("json|otio|cmx3600");
  command.add_option("--frame-rate", o.frameRate, "the frame rate of an imported timeline")
      ->check(CLI::IsMember({24, 25, 30}))
      ->type_name("24|25|30");
  command.add_option("--timeline", o.timeline, "the timeline of an OTIO collection to read")
      ->type_name("NAME");
}

void AddImportOptions(CLI::App& command, ImportOptions& o) {
  command.add_option("INPUT", o.input, "the timeline (.otio, .edl)")->required()->type_name("FILE");
  AddPath(command, "-o,--output", o.output, "FILE", "the project file to write (- for standard output)");
  command.get_option("--output")->required();
  AddInputOptions(command, o.read);
  command.add_flag("--strict", o.strict, "warnings are errors: nothing is written");
}

void AddWipeCodesOptions(CLI::App& command, WipeCodesOptions& o) {
  command.add_option("INDEX=CODE", o.assignments, "codes to set: 0 dissolve, 1 cut, 2 to 19 wipes 0 to 17");
  AddPath(command, "--settings", o.settingsFolder, "DIR", "remembered choices and wipe codes");
  command.add_flag("--reset", o.reset, "restore the default codes (before setting any given)");
  command.add_flag("--interactive", o.interactive, "edit the codes in a form in the terminal");
}

std::string OneLine(std::string text) {
  std::replace(text.begin(), text.end(), '\n', ' ');
  return text;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine line;
  CLI::App app("Turns a project's timeline into an edit decision list.", "gvedl");
  app.set_version_flag("--version", std::string("gvedl ") + kGvedlVersion);
  app.require_subcommand(0, 1);
  CLI::App* exportCommand = app.add_subcommand("export", "write the EDL of a project");
  AddExportOptions(*exportCommand, line.exportOptions);
  AddInputOptions(*exportCommand, line.inputOptions);
  CLI::App* importCommand = app.add_subcommand("import", "write the project laid out from a timeline");
  AddImportOptions(*importCommand, line.importOptions);
  CLI::App* wipeCodes = app.add_subcommand("wipe-codes", "show or change the wipe codes");
  AddWipeCodesOptions(*wipeCodes, line.wipeCodesOptions);
  CLI::App* check =
      app.add_subcommand("check", "check a GVG list for what an edit controller would trip over");
  AddCheckOptions(*check, line.checkOptions);
  CLI::App* picture = app.add_subcommand("picture", "draw a GVG list as an SVG image");
  AddPictureOptions(*picture, line.pictureOptions);
  try {
    app.parse(std::vector<std::string>(arguments.rbegin(), arguments.rend()));
  } catch (const CLI::CallForHelp&) {
    line.message = app.help();
    return line;
  } catch (const CLI::CallForVersion& e) {
    line.message = std::string(e.what()) + "\n";
    return line;
  } catch (const CLI::ParseError& e) {
    line.status = 2;
    line.message = "gvedl: " + OneLine(e.what());
    return line;
  }
  if (exportCommand->parsed()) {
    line.command = CommandLine::Command::kExport;
  } else if (importCommand->parsed()) {
    line.command = CommandLine::Command::kImport;
  } else if (wipeCodes->parsed()) {
    line.command = CommandLine::Command::kWipeCodes;
  } else if (check->parsed()) {
    line.command = CommandLine::Command::kCheck;
  } else if (picture->parsed()) {
    line.command = CommandLine::Command::kPicture;
  } else {
    line.status = 2;
    line.message = "gvedl: give a command: import, check, picture, export or wipe-codes (see gvedl --help)";
  }
  return line;
}

int RunCommandLine(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  CommandLine line = ParseCommandLine(arguments);
  switch (line.command) {
    case CommandLine::Command::kExport:
      return RunExport(line.exportOptions, line.inputOptions);
    case CommandLine::Command::kImport:
      return RunImport(line.importOptions, out, err);
    case CommandLine::Command::kWipeCodes:
      return RunWipeCodes(line.wipeCodesOptions, out, err);
    case CommandLine::Command::kCheck:
      return RunCheck(line.checkOptions, out, err);
    case CommandLine::Command::kPicture:
      return RunPicture(line.pictureOptions, out, err);
    case CommandLine::Command::kNone:
      break;
  }
  (line.status == 0 ? out : err) << line.message << (line.status == 0 ? "" : "\n");
  return line.status;
}
