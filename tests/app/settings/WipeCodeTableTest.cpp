#include <gtest/gtest.h>

#include "app/settings/WipeCodeTable.h"

namespace {

// Every name a code is known by leads to its entry, and each entry's own
// name leads back to it.
TEST(WipeCodeTable, NamesAndEntries) {
  const struct {
    const char* name;
    int entry;  // -1: no entry
  } kCases[] = {
      {"dissolve", 0}, {"DISSOLVE", 0}, {"cut", 1},   {"wipe0", 2},   {"wipe 0", 2},  {"0", 2},
      {"3", 5},        {"03", 5},       {"WIPE3", 5}, {"17", 19},     {"wipe17", 19}, {"18", -1},
      {"19", -1},      {"wipe18", -1},  {"wipe", -1}, {"wipe-1", -1}, {"", -1},       {"diss", -1},
      {"wipe  3", -1}, {"003", -1},     {" 3", -1},
  };
  for (const auto& c : kCases) {
    std::optional<int> entry = WipeCodeEntryNamed(c.name);
    EXPECT_EQ(entry.value_or(-1), c.entry) << c.name;
  }
  for (int entry = 0; entry < WipeCodeTable::kEntries; ++entry) {
    EXPECT_EQ(WipeCodeEntryNamed(WipeCodeName(entry)), entry) << WipeCodeName(entry);
    EXPECT_EQ(WipeCodeEntryNamed(WipeCodeMeaning(entry)), entry) << WipeCodeMeaning(entry);
  }
}

// A code goes into the transition field as it stands: one the list cannot
// hold, or a blank field, is refused and the entry keeps its code.
TEST(WipeCodeTable, TakesOnlyCodesTheListCanHold) {
  const struct {
    const char* code;
    const char* stored;  // nullptr: refused
  } kCases[] = {
      {"D", "D   "},     {"W100", "W100"},  {"w9", "W9  "},    {"A B", "A B "}, {"*#", "*#  "},
      {"", nullptr},     {" ", nullptr},    {"    ", nullptr}, {" D", nullptr}, {"ABCDE", nullptr},
      {"\xE9", nullptr}, {"A\tB", nullptr}, {"\x7F", nullptr},
  };
  for (const auto& c : kCases) {
    WipeCodeTable table;
    EXPECT_EQ(table.SetCode(5, c.code), c.stored != nullptr) << c.code;
    EXPECT_EQ(table.Code(5), c.stored != nullptr ? c.stored : "W003") << c.code;
  }
  WipeCodeTable table;
  EXPECT_FALSE(table.SetCode(WipeCodeTable::kEntries, "D"));
  EXPECT_FALSE(table.SetCode(-1, "D"));
}

}  // namespace
