// Runs the real gvedl on every project under tests/data/e2e/ and compares the
// whole EDL, byte for byte, with the expected file worked out by hand.
//
// A case is a folder with:
//   project.json        the project, or a timeline of another tool that gvedl
//                       imports (an .otio file, a CMX 3600 list.edl)
//   args                optional: further options for `gvedl export`, one line;
//                       @DIR@ stands for the case folder
//   fx/                 optional: effect module descriptions the args name
//   expected.txt        the EDL's records as hand-worked values, with the
//                       reasoning in comments
//   expected.edl        the EDL, laid out from expected.txt by
//                       tests/data/tools/edl.py (a test checks it still is)
//   expected.breel.txt  optional: the separate B-reel EDL's values
//   expected.breel      with it: that EDL, laid out the same way (else no
//                       B-reel file may be written)
//   status              optional: the expected exit status (default 0; no
//                       case has one yet)
//   warnings            every warning the run prints, in order, one a line
//                       without its "gvedl: warning: " and with paths below
//                       the case folder relative to it; empty for none
//   expected.reels.csv  optional: the reel table (--reel-table) worked out by hand
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TestFiles.h"
#include "tests/support/TestFolder.h"

namespace fs = std::filesystem;

namespace {

std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  return text;
}

/// Shows each difference as the first line that differs, with CR LF made visible.
std::string FirstDifference(const std::string& expected, const std::string& actual) {
  std::istringstream e(expected), a(actual);
  std::string le, la;
  for (int line = 1;; ++line) {
    bool moreE = static_cast<bool>(std::getline(e, le));
    bool moreA = static_cast<bool>(std::getline(a, la));
    if (!moreE && !moreA) return "sizes differ only in the last line end";
    if (le != la || moreE != moreA) {
      return "line " + std::to_string(line) + "\n  expected: [" + (moreE ? le : "<end>") +
             "]\n  actual:   [" + (moreA ? la : "<end>") + "]";
    }
  }
}

/// The option that writes the reel table, for a case that holds one.
std::string ReelTableOption(const fs::path& dir, const fs::path& work) {
  return fs::exists(dir / "expected.reels.csv") ? " --reel-table '" + (work / "reels.csv").string() + "'"
                                                : "";
}

class EdlFiles : public testing::TestWithParam<std::string> {};

TEST_P(EdlFiles, MatchExpected) {
  fs::path dir = fs::path(GVEDL_TEST_DATA) / "e2e" / GetParam();
  fs::path work = FreshTestFolder("e2e-" + GetParam());
  fs::path edl = work / "OUT.EDL";
  fs::path breel = work / "OUT.BREEL";
  std::string args = fs::exists(dir / "args") ? Trimmed(ReadWholeFile(dir / "args")) : "";
  for (size_t at = args.find("@DIR@"); at != std::string::npos; at = args.find("@DIR@")) {
    args.replace(at, 5, dir.string());
  }
  std::string command = std::string("'") + GVEDL_BINARY + "' export '" + CaseInput(dir).string() + "' -o '" +
                        edl.string() + "' --b-reel-output '" + breel.string() + "' --settings '" +
                        (work / "settings").string() + "' " + args + ReelTableOption(dir, work) + " > '" +
                        (work / "stdout").string() + "' 2> '" + (work / "stderr").string() + "'";
  int raw = std::system(command.c_str());
  int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  int expectedStatus = fs::exists(dir / "status") ? std::stoi(ReadWholeFile(dir / "status")) : 0;
  EXPECT_EQ(status, expectedStatus) << "stderr: " << ReadWholeFile(work / "stderr");
  std::vector<std::string> printed = WarningsPrinted(ReadWholeFile(work / "stderr"), dir);
  EXPECT_EQ(WarningsDiffer(WarningsExpected(dir), printed), "");
  if (fs::exists(dir / "expected.reels.csv")) {
    EXPECT_EQ(ReadWholeFile(work / "reels.csv"), ReadWholeFile(dir / "expected.reels.csv")) << "reel table";
  }

  std::string expected = ReadWholeFile(dir / "expected.edl");
  std::string actual = ReadWholeFile(edl);
  EXPECT_TRUE(expected == actual) << FirstDifference(expected, actual);
  if (fs::exists(dir / "expected.breel")) {
    std::string expectedBReel = ReadWholeFile(dir / "expected.breel");
    std::string actualBReel = ReadWholeFile(breel);
    EXPECT_TRUE(expectedBReel == actualBReel)
        << "B-reel file: " << FirstDifference(expectedBReel, actualBReel);
  } else {
    EXPECT_TRUE(!fs::exists(breel) || fs::file_size(breel) == 0) << "unexpected B-reel file content";
  }
  if (!HasFailure()) fs::remove_all(work);
}

INSTANTIATE_TEST_SUITE_P(Cases, EdlFiles, testing::ValuesIn(EndToEndCases(fs::path(GVEDL_TEST_DATA) / "e2e")),
                         [](const testing::TestParamInfo<std::string>& param) {
                           return TestNameOf(param.param);
                         });
INSTANTIATE_TEST_SUITE_P(Imports, EdlFiles, testing::ValuesIn(ImportCases(fs::path(GVEDL_TEST_DATA) / "e2e")),
                         [](const testing::TestParamInfo<std::string>& param) {
                           return TestNameOf(param.param);
                         });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(EdlFiles);

}  // namespace
