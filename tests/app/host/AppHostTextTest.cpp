#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "app/host/AppHost.h"
#include "app/text/Charset.h"

namespace {

// Each byte, at each place in texts long and short, mixed with ASCII
// letters (upper-cased eight at a time) and with bytes of 0x80 and up
// (by the table), comes out as the character set's table says; the bytes
// after the length stay as they were.
TEST(AppHost, AnsiUpperBuffAgreesWithTheCharacterSet) {
  AppHost host;
  const std::string fills[] = {"abcdefghijklmnopqrstuvwxyz", "`{@[azAZ09 ", "\xE9\xFF\x9A."};
  const std::string after = "abcdefgh";
  for (const std::string& fill : fills) {
    for (size_t length = 1; length <= 19; ++length) {
      for (int byte = 0; byte < 256; ++byte) {
        for (size_t at = 0; at < length; ++at) {
          std::string text;
          for (size_t i = 0; i < length; ++i) text += fill[i % fill.size()];
          text[at] = static_cast<char>(byte);
          std::string expected = text;
          for (char& c : expected) c = static_cast<char>(UpperCase1252(static_cast<uint8_t>(c)));
          text += after;
          host.AnsiUpperBuff(text.data(), static_cast<uint32_t>(length));
          ASSERT_EQ(text, expected + after) << "byte " << byte << " at " << at << " of " << length;
        }
      }
    }
  }
}

TEST(AppHost, NumberToText) {
  AppHost host;
  const struct {
    int32_t value;
    const char* text;
  } kCases[] = {
      {0, "0"}, {7, "7"}, {-1, "-1"}, {9999, "9999"}, {INT32_MAX, "2147483647"}, {INT32_MIN, "-2147483648"}};
  for (const auto& c : kCases) {
    char text[12];
    std::memset(text, 'x', sizeof text);
    host.NumberToText(c.value, text);
    EXPECT_STREQ(text, c.text) << c.value;
  }
}

}  // namespace

// Texts equal in their first bytes, in any case, and in the bytes of 0x80
// and up: only the sign of the answer counts.
TEST(AppHost, LstrcmpiIgnoresCase) {
  AppHost host;
  const struct {
    const char* a;
    const char* b;
    int sign;
  } kCases[] = {{"", "", 0},
                {"REEL0001", "reel0001", 0},
                {"REEL0001", "REEL0002", -1},
                {"reel0003", "REEL0002", 1},
                {"REEL", "REEL0001", -1},
                {"REEL0001", "reel", 1},
                {"caf\xE9", "CAF\xC9", 0},
                {"caf\xE9", "caf\xC9z", -1},
                {"A", "", 1}};
  for (const auto& c : kCases) {
    int32_t answer = host.lstrcmpi(c.a, c.b);
    EXPECT_EQ((answer > 0) - (answer < 0), c.sign) << c.a << " / " << c.b;
  }
}
