#pragma once
// A folder of its own for each end-to-end test, and gvedl run in it as a
// user runs it from a shell.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/TestFiles.h"
#include "tests/support/TestFolder.h"

class CommandFolder : public testing::Test {
 protected:
  void SetUp() override {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    work = FreshTestFolder(std::string(info->test_suite_name()) + "-" + info->name());
  }
  void TearDown() override {
    if (!HasFailure()) std::filesystem::remove_all(work);
  }

  /// Writes `text` to the file `name` of the work folder.
  void Put(const std::string& name, const std::string& text) const { std::ofstream(work / name) << text; }
  std::string Read(const std::string& name) const { return ReadWholeFile(work / name); }

  /// Runs `gvedl ARGS` in the work folder, after the shell commands
  /// `before`, standard output to stdout.txt; its exit status. Standard
  /// error is kept in `errors`.
  int Run(const std::string& args, const std::string& before = "") {
    std::string command = "cd '" + work.string() + "' && " + before + "'" + GVEDL_BINARY + "' " + args +
                          " > stdout.txt 2> stderr.txt";
    int raw = std::system(command.c_str());
    errors = Read("stderr.txt");
    output = Read("stdout.txt");
    std::filesystem::remove(work / "stdout.txt");
    std::filesystem::remove(work / "stderr.txt");
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }

  /// The names in the work folder, sorted.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(work)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  static int Lines(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  }

  std::filesystem::path work;
  std::string errors;  // of the last Run
  std::string output;  // of the last Run
};
