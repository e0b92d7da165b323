#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "app/json/JsonNode.h"
#include "app/json/JsonValues.h"
#include "app/json/Refusal.h"
#include "app/json/TextPosition.h"

namespace {

TEST(PositionAfter, CountsAsAParserThatStopsThere) {
  struct Case {
    const char* text;
    size_t consumed;
    int64_t line, column;
  };
  const Case cases[] = {
      {"", 1, 1, 1},         // the end of an empty text
      {"ab\ncd", 4, 2, 1},   // the first byte of the second line
      {"ab\n", 3, 2, 0},     // right after a line feed
      {"ab", 5, 1, 5},       // past the end: further columns
      {"a\n\nbc", 5, 3, 2},  // an empty line between
  };
  for (const Case& c : cases) {
    TextPosition position = PositionAfter(c.text, c.consumed);
    EXPECT_EQ(position.line, c.line) << c.text << " " << c.consumed;
    EXPECT_EQ(position.column, c.column) << c.text << " " << c.consumed;
  }
  EXPECT_EQ(LineAndColumn({2, 13}), "line 2, column 13");
}

class JsonNodeTest : public ::testing::Test {
 protected:
  JsonValue Parse(const std::string& text) {
    JsonValue root;
    EXPECT_EQ(parser_.parse(simdjson::padded_string(text)).get(root), simdjson::SUCCESS) << text;
    return root;
  }

 private:
  simdjson::dom::parser parser_;
};

// Paths are spelled from the parents when asked for; a key keeps the
// document's own text, whatever the caller looked it up with.
TEST_F(JsonNodeTest, SpellsItsPathFromItsParents) {
  JsonNode top = JsonNode::Top(Parse(R"({"tracks": [{"items": [0, {"a\nb": 1}]}]})"), "top level");
  EXPECT_EQ(top.Path(), "");
  EXPECT_EQ(top.Place(), "top level");
  std::optional<JsonNode> tracks = top.Field(std::string("tracks"));  // the key text goes at once
  ASSERT_TRUE(tracks);
  JsonNode track = tracks->Element(tracks->Elements().at(0).value_unsafe(), 0);
  JsonNode items = Required(track, "items");
  JsonNode second = items.Element(items.Elements().at(1).value_unsafe(), 1);
  std::optional<JsonNode> odd = second.Field("a\nb");
  ASSERT_TRUE(odd);
  EXPECT_EQ(odd->Path(), "tracks[0].items[1].a\\nb");  // escaped: the message stays one line
  EXPECT_EQ(odd->Place(), odd->Path());
  EXPECT_EQ(items.ElementPath(7), "tracks[0].items[7]");
  EXPECT_FALSE(items.Field("items"));  // an array has no fields
}

TEST_F(JsonNodeTest, RefusesAtTheNodesPlace) {
  JsonNode top = JsonNode::Top(Parse(R"({"frameRate": 29.97, "big": 99999, "list": "x"})"), "top level");
  auto refusal = [](auto read) {
    return FailureOf(CatchRefusal<int>(
                         [&] {
                           read();
                           return 0;
                         },
                         [](const Refusal& r) { return r.Message(); }))
        .message;
  };
  EXPECT_EQ(refusal([&] {
              Integer(Required(top, "frameRate"), {1, 255});
            }),
            "frameRate: expected an integer, found the number 29.97");
  EXPECT_EQ(refusal([&] {
              Integer(Required(top, "big"), {-32768, 32767});
            }),
            "big: 99999 is outside the field's range -32768 to 32767");
  EXPECT_EQ(refusal([&] { Required(top, "name"); }), "top level: missing required field \"name\"");
  EXPECT_EQ(refusal([&] { ForEachOf(Required(top, "list"), [](const JsonNode&, size_t) {}); }),
            "list: expected an array, found a string");
  EXPECT_EQ(refusal([&] {
              CheckObject(top, {"frameRate", "big"});
            }),
            "list: unknown field (the fields here are frameRate, big)");
  EXPECT_EQ(DescribeJson(Required(top, "big").Value(), true), "the number 99999");
}

}  // namespace
