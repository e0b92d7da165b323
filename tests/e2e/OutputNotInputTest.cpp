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

class OutputNotInput : public WorkFolderTest {
 protected:
  void SetUp() override {
    WorkFolderTest::SetUp();
    fs::copy_file(fs::path(GVEDL_TEST_DATA) / "otio" / "dissolve" / "timeline.otio", work / "av.otio");
    fs::copy_file(fs::path(GVEDL_TEST_DATA) / "otio" / "dissolve" / "expected.edl", work / "P.EDL");
    std::ofstream(work / "p.json") << R"({"name": "p", "frameRate": 30, "timelineEnd": 30})";
    fs::create_symlink("av.otio", work / "link.otio");
  }

  GvedlRun Run(const std::string& args) { return RunGvedl(GVEDL_BINARY, work, args); }
};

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
       "gvedl: --picture OUT.EDL names an EDL output; the picture needs a file of its own\n"},
      {"picture P.EDL -o P.EDL", "P.EDL",
       "gvedl: -o P.EDL names the input P.EDL; the output needs a file of its own\n"},
      {"picture P.EDL -o P.svg --html P.EDL", "P.EDL",
       "gvedl: --html P.EDL names the input P.EDL; the output needs a file of its own\n"},
      {"picture P.EDL -o P.svg --html P.svg", "P.EDL",
       "gvedl: --html P.svg and -o P.svg name the same file; the page needs a file of its own\n"},
      {"convert av.otio -o link.otio", "av.otio",
       "gvedl: -o link.otio names the input av.otio; the output needs a file of its own\n"},
  };
  for (const auto& c : kCases) {
    std::string before = ReadWholeFile(work / c.input);
    GvedlRun run = Run(c.args);
    EXPECT_EQ(run.status, kBadInput) << c.args;
    EXPECT_EQ(run.err, c.message) << c.args;
    EXPECT_EQ(ReadWholeFile(work / c.input), before) << c.args;
    EXPECT_FALSE(fs::exists(work / "OUT.EDL")) << c.args;
    EXPECT_FALSE(fs::exists(work / "P.svg")) << c.args;
  }
}

}  // namespace
