#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <vector>

#include "app/files/StagedFile.h"
#include "tests/support/FailingFileSystem.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestFolder.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> NamesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(ReplaceFile, PutsTheWholeTextInTheOldOnesPlace) {
  fs::path folder = FreshTestFolder("replace-file");
  std::string path = (folder / "records.json").string();
  for (const char* text : {"first\n", "second, longer\n", ""}) {
    Result<size_t> written = ReplaceFile(path, text);
    ASSERT_TRUE(Succeeded(written)) << FailureOf(written).message;
    EXPECT_EQ(std::get<size_t>(written), std::string(text).size());
    EXPECT_EQ(ReadWholeFile(path), text);
    EXPECT_EQ(NamesIn(folder), std::vector<std::string>{"records.json"});
  }
  fs::remove_all(folder);
}

// Whichever step fails, the old file stays whole, nothing is left beside it
// and the message names the file with the system's words.
TEST(ReplaceFile, AFailedStepLeavesTheOldFile) {
  using Call = FailingFileSystem::Call;
  fs::path folder = FreshTestFolder("replace-file-fails");
  std::string path = (folder / "records.json").string();
  const struct {
    Call call;
    int64_t number;
    int error;
  } kCases[] = {
      {Call::kOpen, 1, EACCES}, {Call::kWrite, 1, ENOSPC},
      {Call::kClose, 1, EIO},   {Call::kOpen, 2, EACCES},  // the open that syncs the new file
      {Call::kSync, 1, EIO},    {Call::kRename, 1, EXDEV},
  };
  for (const auto& c : kCases) {
    std::ofstream(path) << "old";
    FailingFileSystem system;
    system.Fail(c.call, c.number, c.error);
    Result<size_t> written = ReplaceFile(path, "new", system);
    std::string expected = "cannot write " + path + ": " + Reason(c.error);
    ASSERT_FALSE(Succeeded(written)) << expected;
    EXPECT_EQ(FailureOf(written).message, expected);
    EXPECT_EQ(FailureOf(written).kind, Failure::Kind::kOutput);
    EXPECT_EQ(ReadWholeFile(path), "old") << expected;
    EXPECT_EQ(NamesIn(folder), std::vector<std::string>{"records.json"}) << expected;
  }
  fs::remove_all(folder);
}

}  // namespace
