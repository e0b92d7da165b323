#pragma once
// A reel map (--reel-map FILE): one line a source, two columns, separated by
// a tab or, without one, by a comma (CSV, fields in double quotes where they
// hold a comma or a quote):
//   A071C028.mov,CAM28
//   "Normal Clip 1"	NC1
// Blank lines are skipped, and so is a first line "source,reel".

#include <string>

#include "app/import/ReelNames.h"
#include "app/text/Result.h"

/// The map in `text`, read from `path`; a failure names the line of a
/// reel the list cannot show (more than six characters, a blank or a
/// character it cannot hold, or one of BLK, AUX and B.REEL) and of a line
/// that is not two columns.
Result<ReelMap> ReadReelMap(const std::string& text, const std::string& path);
