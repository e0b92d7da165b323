#pragma once
// What an input holds that the EDL will not show as it stands: found by the
// project checks and by the importers, collected as values, and printed (or,
// with --strict, refused) by the command.

#include <string>
#include <vector>

struct Warning {
  std::string kind;  // groups findings of one sort, e.g. "reel-collision"
  std::string text;  // one line, UTF-8, naming the place and what the EDL shows
};

using Warnings = std::vector<Warning>;
