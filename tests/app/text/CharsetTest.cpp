#include <gtest/gtest.h>

#include "app/host/AppHost.h"
#include "app/text/Charset.h"

namespace {

TEST(Charset, UpperCase1252) {
  const struct {
    uint8_t byte;
    uint8_t upper;
  } kCases[] = {
      {'a', 'A'},   {'z', 'Z'},   {'A', 'A'},   {'1', '1'},   {'{', '{'},    // ASCII
      {0xE0, 0xC0}, {0xE9, 0xC9}, {0xFE, 0xDE},                              // à, é, þ
      {0xFF, 0x9F}, {0x9A, 0x8A}, {0x9C, 0x8C}, {0x9E, 0x8E},                // ÿ, š, œ, ž
      {0xF7, 0xF7}, {0xDF, 0xDF}, {0xB5, 0xB5}, {0xC9, 0xC9}, {0x81, 0x81},  // ÷, ß, µ, É, unassigned
  };
  for (const auto& c : kCases) EXPECT_EQ(UpperCase1252(c.byte), c.upper) << std::hex << int{c.byte};
}

TEST(Charset, AnsiUpperBuffStopsAtLength) {
  AppHost host;
  char text[] = "caf\xE9 \xFF\x9Ax";
  host.AnsiUpperBuff(text, 7);
  EXPECT_STREQ(text, "CAF\xC9 \x9F\x8Ax");
}

TEST(Charset, Utf8RoundTrip) {
  const std::string utf8 =
      "Caf\xC3\xA9 \xC5\xB8 \xE2\x82\xAC\xE2\x80\x9A \xC5\xA1 \xC3\xBF";  // Café Ÿ €‚ š ÿ
  bool lossy = true;
  auto text = Utf8To1252(utf8, &lossy);
  ASSERT_TRUE(text);
  EXPECT_FALSE(lossy);
  EXPECT_EQ(*text, "Caf\xE9 \x9F \x80\x82 \x9A \xFF");
  EXPECT_EQ(Utf8From1252(*text), utf8);
}

// Every assigned byte comes back as itself; the five unassigned ones cannot
// be told apart once they have left the 8-bit set.
TEST(Charset, EveryByteRoundTrips) {
  for (int byte = 1; byte < 256; ++byte) {
    std::string text(1, static_cast<char>(byte));
    bool lossy = false;
    auto back = Utf8To1252(Utf8From1252(text), &lossy);
    ASSERT_TRUE(back) << byte;
    bool unassigned = byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
    EXPECT_EQ(lossy, unassigned) << byte;
    EXPECT_EQ(*back, unassigned ? std::string(1, static_cast<char>(kUnmappableByte)) : text) << byte;
  }
}

TEST(Charset, InvalidUtf8) {
  const char* kInvalid[] = {
      "\x80",              // a continuation byte alone
      "abc\xC3",           // cut short
      "\xC3\x28",          // no continuation
      "\xC0\xAF",          // overlong
      "\xE0\x80\xAF",      // overlong
      "\xED\xA0\x80",      // a surrogate
      "\xF4\x90\x80\x80",  // past U+10FFFF
      "\xF8\x88\x80\x80\x80",
      "\xFF",
  };
  for (const char* text : kInvalid) EXPECT_FALSE(Utf8To1252(text)) << text;
}

TEST(Charset, UnmappableCharacters) {
  bool lossy = false;
  auto text = Utf8To1252("A\xE6\x97\xA5\xF0\x9F\x8E\xAC\xC2\x80", &lossy);  // A, 日, 🎬, U+0080
  ASSERT_TRUE(text);
  EXPECT_TRUE(lossy);
  const char kExpected[] = {'A', static_cast<char>(kUnmappableByte), static_cast<char>(kUnmappableByte),
                            static_cast<char>(kUnmappableByte)};
  EXPECT_EQ(*text, std::string(kExpected, sizeof kExpected));
  // The module reports such text as double-byte.
  EXPECT_TRUE(IsLeadByte(static_cast<uint8_t>((*text)[1])));
}

TEST(Charset, IsLeadByte) {
  for (uint8_t byte : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) EXPECT_TRUE(IsLeadByte(byte)) << int{byte};
  for (uint8_t byte : {0x00, 0x41, 0x7F, 0x80, 0x8E, 0x9F, 0xA0, 0xE9, 0xFF}) {
    EXPECT_FALSE(IsLeadByte(byte)) << int{byte};
  }
}

TEST(Charset, CompareIgnoringCase1252) {
  EXPECT_EQ(CompareIgnoringCase1252("caf\xE9", "CAF\xC9"), 0);
  EXPECT_EQ(CompareIgnoringCase1252("\xFF\x9A", "\x9F\x8A"), 0);
  EXPECT_LT(CompareIgnoringCase1252("abc", "ABD"), 0);
  EXPECT_GT(CompareIgnoringCase1252("abc", "AB"), 0);
  EXPECT_LT(CompareIgnoringCase1252("", "a"), 0);
}

}  // namespace
