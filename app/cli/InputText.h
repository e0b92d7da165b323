#pragma once
// Reading a whole input file as text (a GVG list, an OTIO timeline, a CMX
// list), for the commands whose readers take text: only a regular file of a
// bounded size, as projects are read.

#include <cstdint>
#include <optional>
#include <string>

/// The whole file at `path`, or nothing with `why` saying what the system
/// said, that it is no regular file, or that it is larger than `maxBytes`
/// (named after `noun`, "list file", and the option that sets the limit, if any).
std::optional<std::string> ReadInputText(const std::string& path, uint64_t maxBytes, const char* noun,
                                         const char* limitOption, std::string& why);

/// A GVG list: at most 64 MB, far more than the longest list a controller takes.
std::optional<std::string> ReadListFile(const std::string& path, std::string& why);
