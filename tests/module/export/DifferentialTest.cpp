// The module's searches against the literal walks: thousands of random
// projects of every feature, each exported here and by the reference build
// (tests/reference/), whose searches walk the lists from their ends as the
// operations are defined; the two EDLs must be the same bytes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/differential/ExportForComparison.h"
#include "tests/differential/RandomProject.h"
#include "tests/support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr int kCases = 600;  // the sanitizer build runs many times slower
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr int kCases = 600;
#else
constexpr int kCases = 3000;
#endif
#else
constexpr int kCases = 3000;
#endif

/// Most cases are a few dozen clips; every eighth, with many reels, and
/// every twentieth are long enough for the searches to travel.
int ShotsOf(int i) {
  if (i % 20 == 0) return 250;
  return i % 8 == 0 ? 100 : 30;
}

TEST(Differential, SearchesWriteWhatTheLiteralWalksWrite) {
  fs::path folder = fs::temp_directory_path() / ("gvedl-differential-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  for (int i = 0; i < kCases; ++i) {
    std::string base = (folder / std::to_string(i)).string();
    std::ofstream(base + ".json", std::ios::binary)
        << RandomProjectJson(static_cast<uint32_t>(i), ShotsOf(i));
    std::ofstream(base + ".choices") << ChoicesText(RandomChoices(static_cast<uint32_t>(i)));
  }
  std::string command =
      std::string(GVEDL_REFERENCE_EXPORT) + " '" + folder.string() + "' " + std::to_string(kCases);
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  int exported = 0;
  int differing = 0;
  for (int i = 0; i < kCases && differing < 5; ++i) {
    std::string base = (folder / std::to_string(i)).string();
    std::string json = ReadWholeFile(base + ".json");
    std::string error = ExportForComparison(json, RandomChoices(static_cast<uint32_t>(i)), base + ".edl");
    std::string referenceError = fs::exists(base + ".ref.error") ? ReadWholeFile(base + ".ref.error") : "";
    ASSERT_EQ(error, referenceError) << "case " << i;
    if (!error.empty()) continue;
    ++exported;
    if (ReadWholeFile(base + ".edl") != ReadWholeFile(base + ".ref.edl")) {
      ++differing;
      ADD_FAILURE() << "case " << i << " (" << ChoicesText(RandomChoices(static_cast<uint32_t>(i)))
                    << "): the EDLs differ; project and both EDLs kept in " << folder;
    }
  }
  // Nearly every random project is one the loader takes: otherwise the
  // comparison would prove little.
  EXPECT_GT(exported, kCases * 9 / 10);
  RecordProperty("exported", std::to_string(exported));
  if (differing == 0) fs::remove_all(folder);
}

}  // namespace
