// The module's searches against the literal walks: thousands of random
// projects of every feature, each exported here and by the reference build
// (tests/reference/), whose searches walk the lists from their ends as the
// operations are defined; the two EDLs must be the same bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/differential/AdversarialProject.h"
#include "tests/differential/ExportForComparison.h"
#include "tests/differential/RandomProject.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestFolder.h"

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

using ProjectOf = std::string (*)(uint32_t seed);
using ChoicesOf = ComparisonChoices (*)(uint32_t seed);

/// Exports `count` generated cases here and by the reference build and
/// compares the EDLs; the first few that differ are kept, with their
/// projects, in a folder named `name`.
void ExpectSameAsReference(const std::string& name, int count, ProjectOf projectOf, ChoicesOf choicesOf) {
  fs::path folder = FreshTestFolder(name);
  for (int i = 0; i < count; ++i) {
    std::string base = (folder / std::to_string(i)).string();
    std::ofstream(base + ".json", std::ios::binary) << projectOf(static_cast<uint32_t>(i));
    std::ofstream(base + ".choices") << ChoicesText(choicesOf(static_cast<uint32_t>(i)));
  }
  std::string command =
      std::string(GVEDL_REFERENCE_EXPORT) + " '" + folder.string() + "' " + std::to_string(count);
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  int exported = 0;
  int differing = 0;
  for (int i = 0; i < count && differing < 5; ++i) {
    std::string base = (folder / std::to_string(i)).string();
    std::string json = ReadWholeFile(base + ".json");
    std::string error = ExportForComparison(json, choicesOf(static_cast<uint32_t>(i)), base + ".edl");
    std::string referenceError = fs::exists(base + ".ref.error") ? ReadWholeFile(base + ".ref.error") : "";
    ASSERT_EQ(error, referenceError) << "case " << i;
    if (!error.empty()) continue;
    ++exported;
    // An export always writes its header: an empty file is a comparison of nothing.
    ASSERT_FALSE(ReadWholeFile(base + ".edl").empty()) << "case " << i << ": no EDL written";
    ASSERT_FALSE(ReadWholeFile(base + ".ref.edl").empty()) << "case " << i << ": no reference EDL written";
    if (ReadWholeFile(base + ".edl") != ReadWholeFile(base + ".ref.edl")) {
      ++differing;
      ADD_FAILURE() << "case " << i << " (" << ChoicesText(choicesOf(static_cast<uint32_t>(i)))
                    << "): the EDLs differ; project and both EDLs kept in " << folder;
    }
  }
  // Nearly every generated project is one the loader takes: otherwise the
  // comparison would prove little.
  EXPECT_GT(exported, count * 9 / 10);
  ::testing::Test::RecordProperty(name + "-exported", std::to_string(exported));
  if (differing == 0) fs::remove_all(folder);
}

std::string RandomProjectOf(uint32_t seed) {
  return RandomProjectJson(seed, ShotsOf(static_cast<int>(seed)));
}

TEST(Differential, SearchesWriteWhatTheLiteralWalksWrite) {
  ExpectSameAsReference("differential", kCases, RandomProjectOf, RandomChoices);
}

// Ties everywhere: one grid of boundaries for every track, one-frame items,
// items out of order, ids and reels used twice, times next to the largest.
TEST(Differential, SearchesBreakTiesAsTheLiteralWalksDo) {
  ExpectSameAsReference("differential-ties", kCases, AdversarialProjectJson, AdversarialChoices);
}

/// Projects that once made a search part from its walk, as they were reduced.
const std::vector<std::string>& KeptProjects() {
  static const std::vector<std::string> projects = [] {
    std::vector<fs::path> paths;
    for (const fs::directory_entry& entry :
         fs::directory_iterator(fs::path(GVEDL_TEST_DATA) / "differential")) {
      if (entry.path().extension() == ".json") paths.push_back(entry.path());
    }
    std::sort(paths.begin(), paths.end());
    std::vector<std::string> texts;
    for (const fs::path& path : paths) texts.push_back(ReadWholeFile(path));
    return texts;
  }();
  return projects;
}

constexpr int kKeptChoices = 4;  // every audio choice, with the B-reel list and every level note

TEST(Differential, KeptCasesWriteWhatTheLiteralWalksWrite) {
  ASSERT_FALSE(KeptProjects().empty());
  ExpectSameAsReference(
      "differential-kept", static_cast<int>(KeptProjects().size()) * kKeptChoices,
      [](uint32_t i) { return KeptProjects()[i / kKeptChoices]; },
      [](uint32_t i) {
        return ComparisonChoices{static_cast<int16_t>(1 + i % kKeptChoices), 4, false, true};
      });
}

}  // namespace
