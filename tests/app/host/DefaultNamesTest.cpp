/*
 * Runs a table of offered names through SafeDefaultName and compares each result with the exact
 * name expected, from path separators and control characters to names with nothing left before the
 * extension.
 */
#include <gtest/gtest.h>

#include "app/host/DefaultNames.h"

namespace {

TEST(DefaultNames, SafeDefaultName) {
  // In "../ESCAPE.EDL" the two leading dots go and the slash after them becomes one underscore,
  // giving "_ESCAPE.EDL".
  const struct {
    const char* offered;
    const char* safe;
  } kCases[] = {
      {"PROJ1.EDL", "PROJ1.EDL"},
      {"PROJ1.EDL.BREEL", "PROJ1.EDL.BREEL"},
      {"../ESCAPE.EDL", "_ESCAPE.EDL"},
      {"../ESCAPE.EDL.BREEL", "_ESCAPE.EDL.BREEL"},
      {"/ETC/PASSWD.EDL", "_ETC_PASSWD.EDL"},
      {"EP 101: PILOT.EDL", "EP 101_ PILOT.EDL"},
      {"A\\B*C?D\"E<F>G|H.EDL", "A_B_C_D_E_F_G_H.EDL"},
      {"TAB\tAND\x7F"
       "DEL.EDL",
       "TAB_AND_DEL.EDL"},
      {" . .HIDDEN.EDL", "HIDDEN.EDL"},
      {"TRAILING. .EDL", "TRAILING. .EDL"},  // only leading dots and blanks go
      {".EDL", "UNTITLED.EDL"},
      {".EDL.BREEL", "UNTITLED.EDL.BREEL"},
      {"...EDL", "UNTITLED.EDL"},
      {"", "UNTITLED"},
      {"CAF\xC9.EDL", "CAF\xC9.EDL"},  // 8-bit letters are kept
      {"A.EDL.EDL", "A.EDL.EDL"},
  };
  for (const auto& c : kCases) EXPECT_EQ(SafeDefaultName(c.offered), c.safe) << c.offered;
}

}  // namespace
