/*
 * Turns a path, standard input or text already at hand into one loaded project, together with what
 * its source suggests for the export. A project goes to the loader once options meant for imported
 * timelines have been refused. Any other format passes through its reader, then the layout, then
 * the loader, so a timeline ends up as the same kind of project. Each step hands back a Result,
 * and the first failure ends the run through the steps. Warnings gather in the caller's list on
 * the way, and the outline of the loaded project is read only when first asked for.
 */
#include "app/cli/ExportInput.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sstream>
#include <utility>

#include "app/cli/ReelOptions.h"
#include "app/cli/StandardInput.h"
#include "app/files/InputFile.h"
#include "app/import/AudioAgreement.h"
#include "app/import/Cmx3600FrameRate.h"
#include "app/import/Cmx3600Reader.h"
#include "app/import/Fcp7XmlReader.h"
#include "app/import/FcpXmlReader.h"
#include "app/import/LaidOutText.h"
#include "app/import/OtioReader.h"
#include "app/import/XmlDocument.h"
#include "app/project/ProjectFormat.h"
#include "app/project/ProjectWarnings.h"
#include "app/text/TimeCodes.h"

namespace fs = std::filesystem;

namespace {

/// A CMX list at the rate the user gives, else at the one it shows; `*note`
/// says how that was found.
Result<EditorialTimeline> ReadCmxTimeline(const std::string& text, const std::string& path,
                                          const InputOptions& input, Warnings* warnings, std::string* note) {
  // The rate has to be settled before the list is read, because ReadCmx3600 takes it as an
  // argument. The note is stored in between, so it is filled even when the reading or the title
  // check then fails.
  Result<CmxFrameRate> rate = FindCmxFrameRate(text, path, input.frameRate, warnings);
  if (!Succeeded(rate)) return FailureOf(rate);
  const CmxFrameRate& found = std::get<CmxFrameRate>(rate);
  *note = found.note;
  Result<EditorialTimeline> read = ReadCmx3600(text, path, found.rate, warnings, found.writtenRate);
  // A list is one timeline, named by its title: --timeline may only name that.
  if (Succeeded(read) && input.timeline && std::get<EditorialTimeline>(read).name != *input.timeline) {
    // The comparison is exact, case and spaces included, and the list's own title is the one name
    // offered in the message.
    return InputFailure(
        path + ": " + NoTimelineNamed(*input.timeline, "timeline", {std::get<EditorialTimeline>(read).name}));
  }
  return read;
}

/// The editorial timeline of a file of another tool; `*note` says how its
/// rate was found, where it was.
Result<EditorialTimeline> ReadTimeline(InputFormat format, const std::string& text, const std::string& path,
                                       const InputOptions& input, Warnings* warnings, std::string* note) {
  // Every timeline format returns from its case; kProject leaves the switch and becomes the
  // failure below it. Only the CMX branch is handed `note`, so for the other formats the caller's
  // string keeps what it held. `input.frameRate` goes to the OTIO and CMX readers, while the two
  // XML readers get just the timeline's name.
  switch (format) {
    case InputFormat::kOtio:
      return ReadOtio(text, path, {input.timeline, input.frameRate}, warnings);
    case InputFormat::kCmx3600:
      return ReadCmxTimeline(text, path, input, warnings, note);
    case InputFormat::kFcp7Xml:
      return ReadFcp7Xml(text, path, {input.timeline}, warnings);
    case InputFormat::kFcpXml:
      return ReadFcpXml(text, path, {input.timeline}, warnings);
    case InputFormat::kProject:
      break;
  }
  return InputFailure(path + ": is a project, not a timeline");
}

/// The tracks of "1,2,5,6" (at most four numbers, 0 for an empty channel,
/// no track twice) into `*tracks`; why not, or empty.
std::string ParseAudioTracks(const std::string& text, std::vector<int>* tracks) {
  // The numbers collect here first, so `*tracks` is untouched whenever a reason is returned.
  std::vector<int> parsed;
  std::stringstream list(text);
  for (std::string number; std::getline(list, number, ',');) {
    // Four digits at most keep std::stoi within range: 9999 is the largest number that reaches it.
    // The unsigned char parameter matters because std::isdigit is undefined for negative values.
    // An empty field, as in "1,,2", fails here too.
    bool digits = !number.empty() && number.size() <= 4 &&
                  std::all_of(number.begin(), number.end(), [](unsigned char c) { return std::isdigit(c); });
    if (!digits) return "\"" + number + "\" is not a track number";
    int track = std::stoi(number);
    // Zero may repeat because it stands for an empty channel: "1,0,0,2" is accepted, "1,2,1" is
    // refused.
    if (track != 0 && std::find(parsed.begin(), parsed.end(), track) != parsed.end())
      return "track " + number + " is named twice";
    parsed.push_back(track);
  }
  // std::getline gives no last empty field, so "1,2," parses as 1 and 2 and only its final
  // character shows the stray comma. An empty text leaves `parsed` empty, and that test comes
  // first so that back() is never called on an empty string.
  if (parsed.empty() || parsed.size() > 4 || text.back() == ',')
    return "give one to four track numbers, separated by commas";
  *tracks = parsed;
  return "";
}

}  // namespace

