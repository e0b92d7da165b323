#pragma once
// How the reels of an imported timeline are chosen (--reels, --reel-map),
// and what the command says of the reels it made.

#include <ostream>
#include <string>

#include "app/cli/ExportInput.h"
#include "app/import/TimelineLayout.h"
#include "app/text/Result.h"

/// Adds --reels and --reel-map to `command`.
void AddReelOptions(CLI::App& command, InputOptions& options);

/// The layout's options of `input`: its frame rate, reel policy and reel
/// map, read from its file; a failure names the map's line at fault.
Result<LayoutOptions> LayoutOptionsOf(const InputOptions& input);

/// Why the reel options cannot apply to a project file (which names its
/// own reels); empty when none is given.
std::string ProjectReelOptionsProblem(const InputOptions& input);

/// Says, as one table, each reel that is not a tape name of the timeline as
/// it stands (derived, shortened, numbered), and the reel map's notes.
void PrintReelChoices(const ImportedReels& reels, std::ostream& err);
