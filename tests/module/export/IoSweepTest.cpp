// Makes each file operation of a whole export fail in turn (each create,
// write, sync, close and rename of the outputs and of the remembered
// choices), for every end-to-end case with its own options, over outputs and
// settings that exist already: each run must end with exit 3 and one line,
// every existing file as it was, no file added and no block left; or, when
// only the remembered choices could not be saved, with a warning and the
// outputs a run with no failure writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli/CommandLine.h"
#include "app/cli/ExportCommand.h"
#include "app/host/AppHost.h"
#include "tests/support/IoFailures.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestFolder.h"

namespace fs = std::filesystem;

namespace {

/// Every file below a folder, by path relative to it, with its bytes.
using FolderState = std::map<std::string, std::string>;

FolderState StateOf(const fs::path& folder) {
  FolderState state;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_directory())
      state[fs::relative(entry.path(), folder).string()] = ReadWholeFile(entry.path());
  }
  return state;
}

void Restore(const fs::path& folder, const FolderState& state) {
  fs::remove_all(folder);
  fs::create_directories(folder);
  for (const auto& [path, bytes] : state) {
    fs::create_directories((folder / path).parent_path());
    std::ofstream(folder / path, std::ios::binary) << bytes;
  }
}

struct IoRun {
  int status;
  std::string messages;
  int64_t operations;
};

/// One export of `arguments` into `work`, with file operation `failing` failing (0: none).
IoRun Export(const std::vector<std::string>& arguments, const fs::path& work, int64_t failing) {
  std::vector<std::string> line = {"export"};
  line.insert(line.end(), arguments.begin(), arguments.end());
  std::vector<std::string> outputs = {
      "-o",         (work / "OUT.EDL").string(), "--b-reel-output", (work / "OUT.BREEL").string(),
      "--settings", (work / "settings").string()};
  line.insert(line.end(), outputs.begin(), outputs.end());
  CommandLine command = ParseCommandLine(line);
  EXPECT_EQ(command.command, CommandLine::Command::kExport) << command.message;
  AppHost host;
  std::ostringstream messages;
  ArmIoFailures(work.string() + "/", failing);
  int status = RunExport(command.exportOptions, command.inputOptions, host, messages);
  int64_t operations = DisarmIoFailures();
  EXPECT_EQ(host.Memory().LiveBlocks(), 0) << "operation " << failing << " failing: blocks left";
  EXPECT_EQ(host.Files().OpenCount(), 0) << "operation " << failing << " failing: a file left open";
  return IoRun{status, messages.str(), operations};
}

class IoSweep : public testing::TestWithParam<std::string> {};

TEST_P(IoSweep, EveryFailedFileOperationIsExit3AndChangesNothing) {
  fs::path folder = fs::path(GVEDL_TEST_DATA) / "e2e" / GetParam();
  std::vector<std::string> arguments = {(folder / "project.json").string()};
  for (const std::string& option : CaseArguments(folder)) arguments.push_back(option);
  fs::path work = FreshTestFolder("io-sweep-" + GetParam());
  // Outputs and remembered choices from an earlier export, which a failed one must leave alone.
  ASSERT_EQ(Export(arguments, work, 0).status, 0);
  std::ofstream(work / "OUT.EDL", std::ios::binary) << "last week's list\r\n";
  std::ofstream(work / "OUT.BREEL", std::ios::binary) << "last week's B-reel\r\n";
  FolderState before = StateOf(work);

  IoRun full = Export(arguments, work, 0);
  ASSERT_EQ(full.status, 0) << full.messages;
  FolderState written = StateOf(work);
  std::vector<std::string> operations = CountedIoOperations();
  std::string settings = (work / "settings").string();
  for (int64_t k = 1; k <= full.operations; ++k) {
    Restore(work, before);
    IoRun run = Export(arguments, work, k);
    const std::string& operation = operations[static_cast<size_t>(k - 1)];
    std::string where =
        "operation " + std::to_string(k) + " of " + std::to_string(full.operations) + " (" + operation + ")";
    // Remembered choices that cannot be saved cost the next run its
    // defaults, not this run its EDL: a warning, the outputs as written.
    if (operation.find(settings) != std::string::npos && run.status == 0) {
      // Letting the folder's lock go cannot undo the change it guarded.
      bool lockLetGo = operation == "close " + settings + "/settings.lock";
      bool warned = run.messages.find("gvedl: warning: cannot write " + settings) != std::string::npos ||
                    run.messages.find("gvedl: warning: cannot lock " + settings) != std::string::npos;
      EXPECT_TRUE(warned || lockLetGo) << where << ":\n" << run.messages;
      EXPECT_TRUE(StateOf(work) == written) << where << ": not the files of a run that saved its choices";
      continue;
    }
    EXPECT_EQ(run.status, 3) << where << ":\n" << run.messages;
    EXPECT_EQ(std::count(run.messages.begin(), run.messages.end(), '\n'), 1) << where << ":\n"
                                                                             << run.messages;
    EXPECT_TRUE(StateOf(work) == before) << where << ": a file changed, appeared or went";
  }
  if (!HasFailure()) fs::remove_all(work);
}

INSTANTIATE_TEST_SUITE_P(Cases, IoSweep, testing::ValuesIn(EndToEndCases(fs::path(GVEDL_TEST_DATA) / "e2e")),
                         [](const testing::TestParamInfo<std::string>& param) {
                           return TestNameOf(param.param);
                         });

}  // namespace
