#pragma once
// GVG list text for the tests of the list reader and checker: event lines
// laid out in their columns, and problems listed as the checker names them.

#include <string>

#include "app/lists/GvgList.h"

/// An 80-column event line with its CR LF; a duration of "-" stays blank.
std::string EventLineText(const char* number, const char* reel, const char* channels, const char* code,
                          const char* duration, const char* sourceIn, const char* sourceOut,
                          const char* recordIn, const char* recordOut);

/// One "LINE:COLUMN: problem" line each.
std::string ListedProblems(const GvgProblems& problems);
