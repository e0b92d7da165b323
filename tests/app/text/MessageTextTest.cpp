/*
 * Checks three helpers on UTF-8 text: one quotes a string for a message, escaped and shortened,
 * and two return a printable name for the first offending character, or nullopt when there is
 * none.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/text/MessageText.h"

TEST(QuoteForMessage, KeepsTheMessageOnOneShortLine) {
  // More than 40 characters are cut to 40, with the full count after them. The limit counts
  // characters of the input, not of their escapes: \x1B[2J is four, so 36 x follow it.
  const struct {
    std::string text;
    std::string quoted;
  } kCases[] = {
      {"TAPE01", R"("TAPE01")"},
      {"a\nb\r\tc", R"("a\nb\r\tc")"},
      {std::string("x\0y\x01\x7f", 5), R"("x\x00y\x01\x7F")"},
      {"say \"hi\" \\", R"("say \"hi\" \\")"},
      {"\xC2\x85", R"("\u0085")"},
      {"\xff\xfe", R"("\xFF\xFE")"},
      {std::string(40, 'R'), "\"" + std::string(40, 'R') + "\""},
      {std::string(10 << 20, 'R'), "\"" + std::string(40, 'R') + "...\" (10,485,760 characters)"},
      {"\x1B[2J" + std::string(5'000'000, 'x'),
       "\"\\x1B[2J" + std::string(36, 'x') + "...\" (5,000,004 characters)"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(QuoteForMessage(c.text), c.quoted) << c.text.substr(0, 50);
  }
  // Characters, not bytes, are counted, and none is cut in two.
  std::string umlauts;
  for (int i = 0; i < 41; ++i) umlauts += "\xC3\x84";
  // The 41 two-byte characters fill 82 bytes, and the 40 that are kept are the first 80.
  EXPECT_EQ(QuoteForMessage(umlauts), "\"" + umlauts.substr(0, 80) + "...\" (41 characters)");
}

TEST(FirstControlCharacter, FindsWhatWouldEndOrSplitAnEdlLine) {
  EXPECT_EQ(FirstControlCharacter("Caf\xC3\xA9 2"), std::nullopt);
  EXPECT_EQ(FirstControlCharacter("a\r\nb"), "\\r");
  EXPECT_EQ(FirstControlCharacter(std::string("a\0b", 3)), "\\x00");
  EXPECT_EQ(FirstControlCharacter("a\x7f"), "\\x7F");
  // C2 9B is one character, U+009B, so its code point is named and not its bytes.
  EXPECT_EQ(FirstControlCharacter("a\xC2\x9B"), "\\u009B");
}

TEST(FirstCharacterOutside1252, NamesTheCharacter) {
  EXPECT_EQ(FirstCharacterOutside1252("Caf\xC3\xA9 \xE2\x82\xAC"), std::nullopt);  // é and €
  EXPECT_EQ(FirstCharacterOutside1252("TAPE\xF0\x9F\x8E\xAC"), "U+1F3AC \xF0\x9F\x8E\xAC");
  EXPECT_EQ(FirstCharacterOutside1252("\xD0\x96"), "U+0416 \xD0\x96");
}
