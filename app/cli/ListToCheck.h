#pragma once
// A GVG list as `gvedl check` and `gvedl picture` take it: its bytes, read
// at the rate the list shows (or the one given), refused when the file is
// no GVG list at all.

#include <optional>
#include <string>

#include "app/lists/ReadGvgList.h"
#include "app/text/FrameRateFinding.h"
#include "app/text/Result.h"

struct ListToCheck {
  std::string bytes;
  GvgRead read;          // at `rate`
  int rate = 30;         // frames per second its times were read at
  std::string rateFrom;  // how: "given", "found from the list (...)", "the default: ..."
};

/// The list in `path` ("-": standard input) at `given` frames per second,
/// or at the rate its times show. A failure of kind kInput when the file
/// cannot be read, or when it has neither the GVG heading nor an event line
/// ("not a GVG list", saying so where it is a CMX 3600 list and what reads
/// one).
Result<ListToCheck> ReadListToCheck(const std::string& path, std::optional<int> given);
