#include "app/cli/SplitExport.h"

#include <cctype>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <system_error>
#include <utility>

#include "app/cli/CommandFailure.h"
#include "app/cli/DryRun.h"
#include "app/cli/ExitStatus.h"
#include "app/cli/ExportOutputs.h"
#include "app/cli/ExportSummary.h"
#include "app/cli/InputParts.h"
#include "app/cli/ListEvents.h"
#include "app/cli/ModuleRun.h"
#include "app/cli/RangeOption.h"
#include "app/cli/SplitExportPlayback.h"
#include "app/dialogs/HeadlessFrontEnd.h"
#include "app/files/InputFile.h"
#include "app/host/AppHost.h"
#include "app/host/DefaultNames.h"
#include "app/host/EffectModules.h"
#include "app/lists/ReadGvgList.h"
#include "app/project/ProjectParts.h"
#include "app/settings/SettingsStore.h"
#include "app/text/MessageText.h"
#include "app/text/TimeCodes.h"

namespace fs = std::filesystem;

namespace {

/// True when `path` names a regular file or nothing yet: a file that a number can be put in the name of.
bool IsRegularOrNew(const std::string& path) {
  std::error_code error;
  fs::file_status status = fs::status(path, error);
  return !fs::exists(status) || fs::is_regular_file(status);
}

/// `path` with "_k" before its extension: OUT.EDL becomes OUT_2.EDL.
std::string Numbered(const std::string& path, size_t k) {
  fs::path p(path);
  return (p.parent_path() / (p.stem().string() + "_" + std::to_string(k) + p.extension().string())).string();
}

/// The options of part `k` (from 1) of `count`: its files, title and start.
ExportOptions PartOptions(const ExportOptions& options, const ExportInput& input, const RecordSpan& span,
                          size_t k, size_t count, bool dropFrame) {
  ExportOptions part = options;
  int rate = input.project.frameRate;
  part.output = Numbered(options.output.value_or(DefaultEdlOutput(options, input.project.name)), k);
  if (options.bReelOutput) part.bReelOutput = Numbered(*options.bReelOutput, k);
  part.answers.title = options.answers.title.value_or(input.project.name) + " PART " + std::to_string(k) +
                       " OF " + std::to_string(count);
  int64_t start = int64_t{3600} * rate;
  if (options.answers.start) {
    if (auto fields = ParseTimecode(*options.answers.start)) start = FramesOf(*fields, rate, dropFrame);
  }
  part.answers.dropFrame = dropFrame;
  part.answers.start = FormatFrames(start + span.from, rate, dropFrame);
  if (dropFrame) (*part.answers.start)[8] = ';';
  return part;
}

/// What a run of the parts that ended well says: `differences` are the
/// warnings of what the lists play, `playbacks` each list's (in order).
void ReportParts(const ExportOptions& options, AppHost& host, const ExportInput& input,
                 const std::string& warnings, const std::string& differences, const std::string& shown,
                 const std::vector<ExportPlayback>& playbacks, const ListReader& read, std::ostream& err) {
  const SettingsStore& settings = host.Settings();
  if (!settings.Warning().empty()) err << "gvedl: warning: " << settings.Warning() << "\n";
  if (!options.quiet && !input.formatNote.empty()) err << "gvedl: " << input.formatNote << "\n";
  if (!options.quiet && !input.rateNote.empty()) err << "gvedl: " << input.rateNote << "\n";
  err << warnings << differences << shown;
  if (options.quiet) return;
  for (const FinishedFile& file : host.Finished())
    err << "gvedl: " << WroteWord(options.dryRun) << EscapeForMessage(file.path) << "\n";
  // The module hands a part's separate B-reel list over before its EDL.
  const FinishedFile* bReelList = nullptr;
  size_t part = 0;
  for (const FinishedFile& file : host.Finished()) {
    if (file.role == OutputRole::kBReelList) {
      bReelList = &file;
      continue;
    }
    PrintExportSummary(&file, bReelList, host.ProjectRate(), err, read);
    if (part < playbacks.size()) PrintPlaybackSummary(playbacks[part++], file.path, err);
    bReelList = nullptr;
  }
}

/// Each part's lists as they were written, paired with its span and the
/// answers it was written with: a part's EDL is the k-th EDL handed over,
/// its separate B-reel list the one handed over just before it. The bytes
/// are what `host` wrote, or what a held list holds for a part written as
/// it was made.
std::vector<WrittenPart> PartsWritten(const ExportOptions& options, const ExportInput& input,
                                      const SplitPlan& plan, AppHost& host, bool dropFrame) {
  std::map<std::string, const std::string*> held;  // by path
  for (const HeldList& list : plan.lists) {
    for (size_t i = 0; i < list.files.size(); ++i) held[list.files[i].path] = &list.bytes[i];
  }
  auto bytesOf = [&](const std::string& path) -> const std::string* {
    if (const std::string* written = host.BytesWritten(path)) return written;
    auto found = held.find(path);
    return found == held.end() ? nullptr : found->second;
  };
  DialogAnswers taken = AnswersTaken(options, host);
  std::vector<WrittenPart> parts;
  const std::string* bReel = nullptr;
  for (const FinishedFile& file : host.Finished()) {
    if (file.role == OutputRole::kBReelList) {
      bReel = bytesOf(file.path);
      continue;
    }
    const std::string* edl = bytesOf(file.path);
    size_t k = parts.size();
    if (edl == nullptr || k >= plan.parts.size()) break;
    WrittenPart& part = parts.emplace_back();
    part.span = plan.parts[k];
    part.lists.list = *edl;
    if (bReel != nullptr) part.lists.bReel = *bReel;
    part.answers = PartOptions(options, input, plan.parts[k], k + 1, plan.parts.size(), dropFrame).answers;
    part.answers.audioProcessing = taken.audioProcessing;
    part.with = WrittenWith(host.Settings().WipeCodes(), &host.Effects());
    bReel = nullptr;
  }
  return parts;
}

/// Stages the files of `list` through `host`'s outputs, handed over in the
/// order the module handed them over. The exit status.
int WriteHeldList(const HeldList& list, AppHost& host, std::ostream& err) {
  for (size_t i = 0; i < list.files.size(); ++i) {
    const FinishedFile& file = list.files[i];
    if (!host.ProjectPath().empty() && NameSameFile(file.path, host.ProjectPath())) {
      return Fail(err, kBadInput, HeldDocumentMessage(file.path));
    }
    StagedOutputs& files = host.Files();
    FileRef staged = files.Create(file.path);
    if (staged >= 0) {
      auto count = static_cast<int32_t>(list.bytes[i].size());
      files.Write(staged, &count, list.bytes[i].data());
      files.Close(staged);
    }
    if (!files.Errors().empty()) return Fail(err, kNotWritten, files.Errors().front());
    files.HandOver(file.path);
    host.AddFinished(file);
  }
  return kWritten;
}

}  // namespace

