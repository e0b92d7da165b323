#pragma once
// Reading a whole list file, for the commands that read back what they or
// others wrote.

#include <optional>
#include <string>

/// The whole file at `path`, or nothing with `why` saying what the system
/// said, or that it is no regular file or larger than any list (64 MB).
std::optional<std::string> ReadListFile(const std::string& path, std::string& why);
