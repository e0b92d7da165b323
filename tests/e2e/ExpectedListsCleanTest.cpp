// Every list the end-to-end and import cases expect, checked by `gvedl
// check` as a user runs it, without --frame-rate: what gvedl writes must be
// clean for an edit controller, and its rate must be found from the list.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/GvedlRun.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestFolder.h"

namespace fs = std::filesystem;

namespace {

/// The case folders (by path below the test data) that expect a GVG list.
std::vector<std::string> CasesWithLists() {
  std::vector<std::string> cases;
  for (const char* root : {"e2e", "otio", "xml"}) {
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(GVEDL_TEST_DATA) / root)) {
      if (fs::exists(entry.path() / "expected.edl")) {
        cases.push_back(std::string(root) + "/" + entry.path().filename().string());
      }
    }
  }
  std::sort(cases.begin(), cases.end());
  return cases;
}

class ExpectedLists : public testing::TestWithParam<std::string> {};

TEST_P(ExpectedLists, CheckClean) {
  fs::path dir = fs::path(GVEDL_TEST_DATA) / GetParam();
  fs::path work = FreshTestFolder("ExpectedLists-" + TestNameOf(GetParam()));
  for (const char* name : {"expected.edl", "expected.breel"}) {
    if (!fs::exists(dir / name)) continue;
    GvedlRun run = RunGvedl(GVEDL_BINARY, work, "check '" + (dir / name).string() + "'");
    EXPECT_EQ(run.status, 0) << name << "\n" << run.out << run.err;
  }
  if (!HasFailure()) fs::remove_all(work);
}

INSTANTIATE_TEST_SUITE_P(Cases, ExpectedLists, testing::ValuesIn(CasesWithLists()),
                         [](const testing::TestParamInfo<std::string>& param) {
                           return TestNameOf(param.param);
                         });

}  // namespace
