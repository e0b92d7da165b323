/*
 * Compares a GVG list with the timeline it was made from, and hands the differences on as warnings
 * or as a JSON file. VerifyListBytes parses the bytes at the project's frame rate and passes on to
 * VerifyReadList, which also serves a caller whose list is parsed already. There a context is put
 * together from the dialog answers, the input and the list before VerifyList compares. WrittenWith
 * keeps the effects pointer without owning it, so the modules must outlive the use of its result.
 */
#include "app/cli/ListVerification.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>

#include "app/cli/AudioChoice.h"
#include "app/files/WholeFileOutput.h"
#include "app/host/EffectModules.h"
#include "app/lists/ReadGvgList.h"
#include "app/project/ProjectOutline.h"
#include "app/text/Charset.h"
#include "app/text/TimeCodes.h"
#include "app/verify/TimelinePlays.h"
#include "app/verify/VerifyList.h"

namespace {

/// True when the list's first record time is counted drop-frame.
bool ListCountsDropFrame(const GvgSection& list) {
  for (const GvgEvent& event : list.events) {
    // An event without a valid record in is passed over, not taken for non-drop.
    if (event.edit.recordIn.Valid()) return event.edit.recordIn.dropFrame;
  }
  return false;
}

/// The earliest record time of the list's events; 0 for none.
int64_t EarliestRecordIn(const GvgSection& list) {
  // Frame 0 is a valid time, so -1 stands for "none yet" until the end turns it into 0.
  int64_t earliest = -1;
  for (const GvgEvent& event : list.events) {
    const GvgTime& in = event.edit.recordIn;
    if (in.Valid() && (earliest < 0 || in.frames < earliest)) earliest = in.frames;
  }
  return std::max<int64_t>(earliest, 0);
}

CompareContext ContextOf(const ExportInput& input, const GvgSection& list, const DialogAnswers& answers,
                         bool startAsListed) {
  CompareContext context;
  context.frameRate = input.project.frameRate;
  // The answer goes before what the list shows, and drop-frame holds at 30 only: at 25 even a yes
  // is dropped.
  context.dropFrame = answers.dropFrame.value_or(ListCountsDropFrame(list)) && context.frameRate == 30;
  context.audioFollows = answers.audioProcessing == kAudioFollows;
  // Points into the input, which must therefore outlive the context.
  if (input.words) context.words = &*input.words;
  std::string start = "01:00:00:00";
  // The dialog's start goes first, then the project's own, then one hour, which is 108000 frames
  // at 30 non-drop.
  if (answers.start) {
    start = *answers.start;
  } else if (input.defaults && input.defaults->startFrame) {
    start = StartText(*input.defaults, context.dropFrame);
  }
  if (std::optional<TimecodeFields> fields = ParseTimecode(start)) {
    context.startFrame = FramesOf(*fields, context.frameRate, context.dropFrame);
  }
  // Comes last because it replaces the start worked out above, whatever its source.
  if (startAsListed) context.startFrame = EarliestRecordIn(list);
  return context;
}

/// The name the module writes in the effect note of each transition whose
/// file names an effect module: the module's menu name, else the path as
/// the project holds it, cut to the note's longest and in capitals.
EffectNames EffectNamesOf(const ProjectOutline& outline, EffectModules& effects) {
  constexpr size_t kLongestName = 259;
  EffectNames names;
  // The key is the file's index in the outline; a file without a module gets no entry.
  for (size_t f = 0; f < outline.files.size(); ++f) {
    const std::optional<std::string>& module = outline.files[f].module;
    if (!module) continue;
    std::string name = effects.MenuNameOf(module->c_str()).value_or(*module);
    // A path of 300 bytes keeps its first 259.
    if (name.size() > kLongestName) name.resize(kLongestName);
    UpperCase1252(name.data(), name.size());
    names.emplace(f, std::move(name));
  }
  return names;
}

}  // namespace

ListWrittenWith WrittenWith(const WipeCodeTable& table, EffectModules* effects) {
  ListWrittenWith with;
  with.codes.dissolve = table.Code(0);
  with.codes.cut = table.Code(1);
  with.codes.wipes.reserve(WipeCodeTable::kWipes);
  // The table holds dissolve at 0 and cut at 1, so wipe 0 is read from entry 2, and the vector is
  // indexed by the wipe alone.
  for (int wipe = 0; wipe < WipeCodeTable::kWipes; ++wipe) with.codes.wipes.push_back(table.Code(2 + wipe));
  with.effects = effects;
  return with;
}

PlayedDifferences VerifyListBytes(const ExportInput& input, const ListBytes& list,
                                  const DialogAnswers& answers, bool startAsListed,
                                  const ListWrittenWith& with) {
  int rate = input.project.frameRate;
  GvgRead read = ReadGvgList(list.list, rate);
  std::optional<GvgSection> dubs = std::move(read.list.bReel);
  // A B-reel list in bytes of its own takes the place of one found inside the main list; its
  // events then stand in its main section.
  if (list.bReel) dubs = ReadGvgList(*list.bReel, rate).list.main;
  return VerifyReadList(input, read.list.main, dubs ? &*dubs : nullptr, answers, startAsListed, with);
}

PlayedDifferences VerifyReadList(const ExportInput& input, const GvgSection& list, const GvgSection* dubs,
                                 const DialogAnswers& answers, bool startAsListed,
                                 const ListWrittenWith& with) {
  const ProjectOutline& outline = OutlineOf(input);
  CompareContext context = ContextOf(input, list, answers, startAsListed);
  context.codes = with.codes;
  // Without modules the names stay empty.
  if (with.effects != nullptr) context.effectNames = EffectNamesOf(outline, *with.effects);
  return VerifyList(outline, list, dubs, context);
}

Warnings WarningsOfDifferences(const PlayedDifferences& differences) {
  Warnings warnings;
  warnings.reserve(differences.size());
  for (const PlayedDifference& difference : differences)
    warnings.push_back({difference.kind, difference.message});
  return warnings;
}

Result<Done> WriteWarningsJson(const std::string& path, const Warnings& warnings,
                               const PlayedDifferences& differences, std::ostream& out) {
  nlohmann::json all = nlohmann::json::array();
  // Warnings come first, then differences, and nothing drops duplicates: a difference passed in
  // both lists is written twice.
  for (const Warning& warning : warnings) all.push_back({{"kind", warning.kind}, {"message", warning.text}});
  for (const PlayedDifference& d : differences) {
    nlohmann::json entry = {{"kind", d.kind}, {"message", d.message}};
    // An empty record in leaves out all three keys, and an empty track leaves out the clip too, so
    // a reader must not count on them.
    if (!d.recordIn.empty()) {
      entry["recordIn"] = d.recordIn;
      entry["recordOut"] = d.recordOut;
      entry["channel"] = ChannelName(d.channel);
    }
    if (!d.track.empty()) {
      entry["track"] = d.track;
      entry["clip"] = d.clip;
    }
    entry["timeline"] = d.has;
    entry["list"] = d.plays;
    all.push_back(std::move(entry));
  }
  Result<size_t> written = WriteWholeFile(path, all.dump(2) + "\n", out);
  if (!Succeeded(written)) return FailureOf(written);
  return Done{};
}
