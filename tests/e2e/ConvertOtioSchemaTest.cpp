// Every OTIO timeline convert writes of the lists the suite holds (each
// end-to-end case's expected list and each convert case's list) has what
// OTIO's published schema requires of each object, of the right types, and
// no field the schema lacks: what OTIO's own reader needs to load it.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/GvedlRun.h"
#include "tests/support/OtioSchema.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestFolder.h"

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> Lists() {
  fs::path data(GVEDL_TEST_DATA);
  std::vector<fs::path> lists;
  for (const std::string& name : EndToEndCases(data / "e2e"))
    lists.push_back(data / "e2e" / name / "expected.edl");
  for (const auto& entry : fs::directory_iterator(data / "convert")) {
    for (const char* input : {"list.edl", "timeline.otio"}) {
      if (fs::exists(entry.path() / input)) lists.push_back(entry.path() / input);
    }
  }
  std::sort(lists.begin(), lists.end());
  return lists;
}

TEST(ConvertOtioSchema, WrittenTimelinesHoldWhatTheSchemaRequires) {
  fs::path work = FreshTestFolder("convert-otio-schema");
  for (const fs::path& list : Lists()) {
    GvedlRun run = RunGvedl(GVEDL_BINARY, work, "convert '" + list.string() + "' -o OUT.otio");
    ASSERT_EQ(run.status, 0) << list << "\n" << run.err;
    std::vector<std::string> faults =
        OtioSchemaFaults(nlohmann::json::parse(ReadWholeFile(work / "OUT.otio")));
    EXPECT_EQ(faults, std::vector<std::string>{}) << list;
  }
  if (!HasFailure()) fs::remove_all(work);
}

}  // namespace
