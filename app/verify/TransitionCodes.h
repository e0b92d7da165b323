#pragma once
// The codes a list's transition field was written with: the wipe-code
// table of the run, so that a code is read as what it was written for and
// not by its first letter (a table may well write a wipe as "D003").

#include <string>
#include <string_view>
#include <vector>

struct TransitionCodes {
  std::string dissolve = "D   ";  // 4 characters each, blank-padded
  std::string cut = "C   ";
  /// The codes of wipes 0 to 17; none: W000 to W017.
  std::vector<std::string> wipes{};

  /// The code of wipe `wipe` (0 to 17).
  std::string Wipe(int wipe) const;
  /// "dissolve" or "wipe" for the code (4 characters as written) of a
  /// transition the table has; a code the table has not (a list made with
  /// another table) by its first letter, D a dissolve and W a wipe; empty
  /// for a cut.
  std::string_view KindOf(std::string_view code) const;
};
