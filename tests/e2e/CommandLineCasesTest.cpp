// The command line's manners, one case a row: the command, its exit status
// and what it says. Each case names only what the line is about; the rest
// of the run is the business of the tests of each command.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/cli/ExitStatus.h"
#include "tests/support/GvedlRun.h"
#include "tests/support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

class CommandLineCases : public WorkFolderTest {
 protected:
  void SetUp() override {
    WorkFolderTest::SetUp();
    fs::path data(GVEDL_TEST_DATA);
    fs::copy_file(data / "otio" / "dissolve" / "timeline.otio", work / "av.otio");
    fs::copy_file(data / "otio" / "collection" / "timeline.otio", work / "two.otio");
    fs::copy_file(data / "cmx" / "thirty_fps.edl", work / "list.edl");
    std::ofstream(work / "p.json") << R"({"name": "p", "frameRate": 30, "timelineEnd": 30})";
    // The same cut, starting ten seconds after midnight.
    std::string timeline = ReadWholeFile(work / "av.otio");
    timeline.insert(timeline.find("\"tracks\""),
                    R"("global_start_time": {"OTIO_SCHEMA": "RationalTime.1", "value": 300, "rate": 30},
  )");
    std::ofstream(work / "early.otio") << timeline;
  }
};

TEST_F(CommandLineCases, SayWhatTheyDo) {
  const struct {
    const char* args;
    int status;
    const char* says;  // a line of standard error, whole, with its line end
  } kCases[] = {
      // Options that an imported timeline takes, given with a project, would change nothing.
      {"export p.json -o OUT.EDL --frame-rate 25", kBadInput,
       "gvedl: --frame-rate chooses the rate an imported timeline is read at (.otio, .edl, .xml, .fcpxml); a "
       "project gives its own\n"},
      {"export p.json -o OUT.EDL --timeline First", kBadInput,
       "gvedl: --timeline chooses one of the timelines an imported file holds (.otio, .edl, .xml, .fcpxml); "
       "a "
       "project gives its own\n"},
      {"export p.json -o OUT.EDL --handles keep", kBadInput,
       "gvedl: --handles keep chooses what an imported timeline's transitions take of their media (.otio, "
       ".edl, .xml, .fcpxml); a project gives its own\n"},
      // A name that matches nothing is told the names there are.
      {"export two.otio -o OUT.EDL --timeline Third", kBadInput,
       "gvedl: two.otio: the file: the file holds no timeline named \"Third\"; it holds \"First\", "
       "\"Second\"\n"},
      {"export list.edl -o OUT.EDL --timeline Other", kBadInput,
       "gvedl: list.edl: the file holds no timeline named \"Other\"; it holds \"THIRTY\"\n"},
      {"import av.otio -o av.json --timeline Other", kBadInput,
       "gvedl: av.otio: the file: the file holds no timeline named \"Other\"; it holds \"Dissolve\"\n"},
      // A pre-roll before the first edit would cross midnight.
      {"export early.otio -o OUT.EDL", kWritten,
       "gvedl: warning: the timeline starts at 00:00:10:00, less than 30 seconds after midnight: the "
       "pre-roll "
       "before its first edit would cross midnight (--start 01:00:00:00 moves the list)\n"},
      {"import early.otio -o early.json", kWritten,
       "gvedl: to export as the timeline would, export the project with --start 00:00:10:00\n"},
      {"export early.otio -o OUT.EDL --start 00:00:10:00 --strict", kWritten, "gvedl: wrote OUT.EDL\n"},
      // A title the list changes is said.
      {"export p.json -o OUT.EDL --title Café", kWritten,
       "gvedl: warning: --title \"Café\" is written as \"CAF*\": an EDL holds no character beyond ASCII, "
       "each "
       "is a *\n"},
      // An option value that is an option.
      {"import av.otio -o -q", kBadInput,
       "gvedl: -o needs a value, and \"-q\" is an option; a value that begins with - is given as --output=-q "
       "(-o,--output FILE|-: the project file to write, - for standard output)\n"},
  };
  for (const auto& c : kCases) {
    std::string args = c.args;
    if (args.starts_with("export")) args += " --settings s";
    GvedlRun run = RunGvedl(GVEDL_BINARY, work, args);
    EXPECT_EQ(run.status, c.status) << c.args << "\n" << run.err;
    EXPECT_NE(("\n" + run.err).find(std::string("\n") + c.says), std::string::npos) << c.args << "\n"
                                                                                    << run.err;
    fs::remove(work / "OUT.EDL");
  }
  // The default start needs no advice.
  GvedlRun run = RunGvedl(GVEDL_BINARY, work, "import av.otio -o av.json");
  EXPECT_EQ(run.status, kWritten) << run.err;
  EXPECT_EQ(run.err.find("--start"), std::string::npos) << run.err;
}

}  // namespace
