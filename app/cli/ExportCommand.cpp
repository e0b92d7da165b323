#include "app/cli/ExportCommand.h"

#include <malloc.h>

#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "app/cli/AudioChoice.h"
#include "app/cli/CommandFailure.h"
#include "app/cli/DryRun.h"
#include "app/cli/ExitStatus.h"
#include "app/cli/ExportOutputs.h"
#include "app/cli/ExportSummary.h"
#include "app/cli/ExportVerification.h"
#include "app/cli/ModuleRun.h"
#include "app/cli/OptionHelpers.h"
#include "app/cli/PictureCommand.h"
#include "app/cli/RangeOption.h"
#include "app/cli/ReelOptions.h"
#include "app/cli/ReelTable.h"
#include "app/cli/RememberedChoices.h"
#include "app/cli/SplitExport.h"
#include "app/cli/StandardInput.h"
#include "app/cli/TimelineStart.h"
#include "app/cli/TitleWarnings.h"
#include "app/cli/WarningReport.h"
#include "app/cli/WrittenFiles.h"
#include "app/dialogs/CommandLineFrontEnd.h"
#include "app/dialogs/HeadlessFrontEnd.h"
#include "app/dialogs/TerminalFrontEnd.h"
#include "app/dialogs/TerminalScreen.h"
#include "app/files/InterruptCleanup.h"
#include "app/host/AppHost.h"
#include "app/host/EffectModules.h"
#include "app/project/ProjectLoader.h"
#include "app/settings/SettingsStore.h"
#include "app/text/Charset.h"
#include "app/text/MessageText.h"
#include "app/text/TimeCodes.h"
#include "module/export/ExportEntry.h"

