#pragma once
// What is wrong with a project file's text before any field is looked at:
// nesting too deep to be a project, and, once the fast parser has refused
// the text, where and why, in the words of a parser that counts lines.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

/// Deepest nesting of arrays and objects a project file may have; a real
/// one has eight levels, and deeper text only costs stack and time.
inline constexpr size_t kMaxJsonDepth = 64;

/// "line L, column C: ..." for the first array or object that opens deeper
/// than kMaxJsonDepth levels, found on the raw bytes before any parsing;
/// nothing when the nesting stays within it.
std::optional<std::string> NestingTooDeep(std::string_view text);

/// Why `text`, which the fast parser refused (saying `fastReason`), is not
/// JSON: "line L, column C: invalid JSON: ..." where a position is known.
std::string WhyNotJson(std::string_view text, const std::string& fastReason);
