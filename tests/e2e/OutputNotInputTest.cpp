// No command writes over the file it reads: an output that is the input,
// by its own name, another spelling or a link, is refused before anything is
// made, and the input keeps its bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/cli/ExitStatus.h"
#include "tests/support/GvedlRun.h"
#include "tests/support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

// Pins down the refusal to write over an input by running the real program in a folder that the
// fixture fills with small inputs and one link. A table of command lines drives the first test:
// each run must end with kBadInput, print one exact message and leave both the named file and the
// possible outputs untouched. The second test takes the opposite path, where no output is named:
// the run must succeed under a default name that steers clear of the input. Both tests read a
// file's bytes before the run and compare them afterwards, so the order of those steps matters.
class OutputNotInput : public WorkFolderTest {
 protected:
  void SetUp() override {
    WorkFolderTest::SetUp();
    // Without an overwrite option, copy_file fails if the target exists, so the work folder must
    // not hold these names yet.
    fs::copy_file(fs::path(GVEDL_TEST_DATA) / "otio" / "dissolve" / "timeline.otio", work / "av.otio");
    fs::copy_file(fs::path(GVEDL_TEST_DATA) / "otio" / "dissolve" / "expected.edl", work / "P.EDL");
    // The name "p" is what makes P.EDL the default EDL name, which the case with --picture P.EDL
    // and no -o depends on.
    std::ofstream(work / "p.json") << R"({"name": "p", "frameRate": 30, "timelineEnd": 30})";
    // The relative target is resolved from the link's own folder, so the link reaches av.otio
    // wherever the work folder lies.
    fs::create_symlink("av.otio", work / "link.otio");
    fs::copy_file(fs::path(GVEDL_TEST_DATA) / "cmx" / "thirty_fps.edl", work / "wipe.edl");
    // The temporary stream closes at the end of the statement, so the row is on disk before a
    // command reads it.
    std::ofstream(work / "map.csv") << "x.mov,TAPE01\n";
  }

  GvedlRun Run(const std::string& args) { return RunGvedl(GVEDL_BINARY, work, args); }
};

