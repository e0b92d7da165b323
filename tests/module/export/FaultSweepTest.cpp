// Makes each memory request of a whole conversion fail in turn, on the
// end-to-end projects: no run may crash, leave a block behind, or finish
// silently with an EDL other than the one a run with memory writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "module/export/Conversion.h"
#include "module/export/ExportEntry.h"
#include "tests/support/ProjectFixture.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestFolder.h"
#include "tests/support/TestHost.h"

namespace fs = std::filesystem;

namespace {

/// One conversion of a project with request number `failing` failing (0: none).
struct SweepRun {
  std::string edl;
  bool failureShown;
  int64_t liveBlocks;
  int64_t requests;
};

SweepRun Convert(LoadedProject& project, int16_t audioProcessing, int64_t failing, const fs::path& out) {
  TestHost host;
  AttachProject(host, project);
  host.SetResourceModule(host.LoadModule(&ModuleResources()));
  ExportSettings settings{};
  settings.startTime = TimeRecord{108000, 0, 30};
  std::strcpy(settings.title, "SWEEP");
  settings.levelNotes = kLevelNotesAudioAndKeys;
  settings.audioProcessing = audioProcessing;
  settings.createBRoll = 1;
  settings.edlFile = host.Files().Create(out.string());
  // Setup above may already have asked for memory, so requests are counted from here: with 7 made
  // before and `failing` 1, the host refuses number 8, the conversion's first.
  int64_t before = host.Allocator().Requests();
  if (failing > 0) host.Allocator().FailRequest(before + failing);
  RunConversion(project.store->Root(), &settings);
  // The list is closed and committed before it is read back below, so that runs are compared by
  // their finished files.
  host.Files().Close(settings.edlFile);
  host.Files().Commit();
  return SweepRun{ReadWholeFile(out), host.ModuleFailure().has_value(), host.Memory().LiveBlocks(),
                  host.Allocator().Requests() - before};
}

class FaultSweep : public testing::TestWithParam<std::string> {};

TEST_P(FaultSweep, EveryFailedRequestIsReportedAndLeavesNothing) {
  // Loaded once and shared by all the runs, while Convert makes a new host for each, so request
  // counts and a shown failure don't carry over.
  LoadedProject project =
      LoadTestProject(ReadWholeFile(fs::path(GVEDL_TEST_DATA) / "e2e" / GetParam() / "project.json"));
  fs::path folder = FreshTestFolder("sweep-" + GetParam());
  fs::path out = folder / "OUT.EDL";
  for (int16_t audio : {1, 2}) {
    // The run with memory gives both the list to compare with and the number of requests to sweep.
    SweepRun full = Convert(project, audio, 0, out);
    ASSERT_FALSE(full.failureShown);
    ASSERT_EQ(full.liveBlocks, 0);
    // Without this floor, a count of 0 would skip the loop below and the test would pass having
    // tried nothing.
    ASSERT_GT(full.requests, 2) << "a conversion asks for its workspace, events and reels";
    RecordProperty("requests", std::to_string(full.requests));
    // Starts at 1, since 0 means no failure. A run matches the full one up to its refused request,
    // so each k up to the full count is reached.
    for (int64_t k = 1; k <= full.requests; ++k) {
      SweepRun run = Convert(project, audio, k, out);
      EXPECT_EQ(run.liveBlocks, 0) << "request " << k << " of " << full.requests << ", audio " << audio;
      // A refused request may be recovered from, as when the event pool retries with a block half
      // the size; the list must then be unchanged.
      if (!run.failureShown) {
        EXPECT_EQ(run.edl, full.edl) << "request " << k << " failed silently, audio " << audio;
      }
    }
  }
  fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Projects, FaultSweep,
                         testing::ValuesIn(EndToEndCases(fs::path(GVEDL_TEST_DATA) / "e2e")),
                         [](const testing::TestParamInfo<std::string>& param) {
                           return TestNameOf(param.param);
                         });

}  // namespace
