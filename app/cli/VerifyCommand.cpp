/*
 * Binds the command line to a VerifyOptions, then compares one list with the timeline its input
 * gives. RunVerify checks the paths, reads the list, the optional B-reel list and the input, and
 * returns at the first failure with one status for all of them. Nothing goes to `out` until the
 * comparison is done. The differences it yields are then printed by kind, counted on one line,
 * written as JSON when asked, and decide the exit status.
 */
#include "app/cli/VerifyCommand.h"

#include <CLI/CLI.hpp>

#include "app/cli/CommandFailure.h"
#include "app/cli/ExitStatus.h"
#include "app/cli/ListVerification.h"
#include "app/cli/OptionHelpers.h"
#include "app/cli/OutputNotInput.h"
#include "app/cli/StandardInput.h"
#include "app/files/InputFile.h"
#include "app/host/EffectModules.h"
#include "app/settings/SettingsStore.h"
#include "app/text/MessageText.h"
#include "app/text/TimeCodes.h"

namespace {

/// The differences, a heading line for each kind and its lines beneath it.
void PrintGrouped(const PlayedDifferences& differences, std::ostream& out) {
  for (size_t i = 0; i < differences.size(); ++i) {
    // A heading is due only where the kind changes from the line before, and nothing here sorts.
    // Kinds in the order A, A, B give two headings, while A, B, A would give three, so equal kinds
    // must arrive side by side.
    if (i == 0 || differences[i].kind != differences[i - 1].kind) out << differences[i].kind << ":\n";
    out << "  " << OneLineForMessage(differences[i].message) << "\n";
  }
}

}  // namespace

// CLI11 keeps references to the fields of `o` and fills them when it parses, so `o` must outlive
// the parse.
void AddVerifyOptions(CLI::App& command, VerifyOptions& o) {
  // Names without dashes are positional, filled in the order they are added: LIST must stay before
  // INPUT.
  command.add_option("LIST", o.list, "the GVG list to verify")->required()->type_name("LIST.EDL");
  command.add_option("INPUT", o.input, "the project (.json) or timeline it should play")
      ->required()
      ->type_name("FILE");
  AddPath(command, "--b-reel", o.bReel, "LIST", "the B-reel list its B.REEL events were dubbed onto");
  // Kept as text here; RunVerify checks that it is a timecode.
  command
      .add_option("--start", o.answers.start,
                  "the list's start, as the export had it (default: the timeline's, else 01:00:00:00)")
      ->type_name("TIMECODE");
  AddSwitch(command, "--drop-frame", "--no-drop-frame", &o.answers.dropFrame, "the start counted drop-frame",
            "counted non-drop (default: as the list counts)");
  AddChoice(command, "--audio", kAudioWords, &o.answers.audioProcessing,
            "the export's audio processing (says which differences it made)");
  // Taken so that an export's command line can be given as it was; they change nothing compared.
  command.add_option("--title", o.answers.title, "the list's title (not compared)")->type_name("TEXT");
  AddChoice(command, "--level-notes", kLevelNoteWords, &o.answers.levelNotes, "level notes (not compared)");
  AddSwitch(command, "--b-roll", "--no-b-roll", &o.answers.bRoll, "B-reel list made (not compared)",
            "none made");
  AddSwitch(command, "--b-roll-file", "--b-roll-inline", &o.answers.bRollInSeparateFile,
            "the B-reel list in a file of its own (give it with --b-reel)", "the B-reel list in the list");
  AddPath(command, "--warnings-json", o.warningsJson, "FILE|-", "also write every difference as JSON");
  AddPath(command, "--effects", o.effectFolders, "DIR",
          "a folder of effect module descriptions (repeatable): the effects' names compared");
  AddSettingsFolder(command, o.settingsFolder);
  AddInputOptions(command, o.inputOptions);
}

int RunVerify(const VerifyOptions& options, std::ostream& out, std::ostream& err) {
  // Done before any file is read, so that a refused JSON path ends the run with nothing touched. A
  // new option that names a file to read belongs in `inputs` too.
  if (options.warningsJson) {
    std::vector<NamedFile> inputs = {{"LIST", options.list}, {"INPUT", options.input}};
    if (options.bReel) inputs.push_back({"--b-reel", *options.bReel});
    if (Result<Done> apart = CheckOutputsApart(inputs, {{"--warnings-json", *options.warningsJson}});
        !Succeeded(apart)) {
      return Fail(err, kListUnreadable, FailureOf(apart).message);
    }
  }
  Result<std::string> list = ReadListInput(options.list);
  if (!Succeeded(list)) {
    return Fail(err, kListUnreadable,
                "cannot read " + EscapeForMessage(options.list) + ": " + FailureOf(list).message);
  }
  // The B-reel part stays nullopt without --b-reel, which keeps "none given" distinct from a list
  // with no bytes.
  ListBytes bytes{std::get<std::string>(list), std::nullopt};
  if (options.bReel) {
    Result<std::string> bReel = ReadListFile(*options.bReel);
    if (!Succeeded(bReel)) {
      return Fail(err, kListUnreadable,
                  "cannot read " + EscapeForMessage(*options.bReel) + ": " + FailureOf(bReel).message);
    }
    bytes.bReel = std::get<std::string>(bReel);
  }
  if (options.answers.start) {
    std::string why;
    // Parsed only for the check and its reason: the value is dropped, and VerifyListBytes gets the
    // text in `answers`.
    if (!ParseStrictTimecode(*options.answers.start, &why)) {
      return Fail(err, kListUnreadable, "--start " + QuoteForMessage(*options.answers.start) + ": " + why);
    }
  }
  Warnings ignored;  // what the import says is export's to say, not the comparison's
  Result<ExportInput> input =
      ReadExportInput(options.input, options.inputOptions, kDefaultMaxProjectBytes, &ignored);
  if (!Succeeded(input)) return Fail(err, kListUnreadable, FailureOf(input).message);
  // The codes the list was written with: the table of the settings named, else the default one.
  SettingsStore settings;
  // Only a folder named by the option is set; wipe-codes, by contrast, passes its option through
  // ResolveSettingsFolder.
  if (options.settingsFolder) {
    if (Result<Done> set = settings.SetFolder(*options.settingsFolder); !Succeeded(set)) {
      return Fail(err, kListUnreadable, FailureOf(set).message);
    }
  }
  // Lent by pointer to the comparison, so it must live until that call ends; with no --effects it
  // is passed with no folder added.
  EffectModules effects;
  for (const std::string& folder : options.effectFolders) effects.AddFolder(folder);
  PlayedDifferences differences = VerifyListBytes(std::get<ExportInput>(input), bytes, options.answers, false,
                                                  WrittenWith(settings.WipeCodes(), &effects));
  PrintGrouped(differences, out);
  out << EscapeForMessage(options.list) << ": " << DifferenceSummary(differences) << "\n";
  if (options.warningsJson) {
    if (Result<Done> written = WriteWarningsJson(*options.warningsJson, {}, differences, out);
        !Succeeded(written)) {
      // The differences are already on `out` by now, yet a failed JSON write replaces the status
      // they would have given.
      return Fail(err, kListUnreadable, FailureOf(written).message);
    }
  }
  return differences.empty() ? kListClean : kListProblems;
}
