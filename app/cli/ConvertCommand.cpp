/*
 * Turns one input into the editorial timeline and writes it as OTIO, a CMX 3600 list or project
 * JSON. RunConvert settles the output format and checks that the file names do not clash before it
 * reads anything; ReadConvertInput then picks a reader by the input's content or name, and
 * OutputText builds the whole result in memory. Writing comes last, so a conversion that fails
 * leaves an existing output alone. Warnings and the note are gathered through pointers along the
 * way and go to err, apart from the converted text.
 */
#include "app/cli/ConvertCommand.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "app/cli/CommandFailure.h"
#include "app/cli/DryRun.h"
#include "app/cli/ExitStatus.h"
#include "app/cli/OptionHelpers.h"
#include "app/cli/OutputNotInput.h"
#include "app/cli/ReelOptions.h"
#include "app/cli/StandardInput.h"
#include "app/cli/WarningReport.h"
#include "app/convert/Cmx3600Writer.h"
#include "app/convert/GvgTimeline.h"
#include "app/convert/OtioWriter.h"
#include "app/convert/ProjectJsonWriter.h"
#include "app/files/InputFile.h"
#include "app/files/InterruptCleanup.h"
#include "app/files/StagedOutputs.h"
#include "app/files/WholeFileOutput.h"
#include "app/text/MessageText.h"

namespace fs = std::filesystem;

