#include "app/cli/ImportCommand.h"

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <variant>

#include "app/cli/ExitStatus.h"
#include "app/cli/InputText.h"
#include "app/cli/OptionHelpers.h"
#include "app/cli/ReelOptions.h"
#include "app/cli/WarningReport.h"
#include "app/cli/WholeFileOutput.h"
#include "app/host/InterruptCleanup.h"
#include "app/import/Cmx3600Reader.h"
#include "app/import/OtioReader.h"
#include "app/import/TimelineLayout.h"
#include "app/settings/SettingsStore.h"
#include "app/text/TimeCodes.h"

namespace fs = std::filesystem;

namespace {

enum class InputFormat { kProject, kOtio, kCmx3600 };

std::variant<InputFormat, std::string> FormatOf(const std::string& path,
                                                const std::optional<std::string>& from) {
  std::string word = from.value_or("");
  if (!from) {
    std::string extension = fs::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == ".json") word = "json";
    if (extension == ".otio") word = "otio";
    if (extension == ".edl") word = "cmx3600";
    if (word.empty()) {
      return path + ": the extension does not tell what the file holds (.json, .otio, .edl); give --from";
    }
  }
  if (word == "json") return InputFormat::kProject;
  if (word == "otio") return InputFormat::kOtio;
  if (word == "cmx3600") return InputFormat::kCmx3600;
  return "--from: \"" + word + "\" is not one of json, otio, cmx3600";
}

/// The editorial timeline of a file of another tool.
std::variant<EditorialTimeline, std::string> ReadTimeline(InputFormat format, const std::string& text,
                                                          const std::string& path, const InputOptions& input,
                                                          Warnings* warnings) {
  switch (format) {
    case InputFormat::kOtio:
      return ReadOtio(text, path, {input.timeline}, warnings);
    case InputFormat::kCmx3600:
      // A CMX list does not say its rate: the user does, else 30.
      return ReadCmx3600(text, path, input.frameRate.value_or(30), warnings);
    case InputFormat::kProject:
      break;
  }
  return path + ": is a project, not a timeline";
}

/// The input laid out as our project, checked by the project loader.
std::variant<LaidOutTimeline, std::string> Import(InputFormat format, const std::string& path,
                                                  const InputOptions& input, uint64_t maxBytes,
                                                  Warnings* warnings) {
  std::string why;
  std::optional<std::string> text = ReadInputText(path, maxBytes, "timeline file", "--max-project-size", why);
  if (!text) return path + ": " + why;
  auto timeline = ReadTimeline(format, *text, path, input, warnings);
  if (auto* message = std::get_if<std::string>(&timeline)) return *message;
  Result<LayoutOptions> layout = LayoutOptionsOf(input);
  if (!Succeeded(layout)) return FailureOf(layout).message;
  auto laid =
      LayOutTimeline(std::get<EditorialTimeline>(timeline), std::get<LayoutOptions>(layout), warnings);
  if (auto* message = std::get_if<std::string>(&laid)) return path + ": " + *message;
  return laid;
}

/// True when the settings folder holds remembered dialog choices, whose
/// frame-count mode then stands unless the user gives one.
bool HasRememberedChoices(const std::optional<std::string>& settingsFolder) {
  std::string folder = ResolveSettingsFolder(settingsFolder);
  std::error_code error;
  return !folder.empty() && fs::exists(fs::path(folder) / SettingsStore::kRecordsFile, error);
}

/// The timeline's start as --start takes it: "01:00:00;00" for drop-frame labels.
std::string StartText(const LaidOutTimeline& laid, bool dropFrame) {
  dropFrame = dropFrame && laid.frameRate == 30;
  std::string text = FormatFrames(*laid.startFrame, laid.frameRate, dropFrame);
  if (dropFrame) text[8] = ';';
  return text;
}

/// The project as a user reads it: its fields in the order the project
/// format lists them, not alphabetically.
nlohmann::ordered_json InFormatOrder(const nlohmann::json& value) {
  static const char* const kOrder[] = {
      "name", "frameRate", "timelineEnd", "files",    "clips",  "tracks",    "id",
      "type", "channels",  "reel",        "timecode", "frames", "dropFrame", "module",
      "clip", "file",      "in",          "speed",    "start",  "end",       "effect",
      "code", "toVideoA",  "keyType",     "curve",    "max",    "points",    "items"};
  if (value.is_array()) {
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const auto& element : value) array.push_back(InFormatOrder(element));
    return array;
  }
  if (!value.is_object()) return value;
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  for (const char* key : kOrder) {
    if (value.contains(key)) object[key] = InFormatOrder(value.at(key));
  }
  for (const auto& [key, field] : value.items()) {
    if (!object.contains(key)) object[key] = InFormatOrder(field);
  }
  return object;
}

}  // namespace

