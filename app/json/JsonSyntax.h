#pragma once
// What is wrong with a JSON text before any field is looked at: nesting too
// deep for a reader to walk, and, once the fast parser has refused the
// text, where and why, in the words of a parser that counts lines.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "app/json/Refusal.h"

/// Deepest nesting of arrays and objects a reader takes; a project file
/// has eight levels, and deeper text only costs stack and time.
inline constexpr size_t kMaxJsonDepth = 64;

/// The refusal at "line L, column C" of the first array or object that
/// opens deeper than kMaxJsonDepth levels, found on the raw bytes before any
/// parsing; nothing when the nesting stays within it.
std::optional<Refusal> NestingTooDeep(std::string_view text);

/// Where the precise parser stops in a text that is not JSON, and its own
/// words for why ("parse error at line 1, column 5: syntax error ...").
struct JsonSyntaxError {
  size_t consumed;      // bytes it read, the faulty one included
  std::string message;  // without the parser's exception prefix
};

/// The first syntax error of `text`; nothing when the precise parser takes
/// it. Even a large text costs no memory to place its fault.
std::optional<JsonSyntaxError> FirstSyntaxError(std::string_view text);

/// Why `text`, which the fast parser refused (saying `fastReason`), is not
/// JSON: at "line L, column C", with "invalid JSON: ..." where a position is
/// known; without a place where none is.
Refusal WhyNotJson(std::string_view text, const std::string& fastReason);