// The callbacks keep a reference to `o` and run when the command line is parsed, so `o` must
// outlive the parse.
void AddInputOptions(CLI::App& command, InputOptions& o) {
  command.add_option("--from", o.from, "what the input is (default: by its extension)")
      ->check(CLI::IsMember({"json", "otio", "cmx3600", "fcp7xml", "fcpxml"}))
      ->type_name("json|otio|cmx3600|fcp7xml|fcpxml");
  command
      .add_option_function<std::string>(
          "--frame-rate",
          [&o](const std::string& rate) {
            if (rate == "auto") {
              o.frameRate.reset();
            } else {
              // The check below has let through only auto, 24, 25 and 30 by the time this runs, so
              // std::stoi cannot throw.
              o.frameRate = std::stoi(rate);
            }
          },
          "the frame rate of an imported timeline (default auto: the timeline's own)")
      ->check(CLI::IsMember({"auto", "24", "25", "30"}))
      ->type_name("auto|24|25|30");
  command
      .add_option("--timeline", o.timeline,
                  "the timeline to read where the file holds several (OTIO, XML; a CMX list's is its title)")
      ->type_name("NAME");
  command
      .add_option_function<std::string>(
          "--handles", [&o](const std::string& handles) { o.keepHandles = handles == "keep"; },
          "a transition that needs source before its media: shorten it to the media (default) or keep it")
      ->check(CLI::IsMember({"shorten", "keep"}))
      ->type_name("shorten|keep");
  command.add_flag(
      "--record-black", o.recordBlack,
      "a timeline of sound alone: write it over black video (which replaces the picture on tape)");
  // CLI11 reads an empty string from a validator as acceptance and any other text as the error to
  // show. The tracks parsed here are dropped; the option's callback parses the same text again to
  // store them.
  static const CLI::Validator kTrackList(
      [](std::string& text) {
        std::vector<int> tracks;
        std::string why = ParseAudioTracks(text, &tracks);
        return why.empty() ? why : "\"" + text + "\": " + why;
      },
      "", "");
  // The result of ParseAudioTracks can be ignored here because the validator has already accepted
  // the same text.
  command
      .add_option_function<std::string>(
          "--audio-tracks", [&o](const std::string& text) { ParseAudioTracks(text, &o.audioTracks); },
          "the timeline's audio tracks of channels 1 to 4, 0 for none (default: the first four with clips)")
      ->check(kTrackList)
      ->type_name("N,N,...");
  AddReelOptions(command, o);
}

