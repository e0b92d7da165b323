#pragma once
// OTIO's JSON, parsed: nlohmann-json with OTIO's extra number words (NaN,
// Inf, Infinity, -Inf, -Infinity) read as marked strings, and the small
// readers of OTIO values (times, ranges, texts) that name the JSON path of
// a fault. Faults are thrown as OtioRefusal and caught by the reader's
// entry point, which turns them into one message.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/import/EditorialTimeline.h"

struct OtioRefusal {
  std::string place;  // a JSON path ("tracks.children[0]") or "line L, column C"
  std::string what;
};

/// A value of the document and where it is.
struct OtioNode {
  const nlohmann::json& value;
  std::string path;  // "" for the document itself
};

/// Parses OTIO JSON; throws OtioRefusal with the line and column of a syntax error.
nlohmann::json ParseOtioJson(const std::string& text);

/// The field `key` of an object node, when it is there and not null.
std::optional<OtioNode> OtioField(const OtioNode& node, const char* key);

/// Element `i` of an array node.
OtioNode OtioElement(const OtioNode& node, size_t i);

/// The schema name of an object ("Clip" of "Clip.2"); "" when it has none.
std::string OtioSchemaName(const OtioNode& node);

/// A string field, or `fallback` when it is absent; refuses another type.
std::string OtioText(const OtioNode& node, const char* key, const std::string& fallback = "");

/// A number; refuses NaN, infinities and other types, naming the path.
double OtioNumber(const OtioNode& node);

/// A RationalTime.1 (value and a positive rate).
EditorialTime OtioTime(const OtioNode& node);

/// A TimeRange.1 (start_time and duration; the duration not negative).
EditorialRange OtioRange(const OtioNode& node);

[[noreturn]] void RefuseOtio(const OtioNode& node, const std::string& what);

/// The node's path for messages: "the file" for the document itself.
std::string OtioPlace(const OtioNode& node);