Result<Done> CheckSplitOptions(const ExportOptions& options) {
  for (const auto* output : {&options.output, &options.bReelOutput}) {
    if (*output && (**output == kStandardOutputName || !IsRegularOrNew(**output))) {
      return InputFailure("--split writes numbered files: " + **output + " is no file to number");
    }
  }
  if (options.picture || options.reelTable || options.interactive) {
    return InputFailure("--split writes several lists: --picture, --reel-table and --interactive take one");
  }
  return Done{};
}

Result<SplitPlan> PlanSplit(const ExportOptions& options, const ExportInput& input,
                            const SettingsStore& settings) {
  Result<std::unique_ptr<ProjectParts>> parts = PartsOf(options, input);
  if (!Succeeded(parts)) return FailureOf(parts);
  SplitPlan plan{std::move(std::get<std::unique_ptr<ProjectParts>>(parts)), {}, {}};
  const ProjectParts& project = *plan.project;
  int limit = options.splitEvents.value_or(kMostListEvents);
  bool dropFrame = ListCountsDropFrame(options.answers, settings, input.project.frameRate);
  // Each span between cut places holds an event at least: as many parts as
  // that allows is the count foreseen (exact for cuts alone). Each part is
  // counted as the list it will be under that count; the lists that fit are
  // kept, so that the ones the plan takes need not be made again.
  size_t foreseen = (project.CutPlaces().size() + static_cast<size_t>(limit)) / static_cast<size_t>(limit);
  std::map<std::pair<int32_t, int32_t>, HeldList> kept;
  size_t k = 0;
  int32_t partFrom = -1;
  EventCounter count = [&](const RecordSpan& span) -> Result<int> {
    // The plan counts its parts in order, each from where the last ended.
    if (span.from != partFrom) {
      partFrom = span.from;
      ++k;
    }
    Result<LoadedProject> part = LoadPart(project.PartText(span.from, span.to), input);
    if (!Succeeded(part)) return FailureOf(part);
    Result<HeldList> list =
        MakeHeldList(std::get<LoadedProject>(part), PartOptions(options, input, span, k, foreseen, dropFrame),
                     settings.Folder());
    if (!Succeeded(list)) {
      return InputFailure("a part of the timeline could not be counted: " + FailureOf(list).message);
    }
    int events = std::get<HeldList>(list).events;
    if (events <= limit) kept[{span.from, span.to}] = std::move(std::get<HeldList>(list));
    return events;
  };
  Result<std::vector<RecordSpan>> planned = PlanParts(project.CutPlaces(), project.End(), limit, count);
  if (!Succeeded(planned)) return FailureOf(planned);
  plan.parts = std::move(std::get<std::vector<RecordSpan>>(planned));
  if (plan.parts.size() == foreseen) {
    for (const RecordSpan& span : plan.parts) plan.lists.push_back(std::move(kept.at({span.from, span.to})));
  }
  return plan;
}