namespace {

/// Each format gvedl reads, once: the word --from takes and what it is.
struct FormatName {
  InputFormat format;
  const char* word;
  const char* description;
};
// The project stays first, since NameOf falls back to the first entry. A new word must also go
// into the --from check in AddInputOptions and the closing message of FormatOf.
constexpr FormatName kFormatNames[] = {
    {InputFormat::kProject, "json", "a project"},
    {InputFormat::kOtio, "otio", "an OTIO timeline"},
    {InputFormat::kCmx3600, "cmx3600", "a CMX 3600 list"},
    {InputFormat::kFcp7Xml, "fcp7xml", "an FCP 7 XML timeline"},
    {InputFormat::kFcpXml, "fcpxml", "an FCPXML timeline"},
};

const FormatName& NameOf(InputFormat format) {
  for (const FormatName& name : kFormatNames) {
    if (name.format == format) return name;
  }
  return kFormatNames[0];
}

}  // namespace

const char* FormatWord(InputFormat format) { return NameOf(format).word; }

const char* FormatDescription(InputFormat format) { return NameOf(format).description; }

// A given --from settles the format without a look at the extension: "cut.xml" with --from otio is
// read as OTIO.
Result<InputFormat> FormatOf(const std::string& path, const std::optional<std::string>& from) {
  std::string word = from.value_or("");
  if (!from) {
    // Only the last extension counts, in any case: "cut.v2.EDL" gives ".EDL", then ".edl", then
    // the word cmx3600.
    std::string extension = fs::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == ".json") word = "json";
    if (extension == ".otio") word = "otio";
    if (extension == ".edl") word = "cmx3600";
    // Every .xml is taken for FCP 7 XML; an FCPXML document saved under that extension needs
    // --from fcpxml.
    if (extension == ".xml") word = "fcp7xml";
    if (extension == ".fcpxml" || extension == ".fcpxmld") word = "fcpxml";
    if (word.empty()) {
      return InputFailure(path +
                          ": the extension does not tell what the file holds (.json, .otio, .edl, .xml, "
                          ".fcpxml, .fcpxmld); give --from");
    }
  }
  for (const FormatName& name : kFormatNames) {
    if (word == name.word) return name.format;
  }
  // Reached only with --from, because each word chosen by extension is in the table. The command
  // line already limits the words, so this serves options filled in another way.
  return InputFailure("--from: \"" + word + "\" is not one of json, otio, cmx3600, fcp7xml, fcpxml");
}

Result<EditorialTimeline> ReadInputTimeline(InputFormat format, const std::string& path,
                                            const InputOptions& input, uint64_t maxBytes, Warnings* warnings,
                                            std::string* note) {
  // An FCPXML bundle is a folder: its document is the Info.fcpxml inside.
  std::error_code error;
  // A folder is recognised on disk, not by its extension: a directory "cut.fcpxmld" becomes
  // "cut.fcpxmld/Info.fcpxml". With the error code is_directory does not throw, and a path that
  // does not exist stays as it is, for ReadInputText to report.
  std::string file = format == InputFormat::kFcpXml && fs::is_directory(path, error)
                         ? (fs::path(path) / "Info.fcpxml").string()
                         : path;
  Result<std::string> text = ReadInputText(file, maxBytes, InputKind{"timeline file", "--max-project-size"});
  // A failure to read names the file actually opened, which may be the one inside the bundle; the
  // readers get `path` instead, so their messages name what the user gave.
  if (!Succeeded(text)) return InputFailure(file + ": " + FailureOf(text).message);
  return ReadTimeline(format, std::get<std::string>(text), path, input, warnings, note);
}

