#include "app/cli/ExportCommand.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "app/cli/ExitStatus.h"
#include "app/cli/ExportSummary.h"
#include "app/cli/OptionHelpers.h"
#include "app/cli/PictureCommand.h"
#include "app/cli/ReelOptions.h"
#include "app/cli/ReelTable.h"
#include "app/cli/WarningReport.h"
#include "app/dialogs/HeadlessFrontEnd.h"
#include "app/dialogs/TerminalFrontEnd.h"
#include "app/dialogs/TerminalScreen.h"
#include "app/host/AppHost.h"
#include "app/host/EffectModules.h"
#include "app/host/InterruptCleanup.h"
#include "app/project/ProjectLoader.h"
#include "app/project/ProjectWarnings.h"
#include "app/settings/SettingsStore.h"
#include "app/text/Charset.h"
#include "app/text/TimeCodes.h"
#include "module/export/ExportEntry.h"

namespace {

int Fail(std::ostream& err, int status, const std::string& message) {
  err << "gvedl: " << message << "\n";
  return status;
}

/// The module loaded into our host for the length of one export.
class LoadedModule {
 public:
  explicit LoadedModule(AppHost& host) {
    BindHost(&host);
    LibraryInit(host.LoadModule(&ModuleResources()));
  }
  ~LoadedModule() {
    WEP(0);
    BindHost(nullptr);
  }
  LoadedModule(const LoadedModule&) = delete;
  LoadedModule& operator=(const LoadedModule&) = delete;
};

/// Why the outputs named on the command line cannot be written as asked,
/// found before anything is made; empty when they can. (The host refuses
/// the same for names that a dialog gives.)
std::string OutputsProblem(const ExportOptions& options) {
  for (const auto* output : {&options.output, &options.bReelOutput}) {
    if (*output && NameSameFile(**output, options.project)) return HeldDocumentMessage(**output);
  }
  if (options.output && options.bReelOutput && NameSameFile(*options.output, *options.bReelOutput)) {
    return "-o " + *options.output + " and --b-reel-output " + *options.bReelOutput +
           " name the same file; the B-reel list needs a file of its own";
  }
  return "";
}

/// Why the reel table cannot be written as asked; empty when it can.
std::string ReelTableProblem(const ExportOptions& options) {
  if (!options.reelTable) return "";
  const std::string& table = *options.reelTable;
  if (options.output == kStandardOutputName) {
    return "--reel-table reads the EDL back from its file: give -o a file, not -";
  }
  if (NameSameFile(table, options.project)) return HeldDocumentMessage(table);
  for (const auto* output : {&options.output, &options.bReelOutput}) {
    if (*output && table != kStandardOutputName && NameSameFile(**output, table)) {
      return "--reel-table " + table + " names an EDL output; the table needs a file of its own";
    }
  }
  return "";
}

/// Why --start is not a time of the project; empty when it is (or not given).
std::string StartProblem(const ExportOptions& options, int frameRate) {
  if (!options.start) return "";
  std::string why;
  auto fields = ParseStrictTimecode(*options.start, &why);
  if (fields) why = TimecodeProblem(*fields, frameRate, options.dropFrame.value_or(false));
  return why.empty() ? "" : "--start \"" + *options.start + "\": " + why;
}

/// The exit status of a finished run, from what the host saw of it; nothing
/// is printed for a run that ends well.
int Outcome(AppHost& host, const HeadlessFrontEnd& frontEnd, int16_t result, std::ostream& err) {
  if (!frontEnd.Refusal().empty()) return Fail(err, kBadInput, frontEnd.Refusal());
  if (!host.Files().Errors().empty()) return Fail(err, kNotWritten, host.Files().Errors().front());
  if (host.FailureShown()) {
    return Fail(err, kIncomplete,
                "the export could not complete: " + host.FailureText() + "; nothing was written");
  }
  if (result != 0) return Fail(err, kCancelled, "export cancelled; nothing was written");
  if (host.Memory().LiveBlocks() != 0) {
    return Fail(err, kIncomplete,
                "internal error: " + std::to_string(host.Memory().LiveBlocks()) +
                    " memory blocks were left after the export; nothing was written");
  }
  if (!host.Files().Commit()) return Fail(err, kNotWritten, host.Files().Errors().front());
  return kWritten;
}

/// The remembered choices that the run took because no option gave them, as
/// options: "--audio follows, --no-drop-frame"; empty when it took none.
std::string ChoicesTakenFromMemory(const ExportOptions& options, const SettingsStore& settings,
                                   int frameRate) {
  if (!settings.ChoicesRead()) return "";
  const EdlOutputChoices& remembered = *settings.ChoicesRead();
  ChoiceOptions named = OptionsOf(remembered);
  bool bRoll = options.bRoll.value_or(remembered.createBRoll != 0);
  const struct {
    bool taken;
    const std::string& option;
  } kChoices[] = {
      {!options.audioProcessing, named.audio},
      {!options.levelNotes, named.levelNotes},
      // Drop frame means something at 30 fps only, the file choice with B-roll only.
      {!options.dropFrame && frameRate == 30, named.dropFrame},
      {!options.bRoll, named.bRoll},
      {!options.bRollInSeparateFile && bRoll, named.bRollFile},
  };
  std::string taken;
  for (const auto& choice : kChoices) {
    if (choice.taken) taken += (taken.empty() ? "" : ", ") + choice.option;
  }
  return taken;
}

/// What a run that ended well says: what the dialog showed, the choices it
/// took from memory, and the files written.
void ReportWritten(const ExportOptions& options, AppHost& host, const HeadlessFrontEnd& frontEnd,
                   const std::string& shown, std::ostream& err) {
  err << shown;
  if (options.quiet) return;
  std::string taken = ChoicesTakenFromMemory(options, host.Settings(), host.ProjectRate());
  if (!taken.empty()) {
    err << "gvedl: remembered choices from " << host.Settings().Folder() << ": " << taken << "\n";
  }
  for (const auto& path : frontEnd.Finished()) {
    err << "gvedl: wrote " << (path == kStandardOutputName ? "the EDL to standard output" : path) << "\n";
  }
}

}  // namespace

