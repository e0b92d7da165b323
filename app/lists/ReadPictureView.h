#pragma once
// The part of a list a picture draws and the length of its rows, read from
// the command line's words:
//   --range 01:00:00:00-01:05:00:00   record time codes, in before out
//   --row 00:05:00:00 | --row 5m | --row 90s

#include <optional>
#include <string>

#include "app/lists/ListPicture.h"
#include "app/text/Result.h"

/// The view `range` and `row` ask for (either may be absent), at `rate`
/// frames per second; a failure names the option and what it wants.
Result<PictureView> ReadPictureView(const std::optional<std::string>& range,
                                    const std::optional<std::string>& row, int rate);