namespace {

/// The timeline `read` (from `path`) laid out as our project.
Result<LaidOutTimeline> LayOut(Result<EditorialTimeline> read, const std::string& path,
                               const InputOptions& input, Warnings* warnings) {
  // Takes the reader's Result whole so that callers can pass it straight on. A failed reading goes
  // back unchanged, before the layout options are looked at.
  if (!Succeeded(read)) return FailureOf(read);
  Result<LayoutOptions> layout = LayoutOptionsOf(input);
  if (!Succeeded(layout)) return FailureOf(layout);
  Result<LaidOutTimeline> laid =
      LayOutTimeline(std::get<EditorialTimeline>(read), std::get<LayoutOptions>(layout), warnings);
  // The layout's message gets the path in front, but the failure keeps its own kind, so callers
  // can still tell the kinds apart.
  if (!Succeeded(laid)) return Failure{path + ": " + FailureOf(laid).message, FailureOf(laid).kind};
  return laid;
}

}  // namespace

Result<LaidOutTimeline> LayOutInput(InputFormat format, const std::string& path, const InputOptions& input,
                                    uint64_t maxBytes, Warnings* warnings, std::string* note) {
  return LayOut(ReadInputTimeline(format, path, input, maxBytes, warnings, note), path, input, warnings);
}

Result<LaidOutTimeline> LayOutText(InputFormat format, const std::string& text, const std::string& path,
                                   const InputOptions& input, Warnings* warnings, std::string* note) {
  return LayOut(ReadTimeline(format, text, path, input, warnings, note), path, input, warnings);
}

Result<EditorialTimeline> ReadTimelineText(InputFormat format, const std::string& text,
                                           const std::string& shownPath, const InputOptions& input,
                                           Warnings* warnings, std::string* note) {
  return ReadTimeline(format, text, shownPath, input, warnings, note);
}

Result<LoadedProject> LoadImportedProject(const LaidOutTimeline& timeline, const std::string& path) {
  // The laid-out document is turned into text and loaded from that. Afterwards the stem of the
  // path becomes the name: "reel.v2.otio" gives "reel.v2".
  Result<LoadedProject> loaded = LoadLaidOutProject(LaidOutText(timeline.project), path);
  // Default output names come from the input's name.
  if (Succeeded(loaded)) std::get<LoadedProject>(loaded).name = fs::path(path).stem().string();
  return loaded;
}

TimelineDefaults DefaultsOf(const LaidOutTimeline& timeline) {
  // The values follow the order of the fields in TimelineDefaults; the last three,
  // audioDifferences, hasAudio and hasVideo, start empty and are filled below.
  TimelineDefaults defaults{
      timeline.title, timeline.startFrame, timeline.dropFrame, timeline.frameRate, {}, false, false};
  for (const auto& track : timeline.project[ProjectKey::kTracks]) {
    // A track without items counts as neither sound nor picture.
    if (track[ProjectKey::kItems].empty()) continue;
    int id = track[ProjectKey::kId].get<int>();
    if (track.value(ProjectKey::kType, "") == ProjectTrackType::kAudio) defaults.hasAudio = true;
    if (id == kVideoATrackId || id == kVideoBTrackId) defaults.hasVideo = true;
  }
  // The places are named as the layout's warnings name record times.
  bool dropFrame = timeline.dropFrame.value_or(false) && timeline.frameRate == 30;
  // Without a start of its own the timeline is counted from one hour. At 30 frames without drop
  // frame that is 108000, so a difference on channel 2 at record frame 100 is frame 108100 and
  // reads "A2 at 01:00:03:10".
  int64_t start =
      timeline.startFrame.value_or(FramesOf(*ParseTimecode("01:00:00:00"), timeline.frameRate, dropFrame));
  for (const AudioDifference& place : AudioDifferences(timeline.project)) {
    defaults.audioDifferences.push_back(
        "A" + std::to_string(place.channel) + " at " +
        FormatFrames(start + place.recordStart, timeline.frameRate, dropFrame));
  }
  return defaults;
}

