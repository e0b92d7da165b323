/*
 * Runs a command through the shell with both output streams sent to files, then reads those files
 * back; the fixture gives each test a fresh folder.
 */
#include "tests/support/GvedlRun.h"

#include <sys/wait.h>

#include <cstdlib>

#include "tests/support/TestFiles.h"
#include "tests/support/TestFolder.h"

GvedlRun RunGvedl(const std::string& binary, const std::filesystem::path& folder, const std::string& args) {
  std::string command =
      "cd '" + folder.string() + "' && '" + binary + "' " + args + " > run-stdout.txt 2> run-stderr.txt";
  int raw = std::system(command.c_str());
  // WEXITSTATUS has a meaning only after a normal exit, so it is asked for only then.
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadWholeFile(folder / "run-stdout.txt"),
          ReadWholeFile(folder / "run-stderr.txt")};
}

void WorkFolderTest::SetUp() {
  const auto* info = testing::UnitTest::GetInstance()->current_test_info();
  work = FreshTestFolder(std::string(info->test_suite_name()) + "-" + info->name());
}

void WorkFolderTest::TearDown() {
  if (!HasFailure()) std::filesystem::remove_all(work);
}
