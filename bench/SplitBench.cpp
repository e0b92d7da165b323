// Splitting is linear: `gvedl export --split` on cuts of 100,000 clips
// (eleven lists) next to `gvedl export` on cuts of 9,000 clips, each the
// real command as a user runs it, the median of 3 runs; the ratio of the
// two is the figure (at most 12 for a split that grows with the timeline).
//
//   gvedl_split_bench PATH-TO-GVEDL [WORK-FOLDER]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/ProjectGenerator.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kRepeats = 3;

/// The median wall time in seconds of `command` run by the shell.
double MedianSeconds(const std::string& command) {
  std::vector<double> times;
  for (int i = 0; i < kRepeats; ++i) {
    Clock::time_point start = Clock::now();
    if (std::system(command.c_str()) != 0) std::fprintf(stderr, "failed: %s\n", command.c_str());
    times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: gvedl_split_bench PATH-TO-GVEDL [WORK-FOLDER]\n");
    return 2;
  }
  fs::path work = argc > 2 ? fs::path(argv[2]) : fs::temp_directory_path() / "gvedl-split-bench";
  fs::create_directories(work);
  std::ofstream(work / "one.json") << CutsProjectJson(9000);
  std::ofstream(work / "long.json") << CutsProjectJson(100000);
  // The runs start in the work folder: a path given from here must still reach gvedl.
  std::string gvedl = "'" + fs::absolute(argv[1]).string() + "'";
  std::string in = "cd '" + work.string() + "' && ";
  std::string options = " -q --settings settings --no-b-roll 2>/dev/null";
  double one = MedianSeconds(in + gvedl + " export one.json -o ONE.EDL" + options);
  double split = MedianSeconds(in + gvedl + " export long.json -o LONG.EDL --split" + options);
  std::printf("export, cuts 9,000:            %.3f s\n", one);
  std::printf("export --split, cuts 100,000:  %.3f s\n", split);
  std::printf("ratio:                         %.1f\n", split / one);
  fs::remove_all(work);
  return 0;
}
