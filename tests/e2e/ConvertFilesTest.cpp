// Runs the real `gvedl convert` on the GVG lists under tests/data/convert/
// and compares the CMX 3600 list it writes, byte for byte, with the one
// worked out by hand. A case is a folder with:
//   list.edl      the GVG list (or timeline.otio, a timeline of another tool)
//   breel.edl     optional: its B-reel list (--b-reel)
//   expected.edl  the CMX 3600 list
//   expected.csv  optional: the list's reel table (--reel-table)
//   expected.otio optional: the OTIO timeline, compared as a JSON document
//   warnings      every warning the run prints, one a line, paths relative
//                 to the case folder; empty for none
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/GvedlRun.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestFolder.h"

namespace fs = std::filesystem;

namespace {

fs::path CasesRoot() { return fs::path(GVEDL_TEST_DATA) / "convert"; }

std::vector<std::string> ConvertCases() {
  std::vector<std::string> cases;
  for (const auto& entry : fs::directory_iterator(CasesRoot()))
    cases.push_back(entry.path().filename().string());
  std::sort(cases.begin(), cases.end());
  return cases;
}

class ConvertFiles : public testing::TestWithParam<std::string> {};

TEST_P(ConvertFiles, MatchExpected) {
  fs::path dir = CasesRoot() / GetParam();
  fs::path work = FreshTestFolder("convert-" + GetParam());
  std::string bReel = fs::exists(dir / "breel.edl") ? " --b-reel '" + (dir / "breel.edl").string() + "'" : "";
  fs::path input = fs::exists(dir / "list.edl") ? dir / "list.edl" : dir / "timeline.otio";
  bool table = fs::exists(dir / "expected.csv");
  GvedlRun run = RunGvedl(
      GVEDL_BINARY, work,
      "convert '" + input.string() + "' -o OUT.edl" + bReel + (table ? " --reel-table OUT.csv" : ""));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(WarningsDiffer(WarningsExpected(dir), WarningsPrinted(run.err, dir)), "");
  EXPECT_TRUE(ReadWholeFile(work / "OUT.edl") == ReadWholeFile(dir / "expected.edl"))
      << ReadWholeFile(work / "OUT.edl");
  if (table) {
    EXPECT_EQ(ReadWholeFile(work / "OUT.csv"), ReadWholeFile(dir / "expected.csv"));
  }
  if (fs::exists(dir / "expected.otio")) {
    GvedlRun otio = RunGvedl(GVEDL_BINARY, work, "convert '" + input.string() + "' -o OUT.otio" + bReel);
    EXPECT_EQ(otio.status, 0) << otio.err;
    EXPECT_EQ(nlohmann::json::parse(ReadWholeFile(work / "OUT.otio")),
              nlohmann::json::parse(ReadWholeFile(dir / "expected.otio")));
  }
  if (!HasFailure()) fs::remove_all(work);
}

INSTANTIATE_TEST_SUITE_P(Cases, ConvertFiles, testing::ValuesIn(ConvertCases()),
                         [](const testing::TestParamInfo<std::string>& param) {
                           return TestNameOf(param.param);
                         });

class ConvertCommandTest : public WorkFolderTest {
 protected:
  std::string List() const { return "'" + (CasesRoot() / "dropframe" / "list.edl").string() + "'"; }
};

// A refused run leaves the file it would have written as it was.
TEST_F(ConvertCommandTest, RefusalsNameTheirCauseAndLeaveTheOutput) {
  struct Case {
    std::string args;
    std::string message;
  };
  const Case cases[] = {
      {List() + " -o out.edl --b-reel missing.edl", "gvedl: cannot read missing.edl: "},
      {List() + " -o out.txt",
       "gvedl: out.txt: the extension does not tell what to write (.otio, .edl, .json); give --to\n"},
      {"out.edl -o out.edl --to json",
       "gvedl: -o out.edl names the input out.edl; the output needs a file of its own\n"},
      {"project.json -o out.edl",
       "gvedl: project.json: is a project already; convert reads GVG lists, .otio and .edl files\n"},
      {List() + " -o out.otio --reel-table reels.csv",
       "gvedl: --reel-table: only a CMX 3600 list has reels of its own (.edl, --to cmx3600)\n"},
      {List() + " -o - --to cmx3600 --reel-table -",
       "gvedl: --reel-table - and -o - cannot both go to standard output\n"},
      {List() + " -o out.edl --reel-table ./out.edl",
       "gvedl: --reel-table ./out.edl names the output; the table needs a file of its own\n"},
  };
  std::ofstream(work / "out.edl") << "kept";
  std::ofstream(work / "out.txt") << "kept";
  std::ofstream(work / "project.json") << "{}";
  for (const Case& c : cases) {
    GvedlRun run = RunGvedl(GVEDL_BINARY, work, "convert " + c.args);
    EXPECT_EQ(run.status, 2) << c.args;
    EXPECT_EQ(run.err.substr(0, c.message.size()), c.message) << c.args;
    EXPECT_EQ(ReadWholeFile(work / "out.edl"), "kept") << c.args;
  }
  EXPECT_EQ(ReadWholeFile(work / "out.txt"), "kept");
}

// Any timeline gvedl reads converts: a CMX 3600 list back to one, to standard output.
TEST_F(ConvertCommandTest, ACmxListConvertsToStandardOutput) {
  std::ofstream(work / "cut.edl")
      << "TITLE: ONE CUT\r\n"
         "001  TAPE01   V     C        00:10:00:00 00:10:01:00 01:00:00:00 01:00:01:00\r\n";
  GvedlRun run = RunGvedl(GVEDL_BINARY, work, "convert cut.edl -o - --to cmx3600 --frame-rate 25");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "TITLE: ONE CUT\r\n"
            "FCM: NON-DROP FRAME\r\n"
            "001  TAPE01   V     C        00:10:00:00 00:10:01:00 01:00:00:00 01:00:01:00\r\n");
}

}  // namespace
