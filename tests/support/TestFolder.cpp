/*
 * Clears and recreates a folder named per process; reusing a name within one process wipes the
 * earlier folder.
 */
#include "tests/support/TestFolder.h"

#include <unistd.h>

namespace fs = std::filesystem;

fs::path FreshTestFolder(const std::string& name) {
  fs::path folder = fs::temp_directory_path() / ("gvedl-" + name + "-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}
