#pragma once
// Runs the real gvedl command as a user would, in a folder of its own.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

/// What one run printed and its exit status (-1 when it did not exit).
struct GvedlRun {
  int status;
  std::string out;
  std::string err;
};

/// Runs `binary` with `args` (shell words) in `folder`; its standard output
/// and error are kept in files there.
GvedlRun RunGvedl(const std::string& binary, const std::filesystem::path& folder, const std::string& args);

/// A test with a folder of its own, named after it, under the system's
/// temporary folder; kept when the test fails, for a look at what was run.
class WorkFolderTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::filesystem::path work;
};
