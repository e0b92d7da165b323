#include "app/cli/ListVerification.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>

#include "app/cli/AudioChoice.h"
#include "app/files/WholeFileOutput.h"
#include "app/lists/ReadGvgList.h"
#include "app/project/ProjectOutline.h"
#include "app/text/TimeCodes.h"
#include "app/verify/VerifyList.h"

namespace {

/// True when the list's first record time is counted drop-frame.
bool ListCountsDropFrame(const GvgSection& list) {
  for (const GvgEvent& event : list.events) {
    if (event.edit.recordIn.Valid()) return event.edit.recordIn.dropFrame;
  }
  return false;
}

/// The earliest record time of the list's events; 0 for none.
int64_t EarliestRecordIn(const GvgSection& list) {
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
  context.dropFrame = answers.dropFrame.value_or(ListCountsDropFrame(list)) && context.frameRate == 30;
  context.audioFollows = answers.audioProcessing == kAudioFollows;
  if (input.words) context.words = &*input.words;
  std::string start = "01:00:00:00";
  if (answers.start) {
    start = *answers.start;
  } else if (input.defaults && input.defaults->startFrame) {
    start = StartText(*input.defaults, context.dropFrame);
  }
  if (std::optional<TimecodeFields> fields = ParseTimecode(start)) {
    context.startFrame = FramesOf(*fields, context.frameRate, context.dropFrame);
  }
  if (startAsListed) context.startFrame = EarliestRecordIn(list);
  return context;
}

}  // namespace

PlayedDifferences VerifyListBytes(const ExportInput& input, const ListBytes& list,
                                  const DialogAnswers& answers, bool startAsListed,
                                  const std::vector<std::string>& wipeCodes) {
  int rate = input.project.frameRate;
  GvgRead read = ReadGvgList(list.list, rate);
  std::optional<GvgSection> dubs = std::move(read.list.bReel);
  if (list.bReel) dubs = ReadGvgList(*list.bReel, rate).list.main;
  return VerifyReadList(input, read.list.main, dubs ? &*dubs : nullptr, answers, startAsListed, wipeCodes);
}

PlayedDifferences VerifyReadList(const ExportInput& input, const GvgSection& list, const GvgSection* dubs,
                                 const DialogAnswers& answers, bool startAsListed,
                                 const std::vector<std::string>& wipeCodes) {
  CompareContext context = ContextOf(input, list, answers, startAsListed);
  context.wipeCodes = wipeCodes;
  return VerifyList(ReadProjectOutline(*input.project.store), list, dubs, context);
}

std::vector<std::string> ListedWipeCodes(const WipeCodeTable& table) {
  std::vector<std::string> codes;
  codes.reserve(WipeCodeTable::kWipes);
  for (int wipe = 0; wipe < WipeCodeTable::kWipes; ++wipe) codes.push_back(table.Code(2 + wipe));
  return codes;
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
  for (const Warning& warning : warnings) all.push_back({{"kind", warning.kind}, {"message", warning.text}});
  for (const PlayedDifference& d : differences) {
    nlohmann::json entry = {{"kind", d.kind}, {"message", d.message}};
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
