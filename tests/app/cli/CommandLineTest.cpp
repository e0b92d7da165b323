/*
 * Feeds argument lists, without the program's name, to the command line code and compares what
 * comes out. Accepted lines mostly go through ParseCommandLine alone, which gives the chosen
 * command and its options without running it. Refused lines and help go through RunCommandLine
 * with string streams for its two outputs: a refusal returns 2 and writes to the error stream,
 * help returns 0 and writes to the other one. Several tables hold whole messages, so rewording an
 * error, a usage line or an option's help means changing them too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "app/cli/CommandLine.h"

namespace {

using Command = CommandLine::Command;

// The project stands between options, so the parser has to tell fx1, the value of --effects, from
// proj.json, the argument. --no-b-roll and --b-roll-inline go together without conflict because
// they fill two separate answers.
TEST(CommandLine, ExportWithEveryOption) {
  CommandLine line = ParseCommandLine({"export",
                                       "--effects",
                                       "fx1",
                                       "proj.json",
                                       "-o",
                                       "a.edl",
                                       "--b-reel-output",
                                       "b.edl",
                                       "--title",
                                       "Promo \xC3\xA9t\xC3\xA9",
                                       "--start",
                                       "10:00:00;00",
                                       "--drop-frame",
                                       "--audio",
                                       "at-end",
                                       "--level-notes",
                                       "keys",
                                       "--no-b-roll",
                                       "--b-roll-inline",
                                       "--effects",
                                       "fx2",
                                       "--settings",
                                       "cfg",
                                       "--interactive"});
  // An ASSERT, since the field checks below mean nothing for a refused line; the message then says
  // why it was refused.
  ASSERT_EQ(line.command, Command::kExport) << line.message;
  const ExportOptions& o = line.exportOptions;
  EXPECT_EQ(o.project, "proj.json");
  EXPECT_EQ(o.output, "a.edl");
  EXPECT_EQ(o.bReelOutput, "b.edl");
  // \xC3\xA9 is é in UTF-8, and the bytes must arrive as given. A hex escape runs on over any hex
  // digits after it, so it ends here only because t is not one; a letter from a to f in that place
  // would need the literal split.
  EXPECT_EQ(o.answers.title, "Promo \xC3\xA9t\xC3\xA9");
  EXPECT_EQ(o.answers.start, "10:00:00;00");
  EXPECT_EQ(o.answers.dropFrame, true);
  // Words become numbers. For --audio, follows is 1, separately 2 and at-end 3; for --level-notes,
  // none is 1, audio 2, keys 3 and all 4. Only this test covers keys; the other words are in the
  // table of ExportChoices.
  EXPECT_EQ(o.answers.audioProcessing, 3);
  EXPECT_EQ(o.answers.levelNotes, 3);
  EXPECT_EQ(o.answers.bRoll, false);
  EXPECT_EQ(o.answers.bRollInSeparateFile, false);
  // --effects may be repeated: the folders add up in the order given, even with other options
  // between them. --title and --start, in contrast, are refused the second time.
  EXPECT_EQ(o.effectFolders, (std::vector<std::string>{"fx1", "fx2"}));
  EXPECT_EQ(o.settingsFolder, "cfg");
  EXPECT_TRUE(o.interactive);
}

TEST(CommandLine, ExportLeavesWhatIsNotGivenToTheDialog) {
  CommandLine line = ParseCommandLine({"export", "proj.json"});
  ASSERT_EQ(line.command, Command::kExport) << line.message;
  const ExportOptions& o = line.exportOptions;
  // One expectation for ten fields: it holds only when none of them is set, and a failure does not
  // tell which one was.
  EXPECT_FALSE(o.output || o.bReelOutput || o.answers.title || o.answers.start || o.answers.dropFrame ||
               o.answers.audioProcessing || o.answers.levelNotes || o.answers.bRoll ||
               o.answers.bRollInSeparateFile || o.settingsFolder);
  EXPECT_TRUE(o.effectFolders.empty());
  EXPECT_FALSE(o.interactive);
}

TEST(CommandLine, ExportChoices) {
  // The first two rows give each on/off pair in opposite directions, so a flag that had no effect
  // would show up in one of them. The third row joins name and value with =, which must give the
  // same result as two separate words.
  const struct {
    std::vector<std::string> options;
    int audio, notes;
    bool dropFrame, bRoll, separate;
  } kCases[] = {
      {{"--audio", "follows", "--level-notes", "none", "--no-drop-frame", "--b-roll", "--b-roll-file"},
       1,
       1,
       false,
       true,
       true},
      {{"--audio", "separately", "--level-notes", "audio", "--drop-frame", "--no-b-roll", "--b-roll-inline"},
       2,
       2,
       true,
       false,
       false},
      {{"--audio=at-end", "--level-notes=all", "--drop-frame", "--b-roll", "--b-roll-inline"},
       3,
       4,
       true,
       true,
       false},
  };
  for (const auto& c : kCases) {
    std::vector<std::string> arguments = {"export", "p.json"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    CommandLine line = ParseCommandLine(arguments);
    ASSERT_EQ(line.command, Command::kExport) << line.message;
    // options[1] serves as the label because options[0] is --audio in both of the first two rows.
    // It is the audio word there (follows, separately) and --level-notes=all in the third.
    EXPECT_EQ(line.exportOptions.answers.audioProcessing, c.audio) << c.options[1];
    EXPECT_EQ(line.exportOptions.answers.levelNotes, c.notes) << c.options[1];
    EXPECT_EQ(line.exportOptions.answers.dropFrame, c.dropFrame) << c.options[1];
    EXPECT_EQ(line.exportOptions.answers.bRoll, c.bRoll) << c.options[1];
    EXPECT_EQ(line.exportOptions.answers.bRollInSeparateFile, c.separate) << c.options[1];
  }
}

// A wrong value: one line that quotes it.
TEST(CommandLine, BadValuesGiveOneLine) {
  // What is quoted depends on the mistake: a value that does not fit is named itself, of two
  // contradicting flags the later one is named, and for an empty, missing or repeated value it is
  // the option.
  const struct {
    std::vector<std::string> arguments;
    const char* quoted;  // what the message must name
  } kCases[] = {
      {{"export", "p.json", "--audio", "loud"}, "\"loud\""},
      {{"export", "p.json", "--level-notes", "some"}, "\"some\""},
      {{"export", "p.json", "--start", "noon"}, "\"noon\""},
      {{"export", "p.json", "--drop-frame", "--no-drop-frame"}, "--no-drop-frame"},
      {{"export", "p.json", "--b-roll", "--no-b-roll"}, "--no-b-roll"},
      {{"export", "p.json", "--b-roll-file", "--b-roll-inline"}, "--b-roll-inline"},
      {{"export", "p.json", "--settings", ""}, "--settings"},
      {{"export", "p.json", "--title"}, "--title"},
      {{"export", "p.json", "--title", "a", "--title", "b"}, "--title"},
  };
  for (const auto& c : kCases) {
    // New streams for each row, so that the newline count and the empty output are about this row
    // alone.
    std::ostringstream out, err;
    EXPECT_EQ(RunCommandLine(c.arguments, out, err), 2) << c.quoted;
    std::string message = err.str();
    // rfind from position 0 can match only at the very start, so this is a test for a prefix.
    EXPECT_EQ(message.rfind("gvedl: ", 0), 0u) << message;
    // Together with the check of the last character this leaves room for one line only, without
    // the usage block that errors of shape bring.
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
    EXPECT_EQ(message.back(), '\n') << message;
    EXPECT_NE(message.find(c.quoted), std::string::npos) << message;
    EXPECT_EQ(out.str(), "") << c.quoted;
  }
}

// A command line of the wrong shape: the error, the usage line and where
// the help is, with the nearest option when it looks like a slip.
TEST(CommandLine, UsageErrorsShowTheUsageAndThePointerToHelp) {
  // Which usage line belongs to a row depends on how far parsing got: without a known command it
  // is the general one, also for `help frob`; after a known command it is that command's own. Near
  // misses such as exprot, --outpt and --rest get a suggestion, while frob, --bogus and -x get
  // none.
  const struct {
    std::vector<std::string> arguments;
    const char* error;
    const char* usage;
  } kCases[] = {
      {{},
       "gvedl: give a command: export, import, check, info, picture, settings, wipe-codes, convert, verify",
       "gvedl COMMAND [options]"},
      {{"frob"}, "gvedl: unknown command frob", "gvedl COMMAND [options]"},
      {{"exprot", "p.json"},
       "gvedl: unknown command exprot (did you mean export?)",
       "gvedl COMMAND [options]"},
      {{"--frob"}, "gvedl: unknown option --frob", "gvedl COMMAND [options]"},
      {{"help", "frob"}, "gvedl: help: unknown command frob", "gvedl COMMAND [options]"},
      {{"export"}, "gvedl: PROJECT is required", "gvedl export PROJECT [options]"},
      {{"export", "p.json", "q.json"}, "gvedl: unexpected argument q.json", "gvedl export PROJECT [options]"},
      {{"export", "p.json", "--frobnicate"},
       "gvedl: unknown option --frobnicate",
       "gvedl export PROJECT [options]"},
      {{"export", "p.json", "--drop-frames"},
       "gvedl: unknown option --drop-frames (did you mean --drop-frame?)",
       "gvedl export PROJECT [options]"},
      // The unknown option is named, not what follows it.
      {{"export", "--outpt", "x", "p.json"},
       "gvedl: unknown option --outpt (did you mean --output?)",
       "gvedl export PROJECT [options]"},
      {{"export", "p.json", "--outpt=x"},
       "gvedl: unknown option --outpt (did you mean --output?)",
       "gvedl export PROJECT [options]"},
      {{"export", "p.json", "-x"}, "gvedl: unknown option -x", "gvedl export PROJECT [options]"},
      {{"wipe-codes", "--bogus"},
       "gvedl: unknown option --bogus",
       "gvedl wipe-codes [--settings DIR] [NAME=CODE ...] [--reset] [--interactive]"},
      {{"settings", "--rest"},
       "gvedl: unknown option --rest (did you mean --reset?)",
       "gvedl settings [--settings DIR] [--reset]"},
  };
  for (const auto& c : kCases) {
    std::ostringstream out, err;
    EXPECT_EQ(RunCommandLine(c.arguments, out, err), 2) << c.error;
    // The search starts at 6, just past "gvedl ", and so finds the space after the command word:
    // "gvedl export PROJECT [options]" is cut at 12 to "gvedl export".
    std::string command = std::string(c.usage).substr(0, std::string(c.usage).find(' ', 6));
    // The general usage line is cut to "gvedl COMMAND", which is a placeholder and no command; the
    // pointer to the help is then plain "gvedl --help".
    if (command.find("COMMAND") != std::string::npos) command = "gvedl";
    // Compares the whole error text, so an additional line or a missing newline fails as well.
    EXPECT_EQ(err.str(), std::string(c.error) + "\nusage: " + c.usage + "\nsee '" + command + " --help'\n");
    EXPECT_EQ(out.str(), "") << c.error;
  }
}

// Values that begin with a dash are values, not options.
TEST(CommandLine, ValuesOfOptionsAreNotTakenForOptions) {
  // Neither - nor -x- is an option of export, so each can follow its option as a separate word. A
  // word that is an option, such as -q after -o, is refused in that place; OptionErrorsInOurWords
  // has that case.
  CommandLine line =
      ParseCommandLine({"export", "p.json", "-o", "-", "--title", "-x-", "--start=01:00:00:00"});
  ASSERT_EQ(line.command, Command::kExport) << line.message;
  EXPECT_EQ(line.exportOptions.output, "-");
  EXPECT_EQ(line.exportOptions.answers.title, "-x-");
}

TEST(CommandLine, HelpAndVersion) {
  // `shown` is a piece that the output must contain, not all of it. The --version row spells out
  // the number and has to change with it.
  const struct {
    std::vector<std::string> arguments;
    const char* shown;
  } kCases[] = {
      {{"--help"}, "wipe-codes"},
      {{"-h"}, "export"},
      {{"export", "--help"}, "--level-notes"},
      {{"wipe-codes", "--help"}, "--reset"},
      {{"--version"}, "gvedl 0.1.0\n"},
      {{"help"}, "settings"},
      {{"help", "export"}, "--level-notes"},
      {{"settings", "--help"}, "--reset"},
  };
  for (const auto& c : kCases) {
    std::ostringstream out, err;
    // Help that was asked for is a success and leaves the error stream empty, whereas an empty
    // command line is an error with status 2.
    EXPECT_EQ(RunCommandLine(c.arguments, out, err), 0) << c.shown;
    EXPECT_NE(out.str().find(c.shown), std::string::npos) << out.str();
    EXPECT_EQ(err.str(), "");
  }
}

TEST(CommandLine, ExportQuietAndSettings) {
  CommandLine line = ParseCommandLine({"export", "p.json", "-q"});
  ASSERT_EQ(line.command, Command::kExport) << line.message;
  EXPECT_TRUE(line.exportOptions.quiet);
  EXPECT_TRUE(ParseCommandLine({"export", "p.json", "--quiet"}).exportOptions.quiet);
  // The first word is the command, and --settings is its option for the folder.
  CommandLine settings = ParseCommandLine({"settings", "--settings", "cfg", "--reset"});
  ASSERT_EQ(settings.command, Command::kSettings) << settings.message;
  EXPECT_EQ(settings.settingsOptions.settingsFolder, "cfg");
  EXPECT_TRUE(settings.settingsOptions.reset);
}

TEST(CommandLine, WipeCodes) {
  // cfg stands between the two assignments but belongs to --settings, so it must not end up among
  // them.
  CommandLine line = ParseCommandLine({"wipe-codes", "1=X", "--settings", "cfg", "2=Y", "--reset"});
  ASSERT_EQ(line.command, Command::kWipeCodes) << line.message;
  EXPECT_EQ(line.wipeCodesOptions.settingsFolder, "cfg");
  // The parser hands over each NAME=CODE unsplit and in the order given.
  EXPECT_EQ(line.wipeCodesOptions.assignments, (std::vector<std::string>{"1=X", "2=Y"}));
  EXPECT_TRUE(line.wipeCodesOptions.reset);

  // All arguments of wipe-codes are optional, so the bare command is accepted, unlike export
  // without a project.
  CommandLine bare = ParseCommandLine({"wipe-codes"});
  ASSERT_EQ(bare.command, Command::kWipeCodes);
  EXPECT_FALSE(bare.wipeCodesOptions.settingsFolder);
  EXPECT_TRUE(bare.wipeCodesOptions.assignments.empty());
  EXPECT_FALSE(bare.wipeCodesOptions.reset);
}

}  // namespace

namespace {

// What the parser would say in its own terms, said in ours: the option,
// what was given, what it takes, and the option's help line.
TEST(CommandLine, OptionErrorsInOurWords) {
  // Messages are compared to the last character, including the option's help line in parentheses.
  // The same option can take different values by command: --frame-rate knows auto for export but
  // not for check. When the value looks like an option, the advice uses the long name even if the
  // short one was typed: -o -q leads to --output=-q. A repeated --start shows both values and has
  // no help line.
  const struct {
    std::vector<std::string> arguments;
    const char* message;
  } kCases[] = {
      {{"export", "p.json", "--frame-rate", "29.97"},
       "gvedl: --frame-rate: \"29.97\" is not one of auto, 24, 25, 30 (--frame-rate auto|24|25|30: the frame "
       "rate of an imported timeline (default auto: the timeline's own))\n"},
      {{"check", "L.EDL", "--frame-rate", "60"},
       "gvedl: --frame-rate: \"60\" is not one of 24, 25, 30 (--frame-rate 24|25|30: frames per second of "
       "its times (default: as the list shows))\n"},
      {{"export", "p.json", "--audio"},
       "gvedl: --audio needs a value (--audio follows|separately|at-end: audio processing)\n"},
      {{"export", "p.json", "--audio", "--strict"},
       "gvedl: --audio needs a value, and \"--strict\" is an option; a value that begins with - is given as "
       "--audio=--strict (--audio follows|separately|at-end: audio processing)\n"},
      {{"export", "p.json", "-o", "-q"},
       "gvedl: -o needs a value, and \"-q\" is an option; a value that begins with - is given as "
       "--output=-q (-o,--output FILE|-: the EDL, - for standard output (default: NAME.EDL, upper-cased, "
       "here))\n"},
      {{"export", "p.json", "--start", "01:00:00:00", "--start=02:00:00:00"},
       "gvedl: --start is given twice (\"01:00:00:00\" and \"02:00:00:00\"); give it once\n"},
      {{"export", "p.json", "--max-project-size", "abc"},
       "gvedl: --max-project-size: \"abc\" is not a size, such as 64MB, 512kb or 1GB (--max-project-size "
       "SIZE: largest project file read (default 256MB))\n"},
      {{"export", "p.json", "--split-events", "0"},
       "gvedl: --split-events: \"0\" is not a number from 1 to 9999 (--split-events N: the most events each "
       "numbered list holds (implies --split))\n"},
      {{"convert", "a.otio", "-o", "b.edl", "--to", "edl"},
       "gvedl: --to: \"edl\" is not one of otio, cmx3600, json (--to otio|cmx3600|json: what to write "
       "(default: by the output's extension))\n"},
  };
  for (const auto& c : kCases) {
    std::ostringstream out, err;
    EXPECT_EQ(RunCommandLine(c.arguments, out, err), 2) << c.message;
    EXPECT_EQ(err.str(), c.message);
  }
  // Repeatable options and values that only begin with a dash stay values.
  CommandLine line = ParseCommandLine(
      {"export", "p.json", "--effects", "a", "--effects", "b", "--title", "-x-", "--output=-q"});
  ASSERT_EQ(line.command, Command::kExport) << line.message;
  // Joined with =, -q is the value of --output; as a separate word after -o the table above has it
  // refused.
  EXPECT_EQ(line.exportOptions.output, "-q");
}

// The help names each option's values once, as its value name has them.
TEST(CommandLine, HelpShowsEachOptionsValuesOnce) {
  // Goes through Subcommands() rather than a list of names, so a new subcommand is covered without
  // a change here.
  for (const Subcommand& subcommand : Subcommands()) {
    std::ostringstream out, err;
    EXPECT_EQ(RunCommandLine({"help", subcommand.name}, out, err), 0) << subcommand.name;
    // These pieces may not occur anywhere in a help text, whatever the reason, so an option's
    // description has to avoid them too. The list is fixed: another kind of doubled value name
    // goes unnoticed until it is added.
    for (const char* doubled : {":{", ":SIZE", "SIZE [", ":INT", ":POSITIVE", ":NUMBER", ":FILE", ":DIR"}) {
      EXPECT_EQ(out.str().find(doubled), std::string::npos) << subcommand.name << ": " << doubled << "\n"
                                                            << out.str();
    }
  }
}

}  // namespace