void AddExportOptions(CLI::App& command, ExportOptions& o) {
  command.add_option("PROJECT", o.project, "the project (.json) or a timeline (.otio, .edl)")
      ->required()
      ->type_name("FILE");
  AddPath(command, "-o,--output", o.output, "FILE|-",
          "the EDL, - for standard output (default: NAME.EDL, upper-cased, here)");
  AddPath(command, "--b-reel-output", o.bReelOutput, "FILE",
          "the separate B-reel EDL (default: the EDL's name + .BREEL)");
  command.add_option("--title", o.title, "default: the project's name")->type_name("TEXT");
  static const CLI::Validator kTimecode(
      [](std::string& text) {
        std::string why;
        return ParseStrictTimecode(text, &why) ? std::string() : "\"" + text + "\": " + why;
      },
      "", "");
  command.add_option("--start", o.start, "HH:MM:SS:FF, or HH:MM:SS;FF drop frame (default 01:00:00:00)")
      ->check(kTimecode)
      ->type_name("TIMECODE");
  AddSwitch(command, "--drop-frame", "--no-drop-frame", &o.dropFrame, "count 30 fps time codes drop-frame",
            "count them non-drop");
  AddChoice(command, "--audio", kAudioWords, &o.audioProcessing, "audio processing");
  AddChoice(command, "--level-notes", kLevelNoteWords, &o.levelNotes, "level notes");
  AddSwitch(command, "--b-roll", "--no-b-roll", &o.bRoll, "create the B-reel list", "no B-reel list");
  AddSwitch(command, "--b-roll-file", "--b-roll-inline", &o.bRollInSeparateFile,
            "the B-reel list in a file of its own", "the B-reel list in the EDL");
  AddPath(command, "--effects", o.effectFolders, "DIR",
          "a folder of effect module descriptions (repeatable)");
  AddSettingsFolder(command, o.settingsFolder);
  command.add_flag("--interactive", o.interactive, "the EDL Output dialog in the terminal");
  command.add_flag("--strict", o.strict, "warnings are errors: nothing is written");
  command.add_option("--max-project-size", o.maxProjectSize, "largest project file read (default 256MB)")
      ->transform(CLI::AsSizeValue(false))
      ->type_name("SIZE");
  command.add_flag("-q,--quiet", o.quiet,
                   "say nothing of remembered choices, files written or their summary");
  AddPath(command, "--picture", o.picture, "FILE.svg", "also draw the EDL written as an SVG image");
  AddPath(command, "--reel-table", o.reelTable, "FILE.csv|-",
          "also write the reels the EDL shows and their sources, as CSV");
}

int RunExport(const ExportOptions& options, const InputOptions& input) {
  AppHost host;
  return RunExport(options, input, host, std::cerr);
}

