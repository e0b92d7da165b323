#pragma once
// The inputs `gvedl export` and `gvedl import` read: our project file, or a
// timeline of another tool (OTIO JSON, a CMX 3600 list) laid out as our
// project, so that both commands see one project whatever came in.

#include <optional>
#include <ostream>
#include <string>

#include "app/dialogs/ExportOptions.h"
#include "app/import/TimelineLayout.h"
#include "app/project/ProjectLoader.h"
#include "app/text/Warnings.h"

namespace CLI {
class App;
}

/// How the input is read and laid out.
struct InputOptions {
  std::optional<std::string> from;      // --from json|otio|cmx3600; else by the file's extension
  std::optional<int> frameRate;         // --frame-rate 24|25|30
  std::optional<std::string> timeline;  // --timeline NAME, in an OTIO collection
  std::optional<std::string> reels;     // --reels tape|name|number
  std::optional<std::string> reelMap;   // --reel-map FILE
};

/// `gvedl import INPUT -o PROJECT.json`.
struct ImportOptions {
  std::string input;
  std::string output;  // the project file to write; "-" is standard output
  InputOptions read;
  bool strict = false;  // warnings are errors: nothing is written
};

/// Adds --from, --frame-rate, --timeline, --reels and --reel-map to `command` (export and import).
void AddInputOptions(CLI::App& command, InputOptions& options);

/// Adds the arguments and options of `gvedl import` to `command`.
void AddImportOptions(CLI::App& command, ImportOptions& options);

/// The project an export runs on. For a timeline of another tool, the
/// options the user left open get the timeline's defaults (title, start,
/// frame-count mode) and the project takes the input's file name; what the
/// import changed or left out is appended to `*warnings`. A message when the
/// input cannot be read. The reels an imported timeline was given go to `*reels` (may be null).
ProjectLoad LoadExportInput(const InputOptions& input, ExportOptions* options, Warnings* warnings,
                            std::optional<ImportedReels>* reels = nullptr);

/// Writes the project laid out from the input; the exit status: 0 written,
/// 2 bad input (or a warning under --strict), 3 the project could not be written (an existing file is
/// left as it was).
int RunImport(const ImportOptions& options, std::ostream& out, std::ostream& err);
