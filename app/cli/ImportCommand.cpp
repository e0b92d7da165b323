/*
 * Lays a timeline out as a project and writes that project as JSON. RunImport first checks that
 * the output is apart from the inputs; ReadImportInput then settles the format and lays the
 * timeline out, while warnings and a note collect on the side. Warnings are reported before the
 * write, so a strict run stops with no project made. The messages after the write tell which
 * export options would restore what the JSON does not hold.
 */
#include "app/cli/ImportCommand.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <optional>
#include <variant>

#include "app/cli/AudioChoice.h"
#include "app/cli/CommandFailure.h"
#include "app/cli/DryRun.h"
#include "app/cli/ExitStatus.h"
#include "app/cli/OptionHelpers.h"
#include "app/cli/OutputNotInput.h"
#include "app/cli/ReelOptions.h"
#include "app/cli/StandardInput.h"
#include "app/cli/TimelineStart.h"
#include "app/cli/WarningReport.h"
#include "app/convert/ProjectJsonWriter.h"
#include "app/files/InterruptCleanup.h"
#include "app/files/WholeFileOutput.h"
#include "app/text/MessageText.h"

// The options are bound to the fields of `o` by reference, so `o` has to outlive the parsing of
// `command`.
void AddImportOptions(CLI::App& command, ImportOptions& o) {
  command.add_option("TIMELINE", o.input, "the timeline (.otio, .edl); - reads standard input")
      ->required()
      ->type_name("FILE");
  AddPath(command, "-o,--output", o.output, "FILE|-", "the project file to write, - for standard output")
      ->required();
  AddInputOptions(command, o.read);
  AddDryRun(command, o.dryRun);
  command.add_flag("--strict", o.strict, "warnings are errors: nothing is written");
}

namespace {

/// The timeline to import, from its file or from standard input ("-"),
/// laid out; a format told from standard input's bytes is said on `err`.
Result<LaidOutTimeline> ReadImportInput(const ImportOptions& options, Warnings* warnings, std::string* note,
                                        std::ostream& err) {
  std::string shownPath = options.input;
  InputFormat format = InputFormat::kProject;
  // Standard input can be read only once, so its bytes are kept here; whether this is set also
  // decides between LayOutText and LayOutInput below.
  std::optional<StandardInputText> given;
  if (options.input == kStandardInputName) {
    Result<StandardInputText> read = ReadStandardInput(std::cin, options.read.from, kDefaultMaxProjectBytes);
    if (!Succeeded(read)) return FailureOf(read);
    given = std::move(std::get<StandardInputText>(read));
    shownPath = kStandardInputLabel;
    format = given->format;
    if (!given->found.empty()) err << "gvedl: " << given->found << "\n";
  } else {
    Result<InputFormat> found = FormatOf(options.input, options.read.from);
    if (!Succeeded(found)) return FailureOf(found);
    format = std::get<InputFormat>(found);
  }
  // Tested after both branches, so a project is refused alike from a file or a pipe, and neither
  // layout call gets kProject.
  if (format == InputFormat::kProject) {
    return InputFailure(shownPath + ": is a project already; import reads .otio and .edl files");
  }
  if (given) return LayOutText(format, given->text, shownPath, options.read, warnings, note);
  return LayOutInput(format, options.input, options.read, kDefaultMaxProjectBytes, warnings, note);
}

}  // namespace

int RunImport(const ImportOptions& options, std::ostream& out, std::ostream& err) {
  // From here on an interrupt removes the staged project before the command ends.
  InterruptCleanup cleanup;
  std::vector<NamedFile> inputs = {{"TIMELINE", options.input}};
  if (options.read.reelMap) inputs.push_back({"--reel-map", *options.read.reelMap});
  if (Result<Done> apart = CheckOutputsApart(inputs, {{"-o", options.output}}); !Succeeded(apart)) {
    return Fail(err, FailureOf(apart));
  }
  Warnings warnings;
  std::string note;
  Result<LaidOutTimeline> laid = ReadImportInput(options, &warnings, &note, err);
  if (!Succeeded(laid)) return Fail(err, FailureOf(laid));
  // Refers into `laid`, which must stay alive and unmoved to the end of the run.
  const LaidOutTimeline& timeline = std::get<LaidOutTimeline>(laid);
  TimelineDefaults defaults = DefaultsOf(timeline);
  // Has to come before ReportWarnings, or a warning added here would not stop a strict run.
  AddPreRollWarning({}, defaults, &warnings);
  if (!ReportWarnings(warnings, options.strict, err)) return kBadInput;
  PrintReelChoices(timeline.reels, err);
  std::string text = ProjectJsonText(timeline.project);
  if (Result<size_t> written = WriteOutput(options.output, text, out, options.dryRun); !Succeeded(written)) {
    return Fail(err, kNotWritten, FailureOf(written).message);
  }
  if (!note.empty()) err << "gvedl: " << note << "\n";
  // The project has no place for the timeline's start, frame-count mode and
  // audio choice.
  std::string hint;
  // A timeline that does not say how it counts is taken as non-drop; an empty text means it gives
  // no start.
  std::string start = defaults.startFrame ? StartText(defaults, defaults.dropFrame.value_or(false)) : "";
  if (!start.empty() && !IsDefaultStart(start)) hint = "--start " + start;
  // A space goes in only after an earlier part: with a default start, drop frame and separate
  // audio give "--drop-frame --audio separately".
  if (timeline.dropFrame.value_or(false)) hint += std::string(hint.empty() ? "" : " ") + "--drop-frame";
  if (TimelineAudioChoice(defaults) == kAudioSeparately)
    hint += std::string(hint.empty() ? "" : " ") + "--audio separately";
  if (!hint.empty())
    err << "gvedl: to export as the timeline would, export the project with " << hint << "\n";
  if (options.output != "-")
    err << "gvedl: " << WroteWord(options.dryRun) << EscapeForMessage(options.output) << "\n";
  return kWritten;
}
