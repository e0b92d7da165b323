#pragma once
// OTIO's JSON, parsed, and the small readers of its values (times, ranges,
// texts) that name the JSON path of a fault. OTIO's extra number words (NaN,
// Inf, Infinity, -Inf, -Infinity) and numbers too large for a double are
// read as marked strings: accepted where nothing reads them (metadata),
// refused where a number is needed. Faults are thrown as a Refusal and
// caught by the reader's entry point, which turns them into one message.

#include <simdjson.h>

#include <cstdint>
#include <iterator>
#include <optional>
#include <string>

#include "app/import/EditorialTimeline.h"
#include "app/import/FrameClock.h"
#include "app/json/JsonNode.h"

/// A value of the document and where it is; valid while its document lives.
using OtioNode = JsonNode;

/// A parsed OTIO document.
class OtioDocument {
 public:
  /// Parses `text`; refuses a syntax error at its line and column.
  explicit OtioDocument(const std::string& text);
  OtioDocument(const OtioDocument&) = delete;
  OtioDocument& operator=(const OtioDocument&) = delete;

  OtioNode Root() const { return OtioNode::Top(root_, "the file"); }

 private:
  simdjson::dom::parser parser_;
  simdjson::dom::element root_;
};

/// The field `key` of an object node, when it is there and not null.
std::optional<OtioNode> OtioField(const OtioNode& node, std::string_view key);

/// Calls `visit(element, index)` with each element of an array node; refuses another type.
template <typename Visit>
void ForEachOtioElement(const OtioNode& node, Visit visit);

/// The number of elements of an array node; refuses another type.
size_t OtioElementCount(const OtioNode& node);

/// The schema name of an object ("Clip" of "Clip.2"), older names read as
/// their present ones ("Sequence.1" is a "Track", "Filler.1" a "Gap"); ""
/// when it has none.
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

/// The first time of a document that a project's frame numbers cannot hold,
/// at each rate a layout may count in: which rate that is is known only
/// once the whole timeline is read (and --frame-rate may choose another).
class OtioTimeLimits {
 public:
  /// Notes `time`, read at `node`, where some layout rate cannot count it.
  void Check(const OtioNode& node, const EditorialTime& time);
  /// Refuses the first time noted that a project at `projectRate` cannot hold.
  void RefuseBeyond(int projectRate) const;
  /// True when some time was noted.
  bool Any() const { return beyond_[std::size(kLayoutRates) - 1].has_value(); }

 private:
  std::optional<Refusal> beyond_[std::size(kLayoutRates)];  // of each rate of kLayoutRates
};

/// A RationalTime.1 (value and a positive rate), noted in `*limits`.
EditorialTime OtioTime(const OtioNode& node, OtioTimeLimits* limits);

/// A TimeRange.1 (start_time and duration; the duration not negative), noted in `*limits`.
EditorialRange OtioRange(const OtioNode& node, OtioTimeLimits* limits);

/// Refuses an array node's value of another type: "expected an array, found ...".
[[noreturn]] void RefuseOtioKind(const OtioNode& node, const char* expected);

template <typename Visit>
void ForEachOtioElement(const OtioNode& node, Visit visit) {
  if (!OtioIsArray(node)) RefuseOtioKind(node, "an array");
  node.ForEachElement(visit);
}