namespace {

enum class OutputFormat { kJson, kCmx3600, kOtio };

/// What the output holds: as --to says, else by its extension.
Result<OutputFormat> OutputFormatOf(const ConvertOptions& options) {
  // With --to given this is one of the three words its check lets through, so the last line can
  // take whatever is neither otio nor json as cmx3600.
  std::string word = options.to.value_or("");
  if (!options.to) {
    std::string extension = fs::path(options.output).extension().string();
    // LIST.EDL and list.edl must both give cmx3600; the cast to unsigned char is needed because
    // std::tolower is undefined for most negative values.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == ".json") word = "json";
    if (extension == ".edl") word = "cmx3600";
    if (extension == ".otio") word = "otio";
    // A name without a known extension ends here, and so does - for standard output, which has
    // none: -o - needs --to.
    if (word.empty()) {
      return InputFailure(options.output +
                          ": the extension does not tell what to write (.otio, .edl, .json); give --to");
    }
  }
  if (word == "otio") return OutputFormat::kOtio;
  return word == "json" ? OutputFormat::kJson : OutputFormat::kCmx3600;
}

/// A file read whole (standard input for "-"), its message naming the file.
Result<GvgListFile> ReadList(const std::string& path) {
  if (path == kStandardInputName) {
    Result<std::string> bytes = ReadBoundedInput(std::cin, kDefaultMaxProjectBytes, nullptr);
    if (!Succeeded(bytes)) return FailureOf(bytes);
    return GvgListFile{std::move(std::get<std::string>(bytes)), kStandardInputLabel};
  }
  Result<std::string> bytes = ReadInputText(path, kDefaultMaxProjectBytes, InputKind{"input file", nullptr});
  // The failure is made anew as an input failure so that its message names the file; for standard
  // input above it is passed on as it came.
  if (!Succeeded(bytes)) return InputFailure("cannot read " + path + ": " + FailureOf(bytes).message);
  return GvgListFile{std::move(std::get<std::string>(bytes)), path};
}

/// The editorial timeline of the GVG list `list` and its B-reel list.
Result<EditorialTimeline> ReadListTimeline(const GvgListFile& list, const ConvertOptions& options,
                                           Warnings* warnings, std::string* note) {
  std::optional<GvgListFile> bReel;
  if (options.bReel) {
    Result<GvgListFile> read = ReadList(*options.bReel);
    if (!Succeeded(read)) return FailureOf(read);
    bReel = std::get<GvgListFile>(read);
  }
  return ReadGvgTimeline(list, bReel, options.read.frameRate, warnings, note);
}

/// The timeline on standard input (`text`, no GVG list): of the format
/// --from names, else the one its bytes show, which `*note` then says.
Result<EditorialTimeline> ReadStandardTimeline(const std::string& text, const ConvertOptions& options,
                                               Warnings* warnings, std::string* note) {
  Result<StandardInputText> told = TellStandardInput(text, options.read.from);
  if (!Succeeded(told)) return FailureOf(told);
  const StandardInputText& input = std::get<StandardInputText>(told);
  if (input.format == InputFormat::kProject) {
    return InputFailure(std::string(kStandardInputLabel) +
                        ": is a project; convert reads GVG lists and timelines of other tools");
  }
  // Kept apart from the format note because either may be empty: a "; " goes between them only
  // when both say something.
  std::string rateNote;
  Result<EditorialTimeline> timeline =
      ReadTimelineText(input.format, input.text, kStandardInputLabel, options.read, warnings, &rateNote);
  *note = input.found + (input.found.empty() || rateNote.empty() ? "" : "; ") + rateNote;
  return timeline;
}

/// The input's editorial timeline: a GVG list when its heading says so,
/// else a timeline of another tool chosen as for export.
Result<EditorialTimeline> ReadConvertInput(const ConvertOptions& options, Warnings* warnings,
                                           std::string* note) {
  // The input is read whole before its format is known, because the GVG heading is looked for in
  // the text itself. This comes before --from and the extension, so a GVG list named .edl is still
  // read as one.
  Result<GvgListFile> read = ReadList(options.input);
  if (!Succeeded(read)) return FailureOf(read);
  const GvgListFile& file = std::get<GvgListFile>(read);
  if (LooksLikeGvgList(file.text)) return ReadListTimeline(file, options, warnings, note);
  if (options.bReel) return InputFailure("--b-reel: " + options.input + " is not a GVG list");
  // Standard input cannot be read twice, so the text already read is handed on; for a named file
  // ReadInputTimeline below gets the path instead.
  if (options.input == kStandardInputName) return ReadStandardTimeline(file.text, options, warnings, note);
  Result<InputFormat> format = FormatOf(options.input, options.read.from);
  if (!Succeeded(format)) return FailureOf(format);
  if (std::get<InputFormat>(format) == InputFormat::kProject) {
    return InputFailure(options.input +
                        ": is a project already; convert reads GVG lists, .otio and .edl files");
  }
  return ReadInputTimeline(std::get<InputFormat>(format), options.input, options.read,
                           kDefaultMaxProjectBytes, warnings, note);
}

/// Refuses a --reel-table that cannot be written: only a CMX 3600 list has
/// reels of its own, and the table needs a file of its own.
Result<Done> CheckReelTable(const ConvertOptions& options, OutputFormat format) {
  if (!options.reelTable) return Done{};
  const std::string& table = *options.reelTable;
  if (format != OutputFormat::kCmx3600)
    return InputFailure("--reel-table: only a CMX 3600 list has reels of its own (.edl, --to cmx3600)");
  if (table == kStandardOutputName && options.output == kStandardOutputName)
    return InputFailure("--reel-table - and -o - cannot both go to standard output");
  if (table != kStandardOutputName && NameSameFile(table, options.output))
    return InputFailure("--reel-table " + table + " names the output; the table needs a file of its own");
  return CheckOutputNotInput("--reel-table", table, options.input);
}

/// The text of `timeline` as `format` holds it; a CMX 3600 list's reel
/// table goes to `*reelTable`.
Result<std::string> OutputText(OutputFormat format, const EditorialTimeline& timeline,
                               const ConvertOptions& options, Warnings* warnings, std::string* reelTable) {
  // An explicit frame rate wins, then the timeline's own rate rounded to a whole number, then 30:
  // a timeline at 29.97 gives 30 and one at 23.976 gives 24.
  int rate =
      options.read.frameRate.value_or(timeline.rate ? static_cast<int>(std::lround(*timeline.rate)) : 30);
  if (format == OutputFormat::kCmx3600) {
    // The one branch that fills reelTable; CheckReelTable has refused --reel-table for the other
    // formats, so their empty table is not written.
    Cmx3600Text list = WriteCmx3600List(timeline, rate, timeline.dropFrame.value_or(false), warnings);
    *reelTable = std::move(list.reelTable);
    return std::move(list.text);
  }
  if (format == OutputFormat::kOtio) return WriteOtio(timeline, rate);
  // OTIO takes the timeline as it is; a project needs it laid out first, which can fail and can
  // add warnings of its own.
  Result<LayoutOptions> layout = LayoutOptionsOf(options.read);
  if (!Succeeded(layout)) return FailureOf(layout);
  Result<LaidOutTimeline> laid = LayOutTimeline(timeline, std::get<LayoutOptions>(layout), warnings);
  if (!Succeeded(laid)) return Failure{options.input + ": " + FailureOf(laid).message, FailureOf(laid).kind};
  return ProjectJsonText(std::get<LaidOutTimeline>(laid).project);
}

}  // namespace

