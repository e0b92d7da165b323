#include "app/cli/ImportCommand.h"

#include <CLI/CLI.hpp>
#include <variant>

#include "app/cli/CommandFailure.h"
#include "app/cli/ExitStatus.h"
#include "app/cli/OptionHelpers.h"
#include "app/cli/ReelOptions.h"
#include "app/cli/WarningReport.h"
#include "app/convert/ProjectJsonWriter.h"
#include "app/files/InterruptCleanup.h"
#include "app/files/WholeFileOutput.h"

void AddImportOptions(CLI::App& command, ImportOptions& o) {
  command.add_option("TIMELINE", o.input, "the timeline (.otio, .edl)")->required()->type_name("FILE");
  AddPath(command, "-o,--output", o.output, "FILE|-", "the project file to write, - for standard output")
      ->required();
  AddInputOptions(command, o.read);
  command.add_flag("--strict", o.strict, "warnings are errors: nothing is written");
}

int RunImport(const ImportOptions& options, std::ostream& out, std::ostream& err) {
  // From here on an interrupt removes the staged project before the command ends.
  InterruptCleanup cleanup;
  Result<InputFormat> format = FormatOf(options.input, options.read.from);
  if (!Succeeded(format)) return Fail(err, FailureOf(format));
  if (std::get<InputFormat>(format) == InputFormat::kProject) {
    return Fail(err, kBadInput, options.input + ": is a project already; import reads .otio and .edl files");
  }
  Warnings warnings;
  std::string note;
  Result<LaidOutTimeline> laid = LayOutInput(std::get<InputFormat>(format), options.input, options.read,
                                             kDefaultMaxProjectBytes, &warnings, &note);
  if (!Succeeded(laid)) return Fail(err, FailureOf(laid));
  if (!ReportWarnings(warnings, options.strict, err)) return kBadInput;
  const LaidOutTimeline& timeline = std::get<LaidOutTimeline>(laid);
  PrintReelChoices(timeline.reels, err);
  std::string text = ProjectJsonText(timeline.project);
  if (Result<size_t> written = WriteWholeFile(options.output, text, out); !Succeeded(written)) {
    return Fail(err, kNotWritten, FailureOf(written).message);
  }
  if (!note.empty()) err << "gvedl: " << note << "\n";
  // The project has no place for the timeline's start and frame-count mode.
  TimelineDefaults defaults = DefaultsOf(timeline);
  std::string hint;
  if (defaults.startFrame) hint = "--start " + StartText(defaults, defaults.dropFrame.value_or(false));
  if (timeline.dropFrame.value_or(false)) hint += std::string(hint.empty() ? "" : " ") + "--drop-frame";
  if (!hint.empty())
    err << "gvedl: to export as the timeline would, export the project with " << hint << "\n";
  if (options.output != "-") err << "gvedl: wrote " << options.output << "\n";
  return kWritten;
}
