/*
 * Holds the one-pass loader against the tree loader, which serves as the reference. The pass may
 * decline a document by returning nothing, and that is no error; but when it returns a project,
 * the tree loader must accept the same text and give an equal store, name and frame rate. The
 * tests apply this rule to the fixtures, to a document with many kinds of content, to texts the
 * pass has to decline, and to small damages of a good document.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "app/project/OnePassLoader.h"
#include "tests/support/TestFiles.h"

namespace {

/// Checks that one pass over `json`, where it vouches for the document,
/// gives what the tree loader gives, and that it vouches for nothing the
/// tree loader refuses. True when it vouched.
bool PassAgreesWithTree(const std::string& json, const std::string& label) {
  // The tree reading is asked for explicitly, so that the reference does not depend on the pass
  // under test.
  Result<LoadedProject> tree = LoadProjectText(json, "p.json", ProjectReading::kTreeOnly);
  std::optional<LoadedProject> pass = LoadInOnePass(simdjson::padded_string(json), "p.json");
  if (!pass) return false;
  EXPECT_TRUE(Succeeded(tree)) << label << ": one pass took what the tree loader refuses";
  // The failure is already recorded. Returning here keeps std::get from throwing on a refused
  // result, and true is still right because the pass did vouch.
  if (!Succeeded(tree)) return true;
  const LoadedProject& loaded = std::get<LoadedProject>(tree);
  EXPECT_TRUE(pass->store->SameAs(*loaded.store)) << label;
  EXPECT_EQ(pass->name, loaded.name) << label;
  EXPECT_EQ(pass->frameRate, loaded.frameRate) << label;
  return true;
}

std::vector<std::filesystem::path> ProjectFixtures() {
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(GVEDL_TEST_DATA)) {
    if (entry.path().extension() == ".json") found.push_back(entry.path());
  }
  return found;
}

// Fields inside the objects are shuffled on purpose, such as id after timecode or end before
// start. What the pass relies on is kept: the rate and the timeline end stand before the lists,
// the lists run files, clips, tracks, and each track gives its type before its items.
constexpr const char* kEveryKind = R"({"name": "kinds", "frameRate": 30, "timelineEnd": 900,
  "files": [{"id": 1, "reel": "TAPE01", "timecode": "01:00:00:00", "module": "C:\\fx\\a.dll"},
            {"timecode": {"dropFrame": true, "frames": 1800}, "id": 65535}],
  "clips": [{"id": 1, "file": 1, "in": 30}, {"in": 0, "speed": 50, "file": 65535, "id": 2}],
  "tracks": [
    {"id": 0, "type": "video", "items": [{"clip": 1, "start": 0, "end": 100}, {"end": 300, "start": 200, "clip": 2}]},
    {"id": 3, "type": "transition", "items": [{"clip": 2, "start": 90, "end": 110,
      "effect": {"toVideoA": true, "code": "W001"}}, {"clip": 1, "start": 150, "end": 160, "effect": {}}]},
    {"id": 10, "type": "superimpose", "items": [{"clip": 1, "start": 0, "end": 50, "keyType": 2,
      "curve": {"points": [[0, 0], [20, 10], [20, 5], [50, 10]], "max": 10}}, {"clip": 2, "start": 60, "end": 70}]},
    {"id": 6, "channels": 3, "type": "audio", "items": [{"curve": null, "clip": 1, "start": 5, "end": 10}]},
    {"id": 7, "type": "audio"}
  ]}
)";

}  // namespace

TEST(LoadInOnePass, GivesTheTreeLoadersProjectForEveryFixture) {
  size_t vouched = 0;
  std::vector<std::filesystem::path> fixtures = ProjectFixtures();
  // Each true adds one to the count; a fixture the pass declines adds nothing and does not fail.
  for (const std::filesystem::path& path : fixtures) vouched += PassAgreesWithTree(ReadWholeFile(path), path);
  // The fixtures are written in the format's order, which one pass follows.
  EXPECT_GT(vouched, fixtures.size() / 2);
}

TEST(LoadInOnePass, VouchesForEveryKindOfChunkInAnyOrderOfAnObjectsFields) {
  EXPECT_TRUE(PassAgreesWithTree(kEveryKind, "every kind"));
  EXPECT_TRUE(PassAgreesWithTree(std::string(kEveryKind) + " \n\t ", "white space after"));
  EXPECT_TRUE(PassAgreesWithTree(R"({"frameRate": 24})", "no lists"));
  EXPECT_TRUE(PassAgreesWithTree(R"({"frameRate": 24, "tracks": [], "name": "late"})", "name last"));
}

// Some of these documents are good ones in an order the pass cannot follow, such as clips before
// files; others are faulty. In both cases the pass returns nothing, and the ordinary call must end
// as the tree reading does.
TEST(LoadInOnePass, LeavesToTheTreeWhatItCannotFollow) {
  const struct {
    const char* rule;
    const char* json;
  } kCases[] = {
      {"lists out of order", R"({"frameRate": 24, "clips": [], "files": []})"},
      {"rate after a list", R"({"files": [], "frameRate": 24})"},
      {"end after a list", R"({"frameRate": 24, "files": [], "timelineEnd": 5})"},
      {"type after items", R"({"frameRate": 24, "tracks": [{"id": 0, "items": [], "type": "video"}]})"},
      {"escaped key", R"({"frame\u0052ate": 24})"},
      {"text after the document", R"({"frameRate": 24} {})"},
      {"brace after the document", R"({"frameRate": 24}})"},
      {"repeated key", R"({"frameRate": 24, "frameRate": 24})"},
      {"unsigned too large", R"({"frameRate": 18446744073709551615})"},
      {"fraction", R"({"frameRate": 24.0})"},
      {"word with a tail", R"({"frameRate": 24, "tracks": [{"id": 0, "type": "transition", "items": [
          {"clip": 1, "start": 0, "end": 5, "effect": {"toVideoA": truer}}]}]})"},
      {"null with a tail", R"({"frameRate": 24, "tracks": [{"id": 0, "type": "audio", "items": [
          {"clip": 1, "start": 0, "end": 5, "curve": nulll}]}]})"},
      {"number with a tail", R"({"frameRate": 24x})"},
      {"raw tab in a text", "{\"frameRate\": 24, \"name\": \"a\tb\"}"},
  };
  for (const auto& c : kCases) {
    // simdjson reads in blocks beyond the end of the text, so the text is copied into a padded
    // string first.
    EXPECT_FALSE(LoadInOnePass(simdjson::padded_string(std::string(c.json)), "p.json")) << c.rule;
    // And the loader still gives the tree's project or message.
    Result<LoadedProject> first = LoadProjectText(c.json, "p.json");
    Result<LoadedProject> tree = LoadProjectText(c.json, "p.json", ProjectReading::kTreeOnly);
    ASSERT_EQ(Succeeded(first), Succeeded(tree)) << c.rule;
    if (!Succeeded(tree)) {
      EXPECT_EQ(FailureOf(first).message, FailureOf(tree).message) << c.rule;
    }
  }
}

// Each byte left out, doubled or replaced by a structural one: the pass
// must never take a text the tree loader refuses, nor make another tree.
TEST(LoadInOnePass, NeverTakesWhatTheTreeRefusesNearAGoodDocument) {
  const std::string text = kEveryKind;
  for (size_t at = 0; at < text.size(); ++at) {
    std::string label = "byte " + std::to_string(at);
    // The result is ignored, since declining a damaged text is allowed; the helper's own checks do
    // the testing.
    PassAgreesWithTree(text.substr(0, at) + text.substr(at + 1), label + " left out");
    // The two parts overlap by one byte: abc at 1 becomes ab + bc, which is abbc.
    PassAgreesWithTree(text.substr(0, at + 1) + text.substr(at), label + " doubled");
    // Eight replacements, with the two edits above, make ten texts for each byte.
    for (char c : std::string("\"0,:]}-\\")) {
      std::string changed = text;
      changed[at] = c;
      PassAgreesWithTree(changed, label + " as " + c);
    }
  }
}
