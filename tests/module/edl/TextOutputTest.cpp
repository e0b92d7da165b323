/*
 * Checks the two lowest layers of EDL text output against the exact bytes that reach a file:
 * single text writes and the heading built on a title.
 */
#include <gtest/gtest.h>

#include <string>

#include "module/edl/TextOutput.h"
#include "tests/module/edl/EdlTestSupport.h"

namespace {

using TextOutputTest = EdlTest;

// One write is cut at 256 bytes, so the Z at index 260 must not show up. Letters become upper
// case, bytes from 0x80 up become an asterisk, and 0x7F passes unchanged. A length of 0 writes
// nothing even when text is given.
TEST_F(TextOutputTest, WriteText) {
  std::string text;
  for (int i = 0; i < 300; ++i) text += static_cast<char>('a' + i % 26);
  text[3] = static_cast<char>(0xE9);
  text[260] = 'Z';  // beyond the 256 bytes of one write
  std::string expected;
  for (int i = 0; i < 256; ++i) expected += static_cast<char>('A' + i % 26);
  expected[3] = '*';

  FileRef file = Create();
  WriteText(file, 300, text.c_str());
  WriteText(file, 0, "ignored");
  WriteText(file, 9, "cafe\xE9 2\x80\x7F");  // bytes of 0x80 and above never reach the file
  WriteLineEnd(file);
  EXPECT_EQ(Contents(file), expected +
                                "CAFE* 2*\x7F"
                                "\r\n");
}

TEST_F(TextOutputTest, WriteHeading) {
  // Seventy characters exactly fill the EDL title limit. The B-reel limit is 60 and applies to the
  // title alone, since the suffix is added after the cut.
  const std::string seventy(70, 'T');
  const struct {
    std::string title;
    int32_t limit;
    const char* suffix;
    std::string titleLine;
  } kCases[] = {
      {"Promo cut 3", kEdlTitleLimit, "", "PROMO CUT 3"},
      {"Promo cut 3", kBReelTitleLimit, kBReelSuffix, "PROMO CUT 3  B-REEL"},
      {"", kEdlTitleLimit, "", "UNTITLED"},
      {"", kBReelTitleLimit, kBReelSuffix, "UNTITLED  B-REEL"},
      {seventy, kEdlTitleLimit, "", seventy},
      {seventy + "X", kEdlTitleLimit, "", seventy},  // the 71st character is cut
      {seventy, kBReelTitleLimit, kBReelSuffix, std::string(60, 'T') + "  B-REEL"},
      {"Caf\xE9 2", kEdlTitleLimit, "", "CAF* 2"},
  };
  for (const auto& c : kCases) {
    FileRef file = Create();
    WriteHeading(file, c.title.c_str(), c.limit, c.suffix);
    EXPECT_EQ(Contents(file), Heading(c.titleLine)) << c.title;
  }
}

}  // namespace