namespace {

/// Refuses a --start that is not a time of the project.
Result<Done> CheckStart(const DialogAnswers& answers, int frameRate) {
  if (!answers.start) return Done{};
  std::string why;
  auto fields = ParseStrictTimecode(*answers.start, &why);
  if (fields) why = TimecodeProblem(*fields, frameRate, answers.dropFrame.value_or(false));
  if (why.empty()) return Done{};
  return InputFailure("--start \"" + *answers.start + "\": " + why);
}

/// The options with the imported timeline's defaults where the user gave
/// none. Its frame-count mode gives way to one the user chose in an earlier
/// run as well: the dialog shows that.
ExportOptions WithDefaults(ExportOptions options, const TimelineDefaults& defaults, bool remembered) {
  DialogAnswers& answers = options.answers;
  if (!answers.title && !defaults.title.empty()) answers.title = defaults.title;
  if (!answers.dropFrame && defaults.dropFrame && !remembered) answers.dropFrame = defaults.dropFrame;
  if (!answers.start && defaults.startFrame) {
    answers.start = StartText(defaults, answers.dropFrame.value_or(defaults.dropFrame.value_or(false)));
  }
  return options;
}

/// The remembered choices that the run took because no option gave them, as
/// options: "--audio follows, --no-drop-frame"; empty when it took none.
std::string ChoicesTakenFromMemory(const DialogAnswers& answers, const SettingsStore& settings,
                                   int frameRate) {
  if (!settings.ChoicesRead()) return "";
  const EdlOutputChoices& remembered = *settings.ChoicesRead();
  ChoiceOptions named = OptionsOf(remembered);
  bool bRoll = answers.bRoll.value_or(remembered.createBRoll != 0);
  const struct {
    bool taken;
    const std::string& option;
  } kChoices[] = {
      {!answers.audioProcessing, named.audio},
      {!answers.levelNotes, named.levelNotes},
      // Drop frame means something at 30 fps only, the file choice with B-roll only.
      {!answers.dropFrame && frameRate == 30, named.dropFrame},
      {!answers.bRoll, named.bRoll},
      {!answers.bRollInSeparateFile && bRoll, named.bRollFile},
  };
  std::string taken;
  for (const auto& choice : kChoices) {
    if (choice.taken) taken += (taken.empty() ? "" : ", ") + choice.option;
  }
  return taken;
}

/// The reel table of the EDL written, from its list as read back when that
/// is at hand: the sources of an imported timeline's reels, else the
/// project's files. The exit status.
int WriteExportReelTable(const std::string& tablePath, const FinishedFile* edl, const GvgSection* read,
                         const ExportInput& input, int frameRate, std::ostream& err) {
  if (edl == nullptr) return Fail(err, kNotWritten, "--reel-table: the EDL written cannot be read back");
  ReelSources sources = input.reels ? SourcesOfImport(*input.reels) : SourcesOfProject(OutlineOf(input));
  std::optional<std::string> failed =
      WriteReelTable(tablePath, edl->path, frameRate, sources, std::cout, read);
  return failed ? Fail(err, kNotWritten, *failed) : kWritten;
}

/// Stores the choices of a run that ended well (only such a run's are
/// remembered, and not one that wrote nothing); a store that fails is a
/// warning, the files being written.
int KeepChoices(SettingsStore& settings, bool dryRun, std::ostream& err) {
  if (dryRun) return kWritten;
  if (Result<Done> kept = settings.KeepRecords(); !Succeeded(kept)) {
    err << "gvedl: warning: " << FailureOf(kept).message << "\n";
  }
  return kWritten;
}

/// What a run that ended well says: what the settings folder, the import and
/// the dialogs showed, the choices it took from memory, the files written and
/// their summary; then the reel table and the picture, when asked for. The
/// exit status.
int ReportWritten(const ExportOptions& options, AppHost& host, const ExportInput& input,
                  const std::string& shown, const ExportPlayback& playback, const ListFound& found,
                  std::ostream& err) {
  const SettingsStore& settings = host.Settings();
  if (!settings.Warning().empty()) err << "gvedl: warning: " << settings.Warning() << "\n";
  for (const std::string& lost : host.SettingsNotKept()) err << "gvedl: warning: " << lost << "\n";
  if (!options.quiet && !input.formatNote.empty()) err << "gvedl: " << input.formatNote << "\n";
  if (!options.quiet && !input.rateNote.empty()) err << "gvedl: " << input.rateNote << "\n";
  if (input.reels) PrintReelChoices(*input.reels, err);
  err << shown;
  const FinishedFile* edl = host.FinishedOf(OutputRole::kEdl);
  const FinishedFile* bReelList = host.FinishedOf(OutputRole::kBReelList);
  // Said even under -q: a quiet run steered by an earlier one should say so.
  std::string taken = ChoicesTakenFromMemory(options.answers, settings, host.ProjectRate());
  if (!taken.empty()) {
    err << "gvedl: remembered choices from " << EscapeForMessage(settings.Folder()) << ": " << taken << "\n";
  }
  // The EDL and the B-reel list are there already; the picture and the
  // table are made from them, and each is announced once it is there. They
  // are files too: a dry run makes neither.
  if (!options.quiet) PrintWrittenLists(host, options.dryRun, err);
  if (options.picture && !options.dryRun) {
    int drawn = DrawExportPicture(edl, bReelList, host.ProjectRate(), *options.picture, std::cout, err);
    if (drawn != kWritten) return drawn;
    if (!options.quiet) PrintWrote(*options.picture, "the picture", false, err);
  }
  // What the module wrote was read back once; where the EDL went to a
  // device or a pipe, nothing can be read back from there.
  const ListsReadBack* lists = playback.lists ? &*playback.lists : nullptr;
  bool edlFound = lists != nullptr && found(lists->edlPath);
  if (options.reelTable && !options.dryRun) {
    int tabled = WriteExportReelTable(*options.reelTable, edl, edlFound ? &lists->edl.list.main : nullptr,
                                      input, host.ProjectRate(), err);
    if (tabled != kWritten) return tabled;
    if (!options.quiet) PrintWrote(*options.reelTable, "the reel table", false, err);
  }
  if (!options.quiet && lists != nullptr) {
    PrintExportSummary(*lists, found, err);
    PrintPlaybackSummary(playback, lists->edlPath, err);
    if (edlFound)
      PrintReelSummary(lists->edlPath, lists->edl.list.main, input.reels ? &*input.reels : nullptr, err);
  }
  if (options.picture && !options.dryRun) host.AddFinished({*options.picture, OutputRole::kPicture});
  return kWritten;
}

}  // namespace