int RunExport(const ExportOptions& given, const InputOptions& input, AppHost& host, std::ostream& err) {
  // From here on an interrupt removes the staged outputs before the command ends.
  InterruptCleanup cleanup;
  ExportOptions options = given;  // an imported timeline fills in the defaults it has
  if (options.interactive && !HaveTerminal()) {
    return Fail(err, kBadInput, "--interactive needs a terminal: standard input and output must both be one");
  }
  if (std::string problem = OutputsProblem(options); !problem.empty()) return Fail(err, kBadInput, problem);
  if (std::string problem = ReelTableProblem(options); !problem.empty()) return Fail(err, kBadInput, problem);
  Warnings found;                         // the importer's, then the project's
  std::optional<ImportedReels> imported;  // an imported timeline's reels
  ProjectLoad load = LoadExportInput(input, &options, &found, &imported);
  if (auto* message = std::get_if<std::string>(&load)) return Fail(err, kBadInput, *message);
  if (auto* full = std::get_if<ProjectOutOfMemory>(&load)) return Fail(err, kIncomplete, full->message);
  LoadedProject& project = std::get<LoadedProject>(load);
  if (std::string problem = StartProblem(options, project.frameRate); !problem.empty()) {
    return Fail(err, kBadInput, problem);
  }
  // Warnings wait for the run to end well: a run that fails says one line only.
  // Under --strict they are the failure, said at once.
  std::ostringstream warnings;
  Warnings projectWarnings = ProjectWarnings(*project.store);
  // The layout says in the timeline's terms (track, record time) what a wipe
  // without a code becomes; the project's check would name project frames.
  if (imported) {
    std::erase_if(projectWarnings, [](const Warning& w) { return w.kind == "wipe-as-dissolve"; });
  }
  found.insert(found.end(), projectWarnings.begin(), projectWarnings.end());
  if (!ReportWarnings(found, options.strict, options.strict ? err : warnings)) {
    return kBadInput;
  }

  std::error_code ignored;
  std::string projectPath = std::filesystem::weakly_canonical(options.project, ignored).string();
  host.SetProject(project.store.get(), project.frameRate, project.name, projectPath);
  if (!host.Settings().SetFolder(ResolveSettingsFolder(options.settingsFolder))) {
    return Fail(err, kBadInput, host.Settings().Error());
  }
  for (const auto& folder : options.effectFolders) host.Effects().AddFolder(folder);

  // What the dialogs show is held back: a run that fails says one line only.
  std::ostringstream shown;
  std::unique_ptr<HeadlessFrontEnd> frontEnd = options.interactive
                                                   ? std::make_unique<TerminalFrontEnd>(options, shown)
                                                   : std::make_unique<HeadlessFrontEnd>(options, shown);
  host.SetFrontEnd(frontEnd.get());

  // The host's name for the project, in the module's 8-bit text.
  std::string hostReference = Utf8To1252(project.name).value_or(project.name);
  ExportRequest request{project.store->Handle(), static_cast<int16_t>(project.frameRate),
                        hostReference.c_str()};
  ExportRequest* requestPointer = &request;
  int16_t result = 0;
  {
    LoadedModule module(host);
    result = XEXPORT(0, &requestPointer);
  }
  int status = Outcome(host, *frontEnd, result, err);
  if (status != kWritten) return status;
  err << warnings.str();
  if (!host.Settings().Warning().empty()) err << "gvedl: warning: " << host.Settings().Warning() << "\n";
  if (!host.Settings().Error().empty()) err << "gvedl: warning: " << host.Settings().Error() << "\n";
  if (imported) PrintReelChoices(*imported, err);
  ReportWritten(options, host, *frontEnd, shown.str(), err);
  std::optional<std::string> edl;  // read back only where it is needed
  if (!options.quiet || options.reelTable) edl = WrittenEdl(frontEnd->Finished(), project.frameRate);
  if (!options.quiet) PrintExportSummary(frontEnd->Finished(), project.frameRate, err);
  if (!options.quiet && edl) PrintReelSummary(*edl, project.frameRate, imported ? &*imported : nullptr, err);
  if (options.reelTable) {
    ReelSources sources = imported ? SourcesOfImport(*imported) : SourcesOfProject(*project.store);
    std::optional<std::string> failed =
        edl ? WriteReelTable(*options.reelTable, *edl, project.frameRate, sources, std::cout)
            : std::optional<std::string>("--reel-table: the EDL written cannot be read back");
    if (failed) return Fail(err, kNotWritten, *failed);
  }
  if (options.picture) {
    return DrawExportPicture(frontEnd->Finished(), project.frameRate, *options.picture, std::cout, err);
  }
  return kWritten;
}
