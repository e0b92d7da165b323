/*
 * Sums up where each reel plays in a finished list, as a CSV table or as a one-line count.
 * ReelUses gathers the times in one pass over the events, and WriteReelTable joins them to a
 * ReelSources map made from either an import or a project. The join is by reel text, so the keys
 * of that map must be spelled as the list shows them.
 */
#include "app/cli/ReelTable.h"

#include <set>
#include <unordered_map>

#include "app/files/InputFile.h"
#include "app/files/WholeFileOutput.h"
#include "app/lists/ReadGvgList.h"
#include "app/project/ProjectOutline.h"
#include "app/text/Charset.h"
#include "app/text/CsvField.h"
#include "app/text/MessageText.h"
#include "app/text/ShownReel.h"

namespace {

constexpr char kBlack[] = "BLK";

/// Where one reel plays in the list.
struct ReelUse {
  std::string reel;
  GvgTime recordIn, recordOut, sourceIn, sourceOut;

  // In-points keep the earliest time and out-points the latest, each on its own. Source uses of
  // frames 10-20 and 50-60 therefore give 10-60, including the unused middle.
  void Add(const GvgEventLine& line) {
    Widen(recordIn, line.recordIn, true);
    Widen(recordOut, line.recordOut, false);
    Widen(sourceIn, line.sourceIn, true);
    Widen(sourceOut, line.sourceOut, false);
  }

  static void Widen(GvgTime& kept, const GvgTime& time, bool earliest) {
    if (!time.Valid()) return;
    // The first valid time is taken as it is. The whole GvgTime is copied, so the text printed
    // later belongs to the frame number compared here.
    if (!kept.Valid() || (earliest ? time.frames < kept.frames : time.frames > kept.frames)) kept = time;
  }
};

/// The reels of `list`, black aside, in the order they first play.
std::vector<ReelUse> ReelUses(const GvgSection& list) {
  std::vector<ReelUse> uses;
  std::unordered_map<std::string, size_t> byReel;  // index into uses
  auto add = [&](const GvgEventLine& line) {
    if (line.reel == kBlack) return;
    // The size before the push is the index the new entry will get; for a reel already seen,
    // try_emplace leaves the old index. Indexes stay good when the vector grows, where pointers
    // would not.
    auto [found, made] = byReel.try_emplace(line.reel, uses.size());
    if (made) uses.push_back(ReelUse{line.reel, {}, {}, {}, {}});
    uses[found->second].Add(line);
  };
  for (const GvgEvent& event : list.events) {
    // The order within an event decides the order of rows: the outgoing reel comes before the
    // incoming one, and the key last.
    if (event.outgoing) add(*event.outgoing);
    add(event.edit);
    if (event.key) add(*event.key);
  }
  return uses;
}

/// The reels of the main list in the file at `edlPath`.
Result<std::vector<ReelUse>> ReelUsesOfFile(const std::string& edlPath, int frameRate) {
  Result<std::string> bytes = ReadListFile(edlPath);
  if (!Succeeded(bytes)) return InputFailure(edlPath + ": " + FailureOf(bytes).message);
  return ReelUses(ReadGvgList(std::get<std::string>(bytes), frameRate).list.main);
}

std::string Joined(const std::vector<std::string>& parts, const char* between) {
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : between) + part;
  return text;
}

/// What the EDL's own reel texts stand for, where no source has them.
std::string OwnReelSource(const std::string& reel) {
  if (reel == "AUX") return "the auxiliary source";
  if (reel == "B.REEL") return "the B-reel";
  return "";
}

}  // namespace

ReelSources SourcesOfImport(const ImportedReels& reels) {
  ReelSources sources;
  for (const ImportedReel& reel : reels.files) {
    const ReelSource& source = reel.source;
    std::string text = source.auxiliary ? "the auxiliary source" : source.identity;
    std::vector<std::string> names;
    for (const std::string& name : source.clipNames) {
      // A clip named like its source would only repeat the text in front of the brackets.
      if (name != source.identity) names.push_back(name);
    }
    if (!names.empty()) text += " (" + Joined(names, "; ") + ")";
    sources[reel.chosen.reel].push_back(text);
  }
  return sources;
}

ReelSources SourcesOfProject(const ProjectOutline& outline) {
  ReelSources sources;
  for (const OutlineFile& file : outline.files) {
    if (!file.used) continue;
    std::string text = "file " + std::to_string(file.id);
    if (!file.source.empty()) text += " (reel \"" + Utf8From1252(file.source) + "\")";
    // The key goes through ShownReel to match the reel text of the list, and files shown alike
    // collect under one key.
    sources[ShownReel(file.reel)].push_back(text);
  }
  return sources;
}

std::optional<std::string> WriteReelTable(const std::string& tablePath, const std::string& edlPath,
                                          int frameRate, const ReelSources& sources, std::ostream& out,
                                          const GvgSection* read) {
  Result<std::vector<ReelUse>> uses =
      read != nullptr ? Result<std::vector<ReelUse>>(ReelUses(*read)) : ReelUsesOfFile(edlPath, frameRate);
  if (!Succeeded(uses)) return "--reel-table: cannot read the EDL back: " + FailureOf(uses).message;
  std::string table = "reel,sources,first record in,last record out,source in,source out\n";
  for (const ReelUse& use : std::get<std::vector<ReelUse>>(uses)) {
    auto found = sources.find(use.reel);
    // A source known for the reel wins over the fixed meanings of AUX and B.REEL. With neither,
    // the column stays empty.
    std::string from = found != sources.end() ? Joined(found->second, ", ") : OwnReelSource(use.reel);
    table += CsvField(use.reel) + "," + CsvField(from) + "," + use.recordIn.text + "," + use.recordOut.text +
             "," + use.sourceIn.text + "," + use.sourceOut.text + "\n";
  }
  Result<size_t> written = WriteWholeFile(tablePath, table, out);
  if (!Succeeded(written)) return FailureOf(written).message;
  return std::nullopt;
}

void PrintReelSummary(const std::string& edlPath, const GvgSection& list, const ImportedReels* imported,
                      std::ostream& err) {
  size_t reels = ReelUses(list).size();
  err << "gvedl: " << EscapeForMessage(edlPath) << ": " << reels << (reels == 1 ? " reel" : " reels");
  if (imported) {
    // A set, so that two sources sharing one reel text count once, as they do in the number of
    // reels before it.
    std::set<std::string> derived;
    for (const ImportedReel& reel : imported->files) {
      ReelOrigin origin = reel.chosen.origin;
      if (origin == ReelOrigin::kShortened || origin == ReelOrigin::kDerived ||
          origin == ReelOrigin::kNumbered)
        derived.insert(reel.chosen.reel);
    }
    err << ", " << derived.size() << " of them derived (not a tape name of the timeline as it stands)";
  }
  err << "\n";
}
