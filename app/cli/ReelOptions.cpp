/*
 * Carries the user's choice of reels from the command line into the layout of an imported
 * timeline, and reports the outcome. The options are registered first, then turned into
 * LayoutOptions, with the map file read and parsed on the way. For a project file the same options
 * are answered with a message instead. After the import, the reels made are printed as a table
 * whose wording comes from HowMade.
 */
#include "app/cli/ReelOptions.h"

#include <CLI/CLI.hpp>

#include "app/cli/OptionHelpers.h"
#include "app/files/InputFile.h"
#include "app/import/ReelMap.h"
#include "app/text/MessageText.h"

namespace {

constexpr uint64_t kMaxReelMapBytes = 16 * 1024 * 1024;

ReelPolicy PolicyOf(const std::optional<std::string>& word) {
  // An empty optional equals no word, so leaving --reels out ends at kTape, as "tape" does. The
  // IsMember check on the option keeps other words from the command line out.
  if (word == "name") return ReelPolicy::kName;
  if (word == "number") return ReelPolicy::kNumber;
  return ReelPolicy::kTape;
}

/// How a reel was made, for the table of reels made: empty for a tape name
/// kept as it stands, a reel of the map and the auxiliary source.
std::string HowMade(const ImportedReel& reel) {
  const ChosenReel& chosen = reel.chosen;
  // An empty tape must not count as a match, or a reel chosen from empty text would be said to
  // come from the tape.
  bool fromTape = !reel.source.tape.empty() && chosen.from == reel.source.tape;
  std::string from =
      std::string(fromTape ? "from the tape " : "from the name ") + QuoteForMessage(chosen.from);
  switch (chosen.origin) {
    case ReelOrigin::kShortened:
      return from + ", made to fit";
    case ReelOrigin::kDerived:
      return from;
    case ReelOrigin::kNumbered:
      return chosen.from.empty() ? "numbered in order of first use"
                                 : from + ", numbered (its own text is another source's)";
    case ReelOrigin::kTape:
    // These need no explanation to the user; PrintReelChoices skips a reel whose text is empty.
    case ReelOrigin::kMapped:
    case ReelOrigin::kAuxiliary:
      break;
  }
  return "";
}

}  // namespace

void AddReelOptions(CLI::App& command, InputOptions& o) {
  command.add_option("--reels", o.reels, "reels of an imported timeline: tape names, names or numbers")
      ->check(CLI::IsMember({"tape", "name", "number"}))
      ->type_name("tape|name|number");
  AddPath(command, "--reel-map", o.reelMap, "FILE", "a source and its reel a line (CSV or tab-separated)");
}

Result<LayoutOptions> LayoutOptionsOf(const InputOptions& input) {
  LayoutOptions options;
  options.frameRate = input.frameRate;
  options.keepHandles = input.keepHandles;
  options.recordBlack = input.recordBlack;
  options.audioTracks = input.audioTracks;
  options.reels = PolicyOf(input.reels);
  if (!input.reelMap) return options;
  Result<std::string> text = ReadInputText(*input.reelMap, kMaxReelMapBytes, InputKind{"reel map", nullptr});
  if (!Succeeded(text)) return InputFailure(*input.reelMap + ": " + FailureOf(text).message);
  Result<ReelMap> map = ReadReelMap(std::get<std::string>(text), *input.reelMap);
  // Passed on without the path in front, unlike the read failure above, because ReadReelMap is
  // given the path itself.
  if (!Succeeded(map)) return FailureOf(map);
  options.reelMap = std::move(std::get<ReelMap>(map));
  return options;
}

std::string ProjectReelOptionsProblem(const InputOptions& input) {
  if (!input.reels && !input.reelMap) return "";
  return std::string(input.reels ? "--reels" : "--reel-map") +
         " chooses the reels of an imported timeline (.otio, .edl); a project names its own";
}

void PrintReelChoices(const ImportedReels& reels, std::ostream& err) {
  std::vector<std::string> rows;
  std::vector<std::string> shown;
  for (const ImportedReel& reel : reels.files) {
    std::string how = HowMade(reel);
    // Several sources can share one reel text, so the first to use it gets the row and later ones
    // are skipped.
    if (how.empty() || std::find(shown.begin(), shown.end(), reel.chosen.reel) != shown.end()) continue;
    shown.push_back(reel.chosen.reel);
    // Pads the reel to a column of 8, so a reel of 6 characters gets 2 spaces. The subtraction is
    // unsigned and relies on a reel no longer than 8.
    rows.push_back("  " + reel.chosen.reel + std::string(8 - reel.chosen.reel.size(), ' ') + how);
  }
  if (!rows.empty()) {
    err << "gvedl: " << rows.size() << (rows.size() == 1 ? " reel is" : " reels are")
        << " not a tape name of the timeline as it stands (the reel field shows 6 characters):\n";
    for (const std::string& row : rows) err << row << "\n";
  }
  for (const std::string& note : reels.notes) err << "gvedl: note: " << note << "\n";
}
