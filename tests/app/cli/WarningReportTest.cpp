/*
 * Checks how ReportWarnings groups and shortens a list of findings, and that its result says
 * whether the caller may go on to write.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/cli/WarningReport.h"

namespace {

Warnings Findings(const char* kind, int count) {
  Warnings warnings;
  for (int i = 1; i <= count; ++i) warnings.push_back({kind, std::string(kind) + " " + std::to_string(i)});
  return warnings;
}

TEST(ReportWarnings, FiveOfAKindThenOneLineForTheRest) {
  Warnings warnings = Findings("a", 7);
  Warnings other = Findings("b", 2);
  // The order becomes a 1, b 1, b 2, a 2 to a 7, so the expected text holds only if kinds are
  // gathered in order of first appearance. Of seven "a" findings five are printed and 7 - 5 = 2
  // are counted.
  warnings.insert(warnings.begin() + 1, other.begin(),
                  other.end());  // kinds mixed, as importers may give them
  std::ostringstream err;
  EXPECT_TRUE(ReportWarnings(warnings, false, err));
  EXPECT_EQ(err.str(),
            "gvedl: warning: a 1\ngvedl: warning: a 2\ngvedl: warning: a 3\ngvedl: warning: a 4\n"
            "gvedl: warning: a 5\ngvedl: warning: 2 more like these (a)\n"
            "gvedl: warning: b 1\ngvedl: warning: b 2\n");
}

TEST(ReportWarnings, StrictMakesThemErrors) {
  std::ostringstream err;
  EXPECT_FALSE(ReportWarnings(Findings("a", 1), true, err));
  EXPECT_EQ(err.str(),
            "gvedl: error: a 1\ngvedl: --strict: 1 warning is taken as an error; nothing was written\n");
  // Strict mode without warnings still succeeds and stays silent.
  std::ostringstream none;
  EXPECT_TRUE(ReportWarnings({}, true, none));
  EXPECT_EQ(none.str(), "");
}

}  // namespace
