// gvedl: the command. Everything it does lives in the app library.
#include <exception>
#include <iostream>

#include "app/cli/CommandLine.h"
#include "app/cli/ExitStatus.h"

int main(int argc, char** argv) {
  try {
    return RunCommandLine(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
  } catch (const std::exception& e) {
    std::cerr << "gvedl: " << e.what() << "\n";
    return kIncomplete;  // the command could not complete
  }
}
