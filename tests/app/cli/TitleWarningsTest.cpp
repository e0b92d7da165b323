/*
 * Checks, case by case, the title written into the list and the warning that goes with it, for a
 * title the user gave and for one taken from the name.
 */
#include <gtest/gtest.h>

#include "app/cli/TitleWarnings.h"

namespace {

// Upper case and trimmed blanks pass without a warning. A letter outside ASCII becomes a single
// "*", though it takes two bytes in UTF-8.
TEST(TitleWarnings, WhatTheListHoldsAndWhatIsSaid) {
  const std::string kLong(64, 'n');
  const struct {
    std::optional<std::string> given;
    std::string name;
    std::string written;
    const char* kind;  // null: no warning
  } kCases[] = {
      {std::nullopt, "promo cut", "PROMO CUT", nullptr},
      {std::nullopt, "  promo  ", "PROMO", nullptr},
      {std::nullopt, "", "UNTITLED", nullptr},
      {std::nullopt, "Café & Éand", "CAF* & *AND", "title-changed"},
      // The dialog takes 63 bytes of the name; the list would hold 70.
      {std::nullopt, kLong, std::string(63, 'N'), "title-cut"},
      {std::string(70, 'x'), "p", std::string(70, 'X'), nullptr},
      {std::string(71, 'x'), "p", std::string(70, 'X'), "title-cut"},
      {"über", "p", "*BER", "title-changed"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(WrittenTitle(c.given, c.name), c.written) << c.name;
    Warnings warnings;
    AddTitleWarnings(c.given, c.name, &warnings);
    if (c.kind == nullptr) {
      // The message is evaluated only on failure, when front() exists.
      EXPECT_TRUE(warnings.empty()) << c.name << ": " << warnings.front().text;
    } else {
      ASSERT_EQ(warnings.size(), 1u) << c.name;
      EXPECT_EQ(warnings.front().kind, c.kind) << c.name;
    }
  }
}

}  // namespace