void AddExportOptions(CLI::App& command, ExportOptions& o) {
  command
      .add_option("PROJECT", o.project,
                  "the project (.json) or a timeline (.otio, .edl); - reads standard input")
      ->required()
      ->type_name("FILE");
  AddPath(command, "-o,--output", o.output, "FILE|-",
          "the EDL, - for standard output (default: NAME.EDL, upper-cased, here)");
  AddPath(command, "--b-reel-output", o.bReelOutput, "FILE",
          "the separate B-reel EDL (default: the EDL's name + .BREEL)");
  command.add_option("--title", o.answers.title, "default: the project's name")->type_name("TEXT");
  static const CLI::Validator kTimecode(
      [](std::string& text) {
        std::string why;
        return ParseStrictTimecode(text, &why) ? std::string() : QuoteForMessage(text) + ": " + why;
      },
      "", "");
  command
      .add_option("--start", o.answers.start, "HH:MM:SS:FF, or HH:MM:SS;FF drop frame (default 01:00:00:00)")
      ->check(kTimecode)
      ->type_name("TIMECODE");
  AddSwitch(command, "--drop-frame", "--no-drop-frame", &o.answers.dropFrame,
            "count 30 fps time codes drop-frame", "count them non-drop");
  AddChoice(command, "--audio", kAudioWords, &o.answers.audioProcessing, "audio processing");
  AddChoice(command, "--level-notes", kLevelNoteWords, &o.answers.levelNotes, "level notes");
  AddSwitch(command, "--b-roll", "--no-b-roll", &o.answers.bRoll, "create the B-reel list", "no B-reel list");
  AddSwitch(command, "--b-roll-file", "--b-roll-inline", &o.answers.bRollInSeparateFile,
            "the B-reel list in a file of its own", "the B-reel list in the EDL");
  AddPath(command, "--effects", o.effectFolders, "DIR",
          "a folder of effect module descriptions (repeatable)");
  AddSettingsFolder(command, o.settingsFolder);
  command.add_flag("--interactive", o.interactive, "the EDL Output dialog in the terminal");
  command.add_flag("--strict", o.strict, "warnings are errors: nothing is written");
  command
      .add_option("--allow", o.allow,
                  "kinds of difference between the list and the timeline --strict accepts")
      ->delimiter(',')
      ->check(CLI::Validator([](std::string& word) { return AllowProblem({word}); }, "KIND,..."))
      ->type_name("KIND,...");
  AddPath(command, "--warnings-json", o.warningsJson, "FILE|-",
          "also write every warning (kind, record times, channel, names, message) as JSON");
  command
      .add_option("--max-project-size", o.maxProjectSize, "largest project file read (default 256MB)")
      // A negative size would wrap round to the largest and turn the limit off.
      ->check(CLI::Validator(
          [](std::string& text) {
            return text.find('-') == std::string::npos
                       ? ""
                       : QuoteForMessage(text) + " is not a size: it is negative";
          },
          "SIZE"))
      ->transform(CLI::AsSizeValue(false))
      ->type_name("SIZE");
  command.add_flag("-q,--quiet", o.quiet, "say nothing of files written or their summary");
  command.add_flag("--no-remember", o.noRemember,
                   "read and keep no remembered choices (also GVEDL_NO_REMEMBER=1); wipe codes still apply");
  AddPath(command, "--picture", o.picture, "FILE.svg", "also draw the EDL written as an SVG image");
  AddPath(command, "--reel-table", o.reelTable, "FILE.csv|-",
          "also write the reels the EDL shows and their sources, as CSV");
  command.add_flag("--split", o.split, "a list past 9999 events written as numbered lists, NAME_1.EDL, ...");
  command
      .add_option("--split-events", o.splitEvents,
                  "the most events each numbered list holds (implies --split)")
      ->check(CLI::Range(1, 9999))
      ->type_name("N");
  command
      .add_option("--range", o.range,
                  "only this part of the timeline, in its record time codes: IN-OUT or IN+DURATION")
      ->type_name("IN-OUT");
  AddDryRun(command, o.dryRun);
}

