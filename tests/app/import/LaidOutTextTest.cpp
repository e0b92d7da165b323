#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "app/import/LaidOutText.h"
#include "app/import/OtioReader.h"
#include "app/import/TimelineLayout.h"
#include "app/project/OnePassLoader.h"
#include "tests/support/TestFiles.h"

namespace {

/// The layout of the OTIO timeline at `path`; none where the layout
/// refuses it as the case's own options would not.
std::optional<nlohmann::json> LaidOut(const std::filesystem::path& path) {
  Warnings warnings;
  auto read = ReadOtio(ReadWholeFile(path), path.string(), {}, &warnings);
  if (!Succeeded(read)) return std::nullopt;
  LayoutOptions options;
  options.recordBlack = true;
  auto laid = LayOutTimeline(std::get<EditorialTimeline>(read), options, &warnings);
  if (!Succeeded(laid)) return std::nullopt;
  return std::move(std::get<LaidOutTimeline>(laid).project);
}

}  // namespace

// Every layout the OTIO cases make is read in one pass, into the project the
// tree loader makes of the same document.
TEST(LaidOutText, IsReadInOnePassAsTheTreeReadsIt) {
  for (const auto& entry : std::filesystem::directory_iterator(std::string(GVEDL_TEST_DATA) + "/otio")) {
    std::optional<nlohmann::json> project = LaidOut(entry.path() / "timeline.otio");
    if (!project) continue;
    std::string text = LaidOutText(*project);
    EXPECT_EQ(nlohmann::json::parse(text), *project) << entry.path();
    std::optional<LoadedProject> pass = LoadInOnePass(simdjson::padded_string(text), "laid.json");
    ASSERT_TRUE(pass) << entry.path() << "\n" << text;
    Result<LoadedProject> tree = LoadProjectText(project->dump(), "laid.json", ProjectReading::kTreeOnly);
    ASSERT_TRUE(Succeeded(tree)) << entry.path();
    EXPECT_TRUE(pass->store->SameAs(*std::get<LoadedProject>(tree).store)) << entry.path();
  }
}

TEST(LaidOutText, OrdersKeysAsTheFormatAndSpellsValuesAsTheDump) {
  const struct {
    const char* document;
    const char* text;
  } kCases[] = {
      {R"({"tracks": [], "name": "A \"cut\"\n", "frameRate": 25})",
       R"({"name":"A \"cut\"\n","frameRate":25,"tracks":[]})"},
      // Keys the format does not name follow, as the document orders them.
      {R"({"zz": -1, "aa": [1.5, null, false], "id": 4})", R"({"id":4,"aa":[1.5,null,false],"zz":-1})"},
      {R"({"items": [{"end": 9, "clip": 2, "start": 0}], "type": "video", "id": 18446744073709551615})",
       R"({"id":18446744073709551615,"type":"video","items":[{"clip":2,"start":0,"end":9}]})"},
      {R"({"reel": "R\u00e9EL\u0001"})",
       "{\"reel\":\"R\xc3\xa9"
       "EL\\u0001\"}"},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(LaidOutText(nlohmann::json::parse(c.document)), c.text) << c.document;
}