int WriteSplit(const ExportOptions& options, const ExportInput& input, const SplitPlan& plan, AppHost& host,
               const Warnings& found, const std::string& warnings, const ListReader& read,
               std::ostream& err) {
  const std::vector<RecordSpan>& parts = plan.parts;
  // Every part counts its start alike: as asked, else as remembered.
  bool dropFrame = ListCountsDropFrame(options.answers, host.Settings(), input.project.frameRate);
  std::vector<LoadedProject> projects;
  std::vector<std::unique_ptr<HeadlessFrontEnd>> frontEnds;
  std::ostringstream shown;
  for (size_t k = 1; k <= parts.size(); ++k) {
    // A list made already is written as it was made; the last is made again
    // in `host`, so that the run keeps its choices as a run of one list does.
    if (k < parts.size() && plan.lists.size() == parts.size()) {
      if (int failed = WriteHeldList(plan.lists[k - 1], host, err); failed != kWritten) return failed;
      shown << plan.lists[k - 1].shown;
      continue;
    }
    Result<LoadedProject> part = LoadPart(plan.project->PartText(parts[k - 1].from, parts[k - 1].to), input);
    if (!Succeeded(part)) return Fail(err, FailureOf(part));
    projects.push_back(std::move(std::get<LoadedProject>(part)));
    const LoadedProject& project = projects.back();
    host.SetProject(project.store.get(), project.frameRate, project.name, host.ProjectPath());
    frontEnds.push_back(std::make_unique<HeadlessFrontEnd>(
        PartOptions(options, input, parts[k - 1], k, parts.size(), dropFrame), shown));
    host.SetFrontEnd(frontEnds.back().get());
    if (int failed = RunFailure(host, *frontEnds.back(), RunModule(host, project), err); failed != kWritten) {
      return failed;
    }
  }
  // The lists are read back before they are committed: --strict may refuse them.
  std::vector<ExportPlayback> playbacks;
  std::ostringstream differences;
  if (int status =
          VerifySplit(options, input, *plan.project, PartsWritten(options, input, plan, host, dropFrame),
                      found, &playbacks, options.strict ? err : differences);
      status != kWritten) {
    return status;
  }
  host.DropEmptyBReelLists();
  if (Result<size_t> committed = host.Files().Commit(); !Succeeded(committed)) {
    return Fail(err, kNotWritten, FailureOf(committed).message);
  }
  ReportParts(options, host, input, warnings, differences.str(), shown.str(), playbacks, read, err);
  return kWritten;
}
