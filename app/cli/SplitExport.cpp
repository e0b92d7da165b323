#include "app/cli/SplitExport.h"

#include <stdlib.h>

#include <cctype>
#include <filesystem>
#include <memory>
#include <sstream>
#include <system_error>

#include "app/cli/CommandFailure.h"
#include "app/cli/ExitStatus.h"
#include "app/cli/ExportSummary.h"
#include "app/cli/ModuleRun.h"
#include "app/dialogs/HeadlessFrontEnd.h"
#include "app/files/InputFile.h"
#include "app/host/AppHost.h"
#include "app/host/DefaultNames.h"
#include "app/host/EffectModules.h"
#include "app/lists/ReadGvgList.h"
#include "app/project/ProjectParts.h"
#include "app/settings/SettingsStore.h"
#include "app/text/TimeCodes.h"

namespace fs = std::filesystem;

namespace {

/// The most events the module numbers in one list.
constexpr int kMostEvents = 9999;
/// The module's word of the events it left out past the last it numbers.
constexpr const char* kLeftOutWord = "Events left out: ";

/// A folder of our own in the system's temporary folder, removed with all it holds.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "gvedl-split-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

/// True when `path` names a regular file or nothing yet: a file that a number can be put in the name of.
bool IsRegularOrNew(const std::string& path) {
  std::error_code error;
  fs::file_status status = fs::status(path, error);
  return !fs::exists(status) || fs::is_regular_file(status);
}

/// The project as a document: the one the input was read as, else its file read again.
Result<nlohmann::json> DocumentOf(const ExportOptions& options, const ExportInput& input) {
  if (!input.document.is_null() && !input.document.is_discarded()) return input.document;
  Result<std::string> text =
      ReadInputText(options.project, options.maxProjectSize.value_or(kDefaultMaxProjectBytes),
                    InputKind{"project file", "--max-project-size", true});
  if (!Succeeded(text)) return InputFailure(options.project + ": " + FailureOf(text).message);
  return nlohmann::json::parse(std::get<std::string>(text));
}

/// The part of the project from `span`, loaded as its own project.
Result<LoadedProject> LoadPart(const ProjectParts& project, const RecordSpan& span,
                               const ExportInput& input) {
  Result<LoadedProject> part =
      LoadLaidOutProject(project.Part(span.from, span.to).dump(), input.project.name);
  if (Succeeded(part)) std::get<LoadedProject>(part).name = input.project.name;
  return part;
}

/// Runs the module on one part in `scratch`; the events of its list, more
/// than can be numbered when the module left some out.
Result<int> CountPartEvents(const ProjectParts& document, const RecordSpan& span,
                            const ExportOptions& options, const ExportInput& input, const fs::path& scratch) {
  Result<LoadedProject> part = LoadPart(document, span, input);
  if (!Succeeded(part)) return FailureOf(part);
  const LoadedProject& project = std::get<LoadedProject>(part);
  AppHost host;
  if (Result<Done> set = host.Settings().SetFolder((scratch / "settings").string()); !Succeeded(set))
    return FailureOf(set);
  host.SetProject(project.store.get(), project.frameRate, project.name, "");
  for (const auto& folder : options.effectFolders) host.Effects().AddFolder(folder);
  ExportOptions counted = options;
  counted.output = (scratch / "PART.EDL").string();
  counted.bReelOutput = (scratch / "PART.BREEL").string();
  // The main list alone is counted: a B-reel list goes to a file of its own.
  if (counted.answers.bRoll != false) counted.answers.bRollInSeparateFile = true;
  std::ostringstream shown;
  HeadlessFrontEnd frontEnd(counted, shown);
  host.SetFrontEnd(&frontEnd);
  int16_t result = RunModule(host, project);
  if (const std::optional<std::string>& failure = host.ModuleFailure()) {
    size_t leftOut = failure->find(kLeftOutWord);
    if (leftOut != std::string::npos) {
      return kMostEvents + std::atoi(failure->c_str() + leftOut + std::string(kLeftOutWord).size());
    }
  }
  std::ostringstream said;
  if (Outcome(host, frontEnd, result, said) != kWritten) {
    std::string line = said.str().substr(std::string(kFailurePrefix).size());
    return InputFailure("a part of the timeline could not be counted: " + line.substr(0, line.find('\n')));
  }
  Result<std::string> bytes = ReadListFile(*counted.output);
  if (!Succeeded(bytes)) return FailureOf(bytes);
  int events = 0;
  ReadGvgListEvents(std::get<std::string>(bytes), project.frameRate,
                    [&events](const GvgEvent&, bool inBReel) {
                      if (!inBReel) ++events;
                    });
  return events;
}

/// `path` with "_k" before its extension: OUT.EDL becomes OUT_2.EDL.
std::string Numbered(const std::string& path, size_t k) {
  fs::path p(path);
  return (p.parent_path() / (p.stem().string() + "_" + std::to_string(k) + p.extension().string())).string();
}

/// The EDL's name when -o gives none: the project's name upper-cased and
/// made a safe file name, as the module offers it.
std::string DefaultEdlName(const std::string& projectName) {
  std::string name = projectName;
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return SafeDefaultName(name + ".EDL");
}

/// The options of part `k` (from 1) of `count`: its files, title and start.
ExportOptions PartOptions(const ExportOptions& options, const ExportInput& input, const RecordSpan& span,
                          size_t k, size_t count, bool dropFrame) {
  ExportOptions part = options;
  int rate = input.project.frameRate;
  part.output = Numbered(options.output.value_or(DefaultEdlName(input.project.name)), k);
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

/// What a run of the parts that ended well says.
void ReportParts(const ExportOptions& options, AppHost& host, const ExportInput& input,
                 const std::string& warnings, const std::string& shown, std::ostream& err) {
  const SettingsStore& settings = host.Settings();
  if (!settings.Warning().empty()) err << "gvedl: warning: " << settings.Warning() << "\n";
  if (!options.quiet && !input.formatNote.empty()) err << "gvedl: " << input.formatNote << "\n";
  if (!options.quiet && !input.rateNote.empty()) err << "gvedl: " << input.rateNote << "\n";
  err << warnings << shown;
  if (options.quiet) return;
  for (const FinishedFile& file : host.Finished()) err << "gvedl: wrote " << file.path << "\n";
  // The module hands a part's separate B-reel list over before its EDL.
  const FinishedFile* bReelList = nullptr;
  for (const FinishedFile& file : host.Finished()) {
    if (file.role == OutputRole::kBReelList) {
      bReelList = &file;
      continue;
    }
    PrintExportSummary(&file, bReelList, host.ProjectRate(), err);
    bReelList = nullptr;
  }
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
                            const std::string& settingsFolder) {
  Result<nlohmann::json> document = DocumentOf(options, input);
  if (!Succeeded(document)) return FailureOf(document);
  SplitPlan plan{std::make_unique<ProjectParts>(std::move(std::get<nlohmann::json>(document))), {}};
  ScratchFolder scratch;
  if (scratch.Path().empty())
    return OutputFailure("--split: no scratch folder can be made in the temporary folder");
  // The scratch runs read the remembered choices and leave the real ones as they were.
  std::error_code ignored;
  if (fs::is_directory(settingsFolder, ignored)) {
    fs::copy(settingsFolder, scratch.Path() / "settings", fs::copy_options::recursive, ignored);
  }
  const ProjectParts& project = *plan.project;
  EventCounter count = [&](const RecordSpan& span) {
    return CountPartEvents(project, span, options, input, scratch.Path());
  };
  Result<std::vector<RecordSpan>> parts =
      PlanParts(project.CutPlaces(), project.End(), options.splitEvents.value_or(kMostEvents), count);
  if (!Succeeded(parts)) return FailureOf(parts);
  plan.parts = std::move(std::get<std::vector<RecordSpan>>(parts));
  return plan;
}

int WriteSplit(const ExportOptions& options, const ExportInput& input, const SplitPlan& plan, AppHost& host,
               const std::string& warnings, std::ostream& err) {
  const std::vector<RecordSpan>& parts = plan.parts;
  // Every part counts its start alike: as asked, else as remembered.
  const std::optional<EdlOutputChoices>& remembered = host.Settings().RememberedChoices();
  bool dropFrame = options.answers.dropFrame.value_or(remembered && remembered->dropFrame != 0) &&
                   input.project.frameRate == 30;
  std::vector<LoadedProject> projects;
  std::vector<std::unique_ptr<HeadlessFrontEnd>> frontEnds;
  std::ostringstream shown;
  for (size_t k = 1; k <= parts.size(); ++k) {
    Result<LoadedProject> part = LoadPart(*plan.project, parts[k - 1], input);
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
  if (Result<size_t> committed = host.Files().Commit(); !Succeeded(committed)) {
    return Fail(err, kNotWritten, FailureOf(committed).message);
  }
  ReportParts(options, host, input, warnings, shown.str(), err);
  return kWritten;
}
