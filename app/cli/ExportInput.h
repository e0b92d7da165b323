#pragma once
// The inputs `gvedl export` and `gvedl import` read: our project file, or a
// timeline of another tool (OTIO JSON, a CMX 3600 list) laid out as our
// project, so that both commands see one project whatever came in.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/import/TimelineLayout.h"
#include "app/project/ProjectLoader.h"
#include "app/project/ProjectOutline.h"
#include "app/text/Result.h"
#include "app/text/Warnings.h"

namespace CLI {
class App;
}

/// How the input is read and laid out.
struct InputOptions {
  std::optional<std::string> from;      // --from json|otio|cmx3600|fcp7xml|fcpxml; else by the extension
  std::optional<int> frameRate;         // --frame-rate 24|25|30; none for auto
  std::optional<std::string> timeline;  // --timeline NAME: in an OTIO collection, an XML file
  std::optional<std::string> reels;     // --reels tape|name|number
  std::optional<std::string> reelMap;   // --reel-map FILE
  bool keepHandles = false;             // --handles keep (else trim)
  bool recordBlack = false;             // --record-black: sound alone written over black video
  std::vector<int> audioTracks;         // --audio-tracks 1,2,5,6: the tracks of channels 1 to 4
};

/// Adds --from, --frame-rate, --timeline, --handles, --record-black, --audio-tracks, --reels and --reel-map
/// to `command`
/// (export and import).
void AddInputOptions(CLI::App& command, InputOptions& options);

enum class InputFormat { kProject, kOtio, kCmx3600, kFcp7Xml, kFcpXml };

/// The word --from takes for `format` ("otio").
const char* FormatWord(InputFormat format);

/// What `format` is, for a sentence ("an OTIO timeline").
const char* FormatDescription(InputFormat format);

/// What the input at `path` holds: as --from says, else by its extension.
Result<InputFormat> FormatOf(const std::string& path, const std::optional<std::string>& from);

/// A timeline of another tool (`format` is not kProject) read from `path`
/// (at most `maxBytes`); what the reader left out is appended to
/// `*warnings`, how its frame rate was found is `*note`.
Result<EditorialTimeline> ReadInputTimeline(InputFormat format, const std::string& path,
                                            const InputOptions& input, uint64_t maxBytes, Warnings* warnings,
                                            std::string* note);

/// A timeline of another tool (`format` is not kProject) read from `path`
/// (at most `maxBytes`) and laid out as our project; what the import changed
/// or left out is appended to `*warnings`, and how its frame rate was found
/// (for a CMX list without --frame-rate) is `*note`, else empty.
Result<LaidOutTimeline> LayOutInput(InputFormat format, const std::string& path, const InputOptions& input,
                                    uint64_t maxBytes, Warnings* warnings, std::string* note);

/// The editorial timeline of a timeline of another tool whose text is at
/// hand (standard input); `shownPath` names it in messages.
Result<EditorialTimeline> ReadTimelineText(InputFormat format, const std::string& text,
                                           const std::string& shownPath, const InputOptions& input,
                                           Warnings* warnings, std::string* note);

/// The same for a timeline whose text is at hand (standard input);
/// `shownPath` names it in messages.
Result<LaidOutTimeline> LayOutText(InputFormat format, const std::string& text, const std::string& shownPath,
                                   const InputOptions& input, Warnings* warnings, std::string* note);

/// The project the layout made of the input at `path`, loaded; it takes the
/// input's file name. The layout promises a document the loader accepts, so
/// a refusal is an internal error that names the input and the layout.
Result<LoadedProject> LoadImportedProject(const LaidOutTimeline& timeline, const std::string& path);

/// What an imported timeline suggests for the options the user leaves open.
struct TimelineDefaults {
  std::string title;                  // UTF-8: the timeline's name; empty when it has none
  std::optional<int64_t> startFrame;  // the global start in frames at frameRate; none for 01:00:00:00
  std::optional<bool> dropFrame;      // the source's frame-count mode, else drop frame for 29.97 material
  int frameRate = 30;                 // the project's frame rate
  /// Where the timeline's audio edits differ from its video ("A2 at
  /// 01:00:03:10", record times at the timeline's start): none means audio
  /// follows video as the timeline has it, any means audio separately.
  std::vector<std::string> audioDifferences;
  bool hasAudio = false;  // an audio track holds a clip
  bool hasVideo = false;  // the A/B roll holds a clip
};

/// The defaults of a laid-out timeline.
TimelineDefaults DefaultsOf(const LaidOutTimeline& timeline);

/// The timeline's start as --start takes it, counted drop-frame when
/// `dropFrame` and the rate is 30 ("01:00:00;00"); only with a startFrame.
std::string StartText(const TimelineDefaults& defaults, bool dropFrame);

/// The project an export runs on, and the defaults of the timeline it was
/// laid out from (none for our own project file).
struct ExportInput {
  LoadedProject project;
  std::optional<TimelineDefaults> defaults;
  std::string rateNote;  // one line: how the timeline's frame rate was found; empty when it was not
  std::optional<ImportedReels> reels;  // the reels an imported timeline was given; none for our project
  std::string formatNote;  // one line: the format told from standard input's bytes; empty when it was not
  InputFormat format = InputFormat::kProject;  // what the input was
  nlohmann::json document;  // the project as a document, when it was read as one; null for a project file
  /// The timeline's own names of the project's tracks and clips; none for our project.
  std::optional<TimelineWords> words;
  /// The project as the module will read it, once OutlineOf has read it.
  mutable std::optional<ProjectOutline> outline;
};

/// The outline of `input`'s project, read the first time it is asked for
/// and kept: the comparison and the reel table read one outline. Whatever
/// changes the project afterwards drops it, and an export drops it while the
/// module runs, whose blocks need the room more.
const ProjectOutline& OutlineOf(const ExportInput& input);

/// Chooses the reader for `path`, reads it (at most `maxBytes`), lays a
/// timeline out and loads the project. An imported project takes the input's
/// file name; "-" reads standard input, and the project then takes the
/// timeline's name, else STDIN. Warnings of the import are appended to `*warnings`.
Result<ExportInput> ReadExportInput(const std::string& path, const InputOptions& input, uint64_t maxBytes,
                                    Warnings* warnings);

/// The same for what standard input held, read already (`text`).
Result<ExportInput> ReadStandardExportText(std::string text, const InputOptions& input, Warnings* warnings);

/// Appends the project checks' warnings of `input` to `*warnings`, as an
/// export prints them. For an imported timeline the layout has already said
/// in the timeline's terms what a wipe without a code becomes, so the
/// project's own word of it (in project frames) is left out.
void AddProjectWarnings(const ExportInput& input, Warnings* warnings);