// The cases share one folder that is not reset between them. This works because a refused run
// changes nothing; a case that did write could also upset the ones after it.
TEST_F(OutputNotInput, EveryCommandRefusesToReplaceItsInput) {
  const struct {
    const char* args;
    const char* input;    // the file that must keep its bytes
    const char* message;  // the one line of standard error
  } kCases[] = {
      {"import av.otio -o av.otio", "av.otio",
       "gvedl: -o av.otio names the input av.otio; the output needs a file of its own\n"},
      {"import av.otio -o ./link.otio", "av.otio",
       "gvedl: -o ./link.otio names the input av.otio; the output needs a file of its own\n"},
      {"export p.json -o OUT.EDL --settings s --picture p.json", "p.json",
       "gvedl: --picture p.json names the input p.json; the output needs a file of its own\n"},
      {"export p.json -o OUT.EDL --settings s --picture OUT.EDL", "p.json",
       "gvedl: --picture OUT.EDL and -o OUT.EDL name the same file; each output needs a file of its own\n"},
      {"picture P.EDL -o P.EDL", "P.EDL",
       "gvedl: -o P.EDL names the input P.EDL; the output needs a file of its own\n"},
      {"picture P.EDL -o P.svg --html P.EDL", "P.EDL",
       "gvedl: --html P.EDL names the input P.EDL; the output needs a file of its own\n"},
      {"picture P.EDL -o P.svg --html P.svg", "P.EDL",
       "gvedl: --html P.svg and -o P.svg name the same file; each output needs a file of its own\n"},
      {"convert av.otio -o link.otio", "av.otio",
       "gvedl: -o link.otio names the input av.otio; the output needs a file of its own\n"},
      {"convert P.EDL -o av.otio --b-reel av.otio", "av.otio",
       "gvedl: -o av.otio names the input av.otio; the output needs a file of its own\n"},
      {"export p.json -o OUT.EDL --settings s --reel-table p.json", "p.json",
       "gvedl: --reel-table p.json names the input p.json; the output needs a file of its own\n"},
      {"export p.json -o OUT.EDL --settings s --b-reel-output ./p.json", "p.json",
       "gvedl: --b-reel-output ./p.json names the input p.json; the output needs a file of its own\n"},
      {"export p.json -o OUT.EDL --settings s --picture OUT.EDL.BREEL", "p.json",
       "gvedl: --picture OUT.EDL.BREEL and the B-reel list's default name OUT.EDL.BREEL name the same file; "
       "each output needs a file of its own\n"},
      // Names the project's name gives are held to the rule as well.
      {"export p.json --settings s --picture P.EDL", "P.EDL",
       "gvedl: --picture P.EDL and the EDL's default name P.EDL name the same file; each output needs a "
       "file of its own\n"},
      {"import av.otio -o map.csv --reel-map map.csv", "map.csv",
       "gvedl: -o map.csv names the input map.csv; the output needs a file of its own\n"},
      {"export av.otio -o OUT.EDL --settings s --reel-map map.csv --reel-table map.csv", "map.csv",
       "gvedl: --reel-table map.csv names the input map.csv; the output needs a file of its own\n"},
      {"export p.json -o - --settings s --picture -", "p.json",
       "gvedl: -o - and --picture - both name standard output; only one output can go there\n"},
      {"export p.json -o OUT.EDL --settings s --warnings-json p.json", "p.json",
       "gvedl: --warnings-json p.json names the input p.json; the output needs a file of its own\n"},
      {"verify P.EDL p.json --warnings-json P.EDL", "P.EDL",
       "gvedl: --warnings-json P.EDL names the input P.EDL; the output needs a file of its own\n"},
  };
  for (const auto& c : kCases) {
    // For ./link.otio this reads av.otio, the link's target, so a write through the link would
    // show up as changed bytes.
    std::string before = ReadWholeFile(work / c.input);
    GvedlRun run = Run(c.args);
    EXPECT_EQ(run.status, kBadInput) << c.args;
    EXPECT_EQ(run.err, c.message) << c.args;
    EXPECT_EQ(ReadWholeFile(work / c.input), before) << c.args;
    // Matters most where the clash is in a second output: with -o OUT.EDL --picture p.json,
    // OUT.EDL itself is acceptable, yet it must not be made before the refusal.
    EXPECT_FALSE(fs::exists(work / "OUT.EDL")) << c.args;
    EXPECT_FALSE(fs::exists(work / "P.svg")) << c.args;
  }
}

// A list read in is never its own default output: WIPE.EDL, the default
// of wipe.edl, would be the same file where case does not count.
TEST_F(OutputNotInput, DefaultNamesMoveAsideFromTheInput) {
  std::string before = ReadWholeFile(work / "wipe.edl");
  GvedlRun run = Run("export wipe.edl --settings s --b-roll --b-roll-file");
  EXPECT_EQ(run.status, kWritten) << run.err;
  EXPECT_EQ(ReadWholeFile(work / "wipe.edl"), before);
  EXPECT_TRUE(fs::exists(work / "WIPE.GVG.EDL")) << run.err;
  // Relies on a file system where case counts; elsewhere wipe.edl would itself answer to this
  // name.
  EXPECT_FALSE(fs::exists(work / "WIPE.EDL"));
  // Searches instead of comparing the whole text, so other lines may surround this one.
  EXPECT_NE(run.err.find("gvedl: wrote WIPE.GVG.EDL\n"), std::string::npos) << run.err;
  // From another folder the default is no longer the input, and stays as it was.
  fs::create_directory(work / "elsewhere");
  // Calls RunGvedl directly because Run always starts in the work folder; both paths climb one
  // level to reach the same list and settings.
  run = RunGvedl(GVEDL_BINARY, work / "elsewhere", "export ../wipe.edl --settings ../s");
  EXPECT_EQ(run.status, kWritten) << run.err;
  EXPECT_TRUE(fs::exists(work / "elsewhere" / "WIPE.EDL")) << run.err;
}

}  // namespace
