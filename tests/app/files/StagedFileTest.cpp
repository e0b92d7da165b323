#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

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

// A run killed outright leaves its staged files; the next run that stages
// in that folder removes those of a run that is gone, and nothing else.
TEST(StagedFile, RemovesWhatKilledRunsLeft) {
  fs::path folder = FreshTestFolder("staged-leftovers");
  // No process has a number above the kernel's largest (2^22).
  const std::string kGone = ".OUT.EDL.4194305.0123456789ab.gvedl-tmp";
  const std::string kLive = ".OUT.EDL." + std::to_string(::getpid()) + ".0123456789ab.gvedl-tmp";
  const struct {
    std::string name;
    const char* what;  // "file", "link", "folder"
    bool old;          // last changed before the run began
    bool otherUser;
    bool removed;
  } kCases[] = {
      {kGone, "file", true, false, true},
      {kGone + ".old", "file", true, false, true},  // a commit's kept old file
      {".B.EDL.BREEL.4194310.fedcba987654.gvedl-tmp", "file", true, false, true},
      {kLive, "file", true, false, false},                                       // a live run's
      {".OUT.EDL.4194306.0123456789ab.gvedl-tmp", "file", false, false, false},  // changed since
      {".OUT.EDL.4194307.0123456789ab.gvedl-tmp", "link", true, false, false},
      {".OUT.EDL.4194308.0123456789ab.gvedl-tmp", "folder", true, false, false},
      {".OUT.EDL.4194309.0123456789ab.gvedl-tmp", "file", true, true, false},
      {".OUT.EDL.0123456789ab.gvedl-tmp", "file", true, false, false},  // no process in the name
      {"OUT.EDL.4194305.0123456789ab.gvedl-tmp", "file", true, false, false},
      {".OUT.EDL.4194305.0123456789xy.gvedl-tmp", "file", true, false, false},
      {".OUT.EDL.04194305.0123456789ab.gvedl-tmp", "file", true, false, false},
      {".OUT.EDL.4194305.0123456789ab.gvedl-tmp.new", "file", true, false, false},
  };
  std::ofstream(folder / "victim") << "victim";
  std::vector<std::string> unmade;  // a file of another user needs a run as root
  for (const auto& c : kCases) {
    fs::path path = folder / c.name;
    if (std::string(c.what) == "link") fs::create_symlink(folder / "victim", path);
    if (std::string(c.what) == "folder") fs::create_directory(path);
    if (std::string(c.what) == "file") std::ofstream(path) << "left";
    if (c.otherUser && ::lchown(path.c_str(), 65534, 65534) != 0) {
      fs::remove(path);
      unmade.push_back(c.name);
      continue;
    }
    if (c.old) {
      timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 0}};
      ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << c.name;
    }
  }
  ASSERT_TRUE(Succeeded(ReplaceFile((folder / "OUT.EDL").string(), "new")));
  for (const auto& c : kCases) {
    if (std::find(unmade.begin(), unmade.end(), c.name) != unmade.end()) continue;
    EXPECT_EQ(!fs::exists(fs::symlink_status(folder / c.name)), c.removed) << c.name;
  }
  EXPECT_EQ(ReadWholeFile(folder / "victim"), "victim");
  EXPECT_EQ(ReadWholeFile(folder / "OUT.EDL"), "new");
  fs::remove_all(folder);
}

}  // namespace