std::string StartText(const TimelineDefaults& defaults, bool dropFrame) {
  // Drop-frame counting applies at 30 only; at 24 or 25 the request is ignored.
  dropFrame = dropFrame && defaults.frameRate == 30;
  std::string text = FormatFrames(*defaults.startFrame, defaults.frameRate, dropFrame);
  // In "01:00:00:00" index 8 is the separator before the frames, the one that marks drop frame.
  if (dropFrame) text[8] = ';';
  return text;
}

namespace {

/// Why an option of imported timelines cannot be given with a project,
/// which it would not change; empty when none is given.
std::string ProjectOptionProblem(const InputOptions& input) {
  // Only the first problem is reported, those of the reel options before the ones in the table.
  if (std::string problem = ProjectReelOptionsProblem(input); !problem.empty()) return problem;
  // A row notices only a value that differs from the default, so --frame-rate auto and --handles
  // shorten pass with a project.
  const struct {
    bool given;
    const char* option;
    const char* chooses;
  } kOptions[] = {
      {input.frameRate.has_value(), "--frame-rate", "the rate an imported timeline is read at"},
      {input.timeline.has_value(), "--timeline", "one of the timelines an imported file holds"},
      {input.keepHandles, "--handles keep", "what an imported timeline's transitions take of their media"},
      {input.recordBlack, "--record-black", "how an imported timeline of sound alone is written"},
      {!input.audioTracks.empty(), "--audio-tracks", "the channels of an imported timeline"},
  };
  for (const auto& option : kOptions) {
    if (option.given) {
      return std::string(option.option) + " chooses " + option.chooses +
             " (.otio, .edl, .xml, .fcpxml); a project gives its own";
    }
  }
  return "";
}

/// The export's input from what standard input held.
Result<ExportInput> ExportInputOf(const StandardInputText& given, const InputOptions& input,
                                  Warnings* warnings) {
  if (given.format == InputFormat::kProject) {
    if (std::string problem = ProjectOptionProblem(input); !problem.empty()) return InputFailure(problem);
    Result<LoadedProject> project = LoadProjectText(given.text, kStandardInputLabel);
    if (!Succeeded(project)) return FailureOf(project);
    LoadedProject& loaded = std::get<LoadedProject>(project);
    // A project still carrying the input's label as its name gets the standard input name, so the
    // label does not end up in what is named after the project.
    if (loaded.name == kStandardInputLabel) loaded.name = kStandardInputProjectName;
    // The document is parsed again from the text for the caller's use; the `false` makes nlohmann
    // return a discarded value instead of throwing.
    return ExportInput{std::move(loaded),
                       std::nullopt,
                       {},
                       std::nullopt,
                       given.found,
                       given.format,
                       nlohmann::json::parse(given.text, nullptr, false),
                       std::nullopt,
                       std::nullopt};
  }
  std::string note;
  Result<LaidOutTimeline> laid =
      LayOutText(given.format, given.text, kStandardInputLabel, input, warnings, &note);
  if (!Succeeded(laid)) return FailureOf(laid);
  // This refers into `laid`, whose project and words are moved out in the return below. Braced
  // initialisers run left to right, so DefaultsOf and the reels are evaluated while the document
  // is still whole.
  const LaidOutTimeline& timeline = std::get<LaidOutTimeline>(laid);
  Result<LoadedProject> project = LoadLaidOutProject(LaidOutText(timeline.project), kStandardInputLabel);
  if (!Succeeded(project)) return FailureOf(project);
  LoadedProject& loaded = std::get<LoadedProject>(project);
  // A reader names a timeline without a name of its own after its input.
  bool named = !timeline.title.empty() && timeline.title != kStandardInputLabel;
  loaded.name = named ? timeline.title : kStandardInputProjectName;
  // The project and the words last, so that nothing before reads what they leave.
  return ExportInput{std::move(loaded),
                     DefaultsOf(timeline),
                     std::move(note),
                     timeline.reels,
                     given.found,
                     given.format,
                     std::move(std::get<LaidOutTimeline>(laid).project),
                     std::move(std::get<LaidOutTimeline>(laid).words),
                     std::nullopt};
}

/// The export's input from standard input: a project, or a timeline laid
/// out; either takes its own name, else STDIN.
Result<ExportInput> ReadStandardExportInput(const InputOptions& input, uint64_t maxBytes,
                                            Warnings* warnings) {
  Result<StandardInputText> read = ReadStandardInput(std::cin, input.from, maxBytes);
  if (!Succeeded(read)) return FailureOf(read);
  return ExportInputOf(std::get<StandardInputText>(read), input, warnings);
}

}  // namespace