void AddConvertOptions(CLI::App& command, ConvertOptions& o) {
  command.add_option("INPUT", o.input, "a GVG list, or a timeline (.otio, .edl); - reads standard input")
      ->required()
      ->type_name("FILE");
  AddPath(command, "-o,--output", o.output, "FILE|-", "the file to write, - for standard output")->required();
  // OutputFormatOf relies on this list: a word added here without a case there would be written as
  // a CMX 3600 list.
  command.add_option("--to", o.to, "what to write (default: by the output's extension)")
      ->check(CLI::IsMember({"otio", "cmx3600", "json"}))
      ->type_name("otio|cmx3600|json");
  AddPath(command, "--b-reel", o.bReel, "LIST", "the B-reel list the input's B.REEL events were dubbed onto");
  AddPath(command, "--reel-table", o.reelTable, "FILE.csv|-",
          "write the CMX 3600 list's reels and the sources they stand for");
  AddInputOptions(command, o.read);
  AddDryRun(command, o.dryRun);
}

int RunConvert(const ConvertOptions& options, std::ostream& out, std::ostream& err) {
  // From here on an interrupt removes the staged output before the command ends.
  InterruptCleanup cleanup;
  Result<OutputFormat> format = OutputFormatOf(options);
  if (!Succeeded(format)) return Fail(err, FailureOf(format));
  std::vector<NamedFile> inputs = {{"INPUT", options.input}};
  if (options.bReel) inputs.push_back({"--b-reel", *options.bReel});
  if (Result<Done> apart = CheckOutputsApart(inputs, {{"-o", options.output}}); !Succeeded(apart)) {
    return Fail(err, FailureOf(apart));
  }
  // Needs the format, so it follows OutputFormatOf, but it still comes before the input is read,
  // so a bad option fails early.
  if (Result<Done> table = CheckReelTable(options, std::get<OutputFormat>(format)); !Succeeded(table)) {
    return Fail(err, FailureOf(table));
  }
  // Both the reading and OutputText can add to these; they are reported once the text is ready, so
  // a failed conversion prints its failure without them.
  Warnings warnings;
  std::string note;
  Result<EditorialTimeline> timeline = ReadConvertInput(options, &warnings, &note);
  if (!Succeeded(timeline)) return Fail(err, FailureOf(timeline));
  std::string reelTable;
  Result<std::string> text = OutputText(std::get<OutputFormat>(format), std::get<EditorialTimeline>(timeline),
                                        options, &warnings, &reelTable);
  if (!Succeeded(text)) return Fail(err, FailureOf(text));
  // The false stands where an export passes its --strict: warnings are told but do not stop the
  // writing.
  ReportWarnings(warnings, false, err);
  // The main output goes first; if the reel table then fails, the output is already written and
  // the status is still kNotWritten.
  if (Result<size_t> written = WriteOutput(options.output, std::get<std::string>(text), out, options.dryRun);
      !Succeeded(written)) {
    return Fail(err, kNotWritten, FailureOf(written).message);
  }
  // The reel table is a file too: a dry run makes none.
  if (options.reelTable && !options.dryRun) {
    if (Result<size_t> written = WriteWholeFile(*options.reelTable, reelTable, out); !Succeeded(written)) {
      return Fail(err, kNotWritten, "--reel-table: " + FailureOf(written).message);
    }
  }
  if (!note.empty()) err << "gvedl: " << note << "\n";
  // Output sent to standard output is not announced; messages go to err, so they do not mix with
  // converted text on out.
  if (options.output != kStandardOutputName)
    err << "gvedl: " << WroteWord(options.dryRun) << EscapeForMessage(options.output) << "\n";
  return kWritten;
}
