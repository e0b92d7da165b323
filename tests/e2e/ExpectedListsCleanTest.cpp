// Every list the end-to-end cases expect, read and checked as GVG lists:
// what gvedl writes must be clean for an edit controller.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/lists/CheckGvgList.h"
#include "app/lists/ReadGvgList.h"
#include "tests/support/GvgListText.h"
#include "tests/support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

class ExpectedLists : public testing::TestWithParam<std::string> {};

TEST_P(ExpectedLists, AreClean) {
  fs::path dir = fs::path(GVEDL_TEST_DATA) / "e2e" / GetParam();
  for (const char* name : {"expected.edl", "expected.breel"}) {
    if (!fs::exists(dir / name)) continue;
    GvgRead read = ReadGvgList(ReadWholeFile(dir / name), 30);
    EXPECT_TRUE(read.problems.empty()) << name << "\n" << ListedProblems(read.problems);
    GvgProblems problems = CheckGvgList(read.list);
    EXPECT_TRUE(problems.empty()) << name << "\n" << ListedProblems(problems);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ExpectedLists,
                         testing::ValuesIn(EndToEndCases(fs::path(GVEDL_TEST_DATA) / "e2e")),
                         [](const testing::TestParamInfo<std::string>& param) {
                           return TestNameOf(param.param);
                         });

}  // namespace
