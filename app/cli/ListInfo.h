#pragma once
// What `gvedl info` tells of a GVG list: its title, events, record span,
// reels, channels and the verdict `gvedl check` would give.

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

/// The list of `bytes` (read at `frameRate`) as info's document; `shownPath` names it.
nlohmann::json DescribeGvgList(const std::string& bytes, int frameRate, const std::string& shownPath);

/// The document as lines a person reads.
void PrintGvgListLines(const nlohmann::json& info, std::ostream& out);