Result<ExportInput> ReadStandardExportText(std::string text, const InputOptions& input, Warnings* warnings) {
  Result<StandardInputText> read = TellStandardInput(std::move(text), input.from);
  if (!Succeeded(read)) return FailureOf(read);
  return ExportInputOf(std::get<StandardInputText>(read), input, warnings);
}

Result<ExportInput> ReadExportInput(const std::string& path, const InputOptions& input, uint64_t maxBytes,
                                    Warnings* warnings) {
  // Standard input is picked out before FormatOf, which would find no extension to go by in its
  // name.
  if (path == kStandardInputName) return ReadStandardExportInput(input, maxBytes, warnings);
  Result<InputFormat> format = FormatOf(path, input.from);
  if (!Succeeded(format)) return FailureOf(format);
  if (std::get<InputFormat>(format) == InputFormat::kProject) {
    // Checked before the file is opened, so a misplaced option is reported even when the project
    // could not be read.
    if (std::string problem = ProjectOptionProblem(input); !problem.empty()) return InputFailure(problem);
    Result<LoadedProject> project = LoadProjectFile(path, maxBytes);
    if (!Succeeded(project)) return FailureOf(project);
    return ExportInput{std::move(std::get<LoadedProject>(project)),
                       std::nullopt,
                       {},
                       std::nullopt,
                       {},
                       InputFormat::kProject,
                       nullptr,
                       std::nullopt,
                       std::nullopt};
  }
  std::string note;
  Result<LaidOutTimeline> laid =
      LayOutInput(std::get<InputFormat>(format), path, input, maxBytes, warnings, &note);
  if (!Succeeded(laid)) return FailureOf(laid);
  const LaidOutTimeline& timeline = std::get<LaidOutTimeline>(laid);
  // The name comes from the path here, whereas a timeline from standard input is named by its
  // title.
  Result<LoadedProject> project = LoadImportedProject(timeline, path);
  if (!Succeeded(project)) return FailureOf(project);
  return ExportInput{std::move(std::get<LoadedProject>(project)),
                     DefaultsOf(timeline),
                     std::move(note),
                     timeline.reels,
                     {},
                     std::get<InputFormat>(format),
                     // Last, so that nothing before reads what they move.
                     std::move(std::get<LaidOutTimeline>(laid).project),
                     std::move(std::get<LaidOutTimeline>(laid).words),
                     std::nullopt};
}

const ProjectOutline& OutlineOf(const ExportInput& input) {
  // `outline` is mutable, so this fills it through a const input. The returned reference holds
  // only until the outline is dropped or replaced, and changing the project without dropping it
  // leaves the old outline in use.
  if (!input.outline) input.outline = ReadProjectOutline(*input.project.store);
  return *input.outline;
}

void AddProjectWarnings(const ExportInput& input, Warnings* warnings) {
  Warnings projectWarnings = ProjectWarnings(OutlineOf(input));
  // Reels are set for imported timelines alone, so they serve as the sign of one. Only the list
  // made here is filtered; warnings already in `*warnings` stay, whatever their kind.
  if (input.reels) {
    std::erase_if(projectWarnings, [](const Warning& w) { return w.kind == "wipe-as-dissolve"; });
  }
  warnings->insert(warnings->end(), projectWarnings.begin(), projectWarnings.end());
}
