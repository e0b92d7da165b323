#pragma once
// OTIO's JSON, parsed, and the small readers of its values (times, ranges,
// texts) that name the JSON path of a fault. OTIO's extra number words (NaN,
// Inf, Infinity, -Inf, -Infinity) and numbers too large for a double are
// read as marked strings: accepted where nothing reads them (metadata),
// refused where a number is needed. Faults are thrown as OtioRefusal and
// caught by the reader's entry point, which turns them into one message.

#include <simdjson.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/import/EditorialTimeline.h"

struct OtioRefusal {
  std::string place;  // a JSON path ("tracks.children[0]") or "line L, column C"
  std::string what;
};

/// A value of the document and where it is; valid while its document lives.
struct OtioNode {
  simdjson::dom::element value;
  std::string path;  // "" for the document itself
};

/// A parsed OTIO document.
class OtioDocument {
 public:
  /// Parses `text`; throws OtioRefusal with the line and column of a syntax error.
  explicit OtioDocument(const std::string& text);
  OtioDocument(const OtioDocument&) = delete;
  OtioDocument& operator=(const OtioDocument&) = delete;

  OtioNode Root() const { return {root_, ""}; }

 private:
  simdjson::dom::parser parser_;
  simdjson::dom::element root_;
};

/// The field `key` of an object node, when it is there and not null.
std::optional<OtioNode> OtioField(const OtioNode& node, const char* key);

/// The elements of an array node; refuses another type.
std::vector<OtioNode> OtioElements(const OtioNode& node);

/// The schema name of an object ("Clip" of "Clip.2"); "" when it has none.
std::string OtioSchemaName(const OtioNode& node);

/// A string field, or `fallback` when it is absent; refuses another type.
std::string OtioText(const OtioNode& node, const char* key, const std::string& fallback = "");

/// The value when it is of that type; nothing otherwise (never refuses).
std::optional<std::string> OtioStringOf(const OtioNode& node);
std::optional<int64_t> OtioIntegerOf(const OtioNode& node);
std::optional<double> OtioNumberOf(const OtioNode& node);
std::optional<bool> OtioBoolOf(const OtioNode& node);
bool OtioIsArray(const OtioNode& node);

/// A number; refuses NaN, infinities, numbers too large and other types, naming the path.
double OtioNumber(const OtioNode& node);

/// A RationalTime.1 (value and a positive rate).
EditorialTime OtioTime(const OtioNode& node);

/// A TimeRange.1 (start_time and duration; the duration not negative).
EditorialRange OtioRange(const OtioNode& node);

[[noreturn]] void RefuseOtio(const OtioNode& node, const std::string& what);

/// The node's path for messages: "the file" for the document itself.
std::string OtioPlace(const OtioNode& node);
