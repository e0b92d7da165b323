// Makes each memory request of a whole export (the dialog, the file
// selection, the conversion and the writing) fail in turn, for every
// end-to-end case with that case's own options, and for a few cases with
// every audio choice and B-reel placement: no run may crash, leave a block
// or a file open, or end with anything but the EDL of a run with memory or
// exit 4 with one line that says it could not complete.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli/CommandLine.h"
#include "app/cli/ExportCommand.h"
#include "app/host/EffectModules.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestFolder.h"
#include "tests/support/TestHost.h"

namespace fs = std::filesystem;

namespace {

/// One whole export, with memory request number `failing` failing (0: none).
struct ExportRun {
  int status;
  std::string messages;
  std::string edl, bReel;
  int64_t requests;
};

/// A work folder of its own, removed at the end.
struct WorkFolder {
  fs::path path;
  explicit WorkFolder(const std::string& name) : path(FreshTestFolder("export-sweep-" + name)) {}
  ~WorkFolder() { fs::remove_all(path); }
};

ExportRun Export(const std::vector<std::string>& arguments, const fs::path& work, int64_t failing) {
  // Every run starts from the same remembered choices: none.
  fs::remove_all(work);
  fs::create_directories(work);
  std::vector<std::string> line = {"export"};
  line.insert(line.end(), arguments.begin(), arguments.end());
  for (std::string extra : {"-o", "OUT.EDL", "--b-reel-output", "OUT.BREEL", "--settings", "settings"}) {
    line.push_back(extra == "OUT.EDL" || extra == "OUT.BREEL" || extra == "settings" ? (work / extra).string()
                                                                                     : extra);
  }
  CommandLine command = ParseCommandLine(line);
  EXPECT_EQ(command.command, CommandLine::Command::kExport) << command.message;
  TestHost host;
  if (failing > 0) host.Allocator().FailRequest(failing);
  std::ostringstream messages;
  int status = RunExport(command.exportOptions, command.inputOptions, host, messages);
  EXPECT_EQ(host.Memory().LiveBlocks(), 0) << "request " << failing << " failing: blocks left";
  EXPECT_EQ(host.Files().OpenCount(), 0) << "request " << failing << " failing: a file left open";
  EXPECT_EQ(host.Effects().OpenCount(), 0) << "request " << failing << " failing: an effect left open";
  EXPECT_EQ(host.Effects().LentCount(), 0) << "request " << failing << " failing: a resource not returned";
  return ExportRun{status, messages.str(), ReadWholeFile(work / "OUT.EDL"), ReadWholeFile(work / "OUT.BREEL"),
                   host.Allocator().Requests()};
}

/// Runs the export once with memory, then once with each of its requests failing.
void Sweep(const std::vector<std::string>& arguments, const std::string& name) {
  WorkFolder work(name);
  ExportRun full = Export(arguments, work.path / "run", 0);
  ASSERT_EQ(full.status, 0) << full.messages;
  ASSERT_GT(full.requests, 2);
  for (int64_t k = 1; k <= full.requests; ++k) {
    ExportRun run = Export(arguments, work.path / "run", k);
    std::string where = name + ", request " + std::to_string(k) + " of " + std::to_string(full.requests);
    if (run.status == 0) {
      EXPECT_EQ(run.edl, full.edl) << where << " failed silently";
      EXPECT_EQ(run.bReel, full.bReel) << where << " failed silently";
      continue;
    }
    EXPECT_EQ(run.status, 4) << where << ":\n" << run.messages;
    std::string last = run.messages.substr(run.messages.rfind('\n', run.messages.size() - 2) + 1);
    EXPECT_EQ(last.rfind("gvedl: the export could not complete", 0), 0u) << where << ":\n" << run.messages;
  }
}

fs::path CaseFolder(const std::string& name) { return fs::path(GVEDL_TEST_DATA) / "e2e" / name; }

/// The project and options of an end-to-end case.
std::vector<std::string> CaseLine(const std::string& name) {
  std::vector<std::string> arguments = {(CaseFolder(name) / "project.json").string()};
  std::vector<std::string> options = CaseArguments(CaseFolder(name));
  arguments.insert(arguments.end(), options.begin(), options.end());
  return arguments;
}

class ExportSweep : public testing::TestWithParam<std::string> {};

TEST_P(ExportSweep, EveryFailedRequestIsReportedAndLeavesNothing) { Sweep(CaseLine(GetParam()), GetParam()); }

INSTANTIATE_TEST_SUITE_P(Cases, ExportSweep,
                         testing::ValuesIn(EndToEndCases(fs::path(GVEDL_TEST_DATA) / "e2e")),
                         [](const testing::TestParamInfo<std::string>& param) {
                           return TestNameOf(param.param);
                         });

/// A few cases rich in audio and B-reel events, under every audio choice
/// and B-reel placement.
class ExportSweepChoices : public testing::TestWithParam<std::tuple<std::string, std::string, std::string>> {
};

TEST_P(ExportSweepChoices, EveryFailedRequestIsReportedAndLeavesNothing) {
  auto [name, audio, placement] = GetParam();
  std::vector<std::string> arguments = {(CaseFolder(name) / "project.json").string(), "--audio", audio,
                                        "--b-roll", placement};
  Sweep(arguments, name + "-" + audio + placement);
}

INSTANTIATE_TEST_SUITE_P(
    Choices, ExportSweepChoices,
    testing::Combine(testing::Values("audio_three_tracks", "breel_sub_pair", "keys_example"),
                     testing::Values("follows", "separately", "at-end"),
                     testing::Values("--b-roll-inline", "--b-roll-file")),
    [](const testing::TestParamInfo<std::tuple<std::string, std::string, std::string>>& param) {
      return TestNameOf(std::get<0>(param.param) + "_" + std::get<1>(param.param) + std::get<2>(param.param));
    });

}  // namespace
