#include <gtest/gtest.h>

#include "app/text/ShownReel.h"

namespace {

// The module's reel name of a REEL (8-bit) and what the reel field shows of it.
TEST(ShownReel, NamesAReelAsTheModuleDoes) {
  const struct {
    std::string reel, name, shown;
  } kCases[] = {
      {"TAPE01", "TAPE01", "TAPE01"},
      {"camera1", "CAMERA1", "CAMERA"},                    // capitals, then six characters
      {"AB CD", "AB", "AB"},                               // ends at the first blank
      {" LEAD", "", ""},                                   // a leading blank leaves nothing: a default name
      {std::string("A\0B", 3), "A", "A"},                  // and at a NUL
      {"ABCDEFGHIJKLMNOPQ", "ABCDEFGHIJKLMNO", "ABCDEF"},  // at most 15 bytes
      {"caf\xE9", "CAF\xC9", "CAF*"},                      // 8-bit capitals, written as '*'
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(ModuleReelName(c.reel), c.name) << c.reel;
    EXPECT_EQ(ShownReel(ModuleReelName(c.reel)), c.shown) << c.reel;
  }
}

TEST(ShownReel, DefaultNamesCountOverUnd000) {
  EXPECT_EQ(DefaultReelName(1), "UND001");
  EXPECT_EQ(DefaultReelName(42), "UND042");
  EXPECT_EQ(DefaultReelName(1234), "UN1234");
  EXPECT_EQ(DefaultReelName(1234567), "234567");  // a seventh digit keeps the last six
}

}  // namespace
