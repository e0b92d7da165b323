#include "tests/support/GvedlRun.h"

#include <sys/wait.h>

#include <cstdlib>

#include "tests/support/TestFiles.h"

GvedlRun RunGvedl(const std::string& binary, const std::filesystem::path& folder, const std::string& args) {
  std::string command =
      "cd '" + folder.string() + "' && '" + binary + "' " + args + " > run-stdout.txt 2> run-stderr.txt";
  int raw = std::system(command.c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadWholeFile(folder / "run-stdout.txt"),
          ReadWholeFile(folder / "run-stderr.txt")};
}
