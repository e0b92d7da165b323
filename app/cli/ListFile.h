#pragma once
// Reading a whole list file, for the commands that read back what they or
// others wrote.

#include <optional>
#include <string>

/// The whole file at `path`, or nothing with `why` saying what the system said.
std::optional<std::string> ReadListFile(const std::string& path, std::string& why);
