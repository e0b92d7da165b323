#include "app/cli/ImportCommand.h"

#include <CLI/CLI.hpp>
#include <variant>

#include "app/cli/AudioChoice.h"
#include "app/cli/CommandFailure.h"
#include "app/cli/ExitStatus.h"
#include "app/cli/OptionHelpers.h"
#include "app/cli/ReelOptions.h"
#include "app/cli/WarningReport.h"
#include "app/files/InterruptCleanup.h"
#include "app/files/WholeFileOutput.h"
#include "app/project/ProjectFormat.h"

namespace {

/// The project as a user reads it: its fields in the order the project
/// format lists them, not alphabetically.
nlohmann::ordered_json InFormatOrder(const nlohmann::json& value) {
  if (value.is_array()) {
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const auto& element : value) array.push_back(InFormatOrder(element));
    return array;
  }
  if (!value.is_object()) return value;
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  for (const char* key : kProjectKeyOrder) {
    if (value.contains(key)) object[key] = InFormatOrder(value.at(key));
  }
  for (const auto& [key, field] : value.items()) {
    if (!object.contains(key)) object[key] = InFormatOrder(field);
  }
  return object;
}

}  // namespace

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
  std::string text = InFormatOrder(timeline.project).dump(2) + "\n";
  if (Result<size_t> written = WriteWholeFile(options.output, text, out); !Succeeded(written)) {
    return Fail(err, kNotWritten, FailureOf(written).message);
  }
  if (!note.empty()) err << "gvedl: " << note << "\n";
  // The project has no place for the timeline's start, frame-count mode and
  // audio choice.
  TimelineDefaults defaults = DefaultsOf(timeline);
  std::string hint;
  if (defaults.startFrame) hint = "--start " + StartText(defaults, defaults.dropFrame.value_or(false));
  if (timeline.dropFrame.value_or(false)) hint += std::string(hint.empty() ? "" : " ") + "--drop-frame";
  if (TimelineAudioChoice(defaults) == kAudioSeparately)
    hint += std::string(hint.empty() ? "" : " ") + "--audio separately";
  if (!hint.empty())
    err << "gvedl: to export as the timeline would, export the project with " << hint << "\n";
  if (options.output != "-") err << "gvedl: wrote " << options.output << "\n";
  return kWritten;
}
