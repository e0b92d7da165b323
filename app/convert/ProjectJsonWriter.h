#pragma once
// Writes a laid-out project as a user reads it: the fields in the order the
// project format lists them, indented, one line end at the end. `gvedl
// import` and `gvedl convert --to json` write the same text.

#include <nlohmann/json.hpp>
#include <string>

/// The text of the project document `project`.
std::string ProjectJsonText(const nlohmann::json& project);