void AddInputOptions(CLI::App& command, InputOptions& o) {
  command.add_option("--from", o.from, "what the input is (default: by its extension)")
      ->check(CLI::IsMember({"json", "otio", "cmx3600"}))
      ->type_name("json|otio|cmx3600");
  command.add_option("--frame-rate", o.frameRate, "the frame rate of an imported timeline")
      ->check(CLI::IsMember({24, 25, 30}))
      ->type_name("24|25|30");
  command.add_option("--timeline", o.timeline, "the timeline of an OTIO collection to read")
      ->type_name("NAME");
  AddReelOptions(command, o);
}

void AddImportOptions(CLI::App& command, ImportOptions& o) {
  command.add_option("TIMELINE", o.input, "the timeline (.otio, .edl)")->required()->type_name("FILE");
  AddPath(command, "-o,--output", o.output, "FILE|-", "the project file to write, - for standard output")
      ->required();
  AddInputOptions(command, o.read);
  command.add_flag("--strict", o.strict, "warnings are errors: nothing is written");
}

ProjectLoad LoadExportInput(const InputOptions& input, ExportOptions* options, Warnings* warnings,
                            std::optional<ImportedReels>* reels) {
  const std::string& path = options->project;
  auto format = FormatOf(path, input.from);
  if (auto* message = std::get_if<std::string>(&format)) return *message;
  if (std::get<InputFormat>(format) == InputFormat::kProject) {
    if (std::string problem = ProjectReelOptionsProblem(input); !problem.empty()) return problem;
    return LoadProjectFile(path, options->maxProjectSize.value_or(kDefaultMaxProjectBytes));
  }
  auto laid = Import(std::get<InputFormat>(format), path, input,
                     options->maxProjectSize.value_or(kDefaultMaxProjectBytes), warnings);
  if (auto* message = std::get_if<std::string>(&laid)) return *message;
  const LaidOutTimeline& timeline = std::get<LaidOutTimeline>(laid);
  if (reels) *reels = timeline.reels;
  ProjectLoad load = LoadProjectText(timeline.project.dump(), path);
  if (auto* project = std::get_if<LoadedProject>(&load)) {
    project->name = fs::path(path).stem().string();  // default output names come from the input's name
    if (!options->title && !timeline.title.empty()) options->title = timeline.title;
    if (!options->dropFrame && timeline.dropFrame && !HasRememberedChoices(options->settingsFolder)) {
      options->dropFrame = timeline.dropFrame;
    }
    if (!options->start && timeline.startFrame) {
      options->start = StartText(timeline, options->dropFrame.value_or(timeline.dropFrame.value_or(false)));
    }
  }
  return load;
}

int RunImport(const ImportOptions& options, std::ostream& out, std::ostream& err) {
  // From here on an interrupt removes the staged project before the command ends.
  InterruptCleanup cleanup;
  auto format = FormatOf(options.input, options.read.from);
  if (auto* message = std::get_if<std::string>(&format)) {
    err << "gvedl: " << *message << "\n";
    return kBadInput;
  }
  if (std::get<InputFormat>(format) == InputFormat::kProject) {
    err << "gvedl: " << options.input << ": is a project already; import reads .otio and .edl files\n";
    return kBadInput;
  }
  Warnings warnings;
  auto laid =
      Import(std::get<InputFormat>(format), options.input, options.read, kDefaultMaxProjectBytes, &warnings);
  if (auto* message = std::get_if<std::string>(&laid)) {
    err << "gvedl: " << *message << "\n";
    return kBadInput;
  }
  if (!ReportWarnings(warnings, options.strict, err)) return kBadInput;
  const LaidOutTimeline& timeline = std::get<LaidOutTimeline>(laid);
  PrintReelChoices(timeline.reels, err);
  std::string text = InFormatOrder(timeline.project).dump(2) + "\n";
  if (std::optional<std::string> failed = WriteWholeFile(options.output, text, out)) {
    err << "gvedl: " << *failed << "\n";
    return kNotWritten;
  }
  // The project has no place for the timeline's start and frame-count mode.
  std::string hint;
  if (timeline.startFrame) hint = "--start " + StartText(timeline, timeline.dropFrame.value_or(false));
  if (timeline.dropFrame.value_or(false)) hint += std::string(hint.empty() ? "" : " ") + "--drop-frame";
  if (!hint.empty())
    err << "gvedl: to export as the timeline would, export the project with " << hint << "\n";
  if (options.output != "-") err << "gvedl: wrote " << options.output << "\n";
  return kWritten;
}