namespace {

/// An export's steps (the load, the module's run, the read-back and its
/// comparison) each free most of what they took before the next takes as
/// much again, and the process ends soon after: what is freed is kept for
/// the next step, not given back to the system at each free only to be
/// faulted in afresh. Blocks of a few megabytes still go back when freed.
void KeepFreedMemory() {
  constexpr int kKeptBytes = 256 << 20;
  constexpr int kMappedBlockBytes = 4 << 20;
  mallopt(M_TRIM_THRESHOLD, kKeptBytes);
  mallopt(M_MMAP_THRESHOLD, kMappedBlockBytes);
}

}  // namespace

int RunExport(const ExportOptions& options, const InputOptions& input) {
  KeepFreedMemory();
  if (!options.dryRun) {
    AppHost host;
    return RunExport(options, input, host, std::cerr);
  }
  HeldFileSystem held;
  AppHost host(held);
  return RunExport(options, input, host, std::cerr, &held);
}

int RunExport(const ExportOptions& given, const InputOptions& input, AppHost& host, std::ostream& err,
              const HeldFileSystem* held) {
  // From here on an interrupt removes the staged outputs before the command ends.
  InterruptCleanup cleanup;
  if (given.interactive && !HaveTerminal()) {
    return Fail(err, kBadInput, "--interactive needs a terminal: standard input and output must both be one");
  }
  if (Result<Done> outputs = CheckExportOutputs(given, input); !Succeeded(outputs))
    return Fail(err, FailureOf(outputs));
  Warnings found;  // the importer's, then the project's
  Result<ExportInput> read =
      ReadExportInput(given.project, input, given.maxProjectSize.value_or(kDefaultMaxProjectBytes), &found);
  if (!Succeeded(read)) return Fail(err, FailureOf(read));
  LoadedProject& project = std::get<ExportInput>(read).project;
  // Now that the project's name is known, so are the default names; with -o
  // given none is taken, and the outputs are the ones checked already.
  if (!given.output) {
    if (Result<Done> outputs = CheckExportOutputs(given, input, project.name); !Succeeded(outputs)) {
      return Fail(err, FailureOf(outputs));
    }
  }
  if (Result<Done> set = host.Settings().SetFolder(ResolveSettingsFolder(given.settingsFolder));
      !Succeeded(set)) {
    return Fail(err, kBadInput, FailureOf(set).message);
  }
  if (NoRemember(given)) host.Settings().SetChoicesAside();
  const std::optional<TimelineDefaults>& defaults = std::get<ExportInput>(read).defaults;
  ExportOptions options =
      defaults
          ? WithDefaults(given, *defaults, (host.Settings().ChosenOfRemembered() & kChosenDropFrame) != 0)
          : given;
  AudioChoice audio = defaults ? ChooseAudio(&options.answers, *defaults, &found) : AudioChoice{};
  if (defaults) AddPreRollWarning(given.answers, *defaults, &found);
  if (Result<Done> start = CheckStart(options.answers, project.frameRate); !Succeeded(start)) {
    return Fail(err, FailureOf(start));
  }
  if (options.range) {
    RecordClock clock = ClockOf(std::get<ExportInput>(read),
                                ListCountsDropFrame(options.answers, host.Settings(), project.frameRate));
    Result<Done> cut =
        CutToRange(&options, given.answers.start.has_value(), clock, &std::get<ExportInput>(read), &found);
    if (!Succeeded(cut)) return Fail(err, FailureOf(cut));
  }
  // Warnings wait for the run to end well: a run that fails says one line only.
  // Under --strict they are the failure, said at once.
  std::ostringstream warnings;
  AddProjectWarnings(std::get<ExportInput>(read), &found);
  // In the terminal the title may still be changed; its dialog shows it.
  if (!options.interactive) AddTitleWarnings(options.answers.title, project.name, &found);
  // Split, a list past the limit is written whole, in parts.
  if (options.split || options.splitEvents) {
    std::erase_if(found, [](const Warning& w) { return w.kind == "too-many-events"; });
  }
  if (!ReportWarnings(found, options.strict, options.strict ? err : warnings)) {
    return kBadInput;
  }

  std::error_code ignored;
  // Standard input is no file that an output could overwrite.
  std::string projectPath = options.project == kStandardInputName
                                ? std::string()
                                : std::filesystem::weakly_canonical(options.project, ignored).string();
  host.SetProject(project.store.get(), project.frameRate, project.name, projectPath);
  for (const auto& folder : options.effectFolders) host.Effects().AddFolder(folder);
  if (options.split || options.splitEvents) {
    if (Result<Done> split = CheckSplitOptions(options); !Succeeded(split))
      return Fail(err, FailureOf(split));
    Result<SplitPlan> plan = PlanSplit(options, std::get<ExportInput>(read), host.Settings());
    // A timeline that cannot be cut within the limit is a list that cannot be completed.
    if (!Succeeded(plan)) {
      const Failure& failure = FailureOf(plan);
      return Fail(err, failure.kind == Failure::Kind::kInput ? kIncomplete : StatusOf(failure.kind),
                  failure.message);
    }
    if (std::get<SplitPlan>(plan).parts.size() > 1) {
      std::optional<EdlOutputChoices> remembered = host.Settings().RememberedChoices();
      std::string said = options.quiet || audio.line.empty() ? "" : "gvedl: " + audio.line + "\n";
      int status = WriteSplit(options, std::get<ExportInput>(read), std::get<SplitPlan>(plan), host, found,
                              said + warnings.str(), ListReaderOf(held), err);
      KeepOnlyChosen(host.Settings(), remembered, given.answers, false, host.ProjectRate());
      KeepRememberedAudio(host.Settings(), audio, remembered);
      return status == kWritten ? KeepChoices(host.Settings(), options.dryRun, err) : status;
    }
  }

  // What the dialogs show is held back: a run that fails says one line only.
  std::ostringstream shown;
  std::unique_ptr<CommandLineFrontEnd> frontEnd;
  if (options.interactive) {
    frontEnd = std::make_unique<TerminalFrontEnd>(options, shown);
  } else {
    frontEnd = std::make_unique<HeadlessFrontEnd>(options, shown);
  }
  host.SetFrontEnd(frontEnd.get());

  std::optional<EdlOutputChoices> remembered = host.Settings().RememberedChoices();
  // The module's blocks need the room more than the comparison needs the
  // outline kept: a run that ends before its lists are read back (more
  // events than a list holds) would hold it for nothing, and reading it
  // again afterwards costs a fraction of the run.
  std::get<ExportInput>(read).outline.reset();
  int16_t result = RunModule(host, project);
  KeepOnlyChosen(host.Settings(), remembered, given.answers, options.interactive, host.ProjectRate());
  KeepRememberedAudio(host.Settings(), audio, remembered);
  // The lists are read back before they are committed: --strict may refuse them.
  ExportPlayback playback;
  std::ostringstream differences;
  int status = RunFailure(host, *frontEnd, result, err);
  if (status == kWritten) {
    status = VerifyExport(options, std::get<ExportInput>(read), found, host, &playback,
                          options.strict ? err : differences);
  }
  if (status == kWritten) status = Outcome(host, *frontEnd, result, err);
  if (status != kWritten) return status;
  if (!options.quiet && !audio.line.empty()) err << "gvedl: " << audio.line << "\n";
  err << warnings.str() << differences.str();
  status = ReportWritten(options, host, std::get<ExportInput>(read), shown.str(), playback, ListFoundOf(held),
                         err);
  return status == kWritten ? KeepChoices(host.Settings(), options.dryRun, err) : status;
}
