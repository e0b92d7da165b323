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

// A long name is cut so that the B-reel file's name, staged and kept
// beside the old one, still fits the file system's 255 bytes; the cut
// counts the bytes of the name on the disk, where an 8-bit letter may be
// two or three.
TEST(DefaultNames, ALongNameIsCutKeepingItsExtensions) {
  const struct {
    std::string offered;
    std::string safe;
  } kCases[] = {
      {std::string(217, 'P') + ".EDL", std::string(217, 'P') + ".EDL"},
      {std::string(300, 'P') + ".EDL", std::string(217, 'P') + ".EDL"},
      {std::string(300, 'P') + ".EDL.BREEL", std::string(217, 'P') + ".EDL.BREEL"},
      {std::string(300, '\x80') + ".EDL", std::string(72, '\x80') + ".EDL"},  // the euro sign: 3 bytes
      {std::string(5'000'000, 'P') + ".EDL", std::string(217, 'P') + ".EDL"},
  };
  for (const auto& c : kCases) EXPECT_EQ(SafeDefaultName(c.offered), c.safe) << c.offered.size();
}

}  // namespace
