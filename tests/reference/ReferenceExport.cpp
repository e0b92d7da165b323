// The reference export of the differential test, built with the literal
// walks of tests/reference/ in place of the module's searches:
//   gvedl_reference_export FOLDER COUNT
// exports FOLDER/<i>.json with the choices of FOLDER/<i>.choices into
// FOLDER/<i>.ref.edl, for i from 0 to COUNT - 1, and writes what went wrong,
// if anything, into FOLDER/<i>.ref.error.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "tests/differential/ExportForComparison.h"

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: " << argv[0] << " FOLDER COUNT\n";
    return 2;
  }
  std::string folder = argv[1];
  int count = std::stoi(argv[2]);
  for (int i = 0; i < count; ++i) {
    std::string base = folder + "/" + std::to_string(i);
    ComparisonChoices choices{};
    if (!ParseChoices(ReadAll(base + ".choices"), &choices)) {
      std::cerr << base << ".choices: not a line of choices\n";
      return 1;
    }
    std::string error = ExportForComparison(ReadAll(base + ".json"), choices, base + ".ref.edl");
    if (!error.empty()) std::ofstream(base + ".ref.error") << error;
  }
  return 0;
}
