#pragma once
// The small readers of JSON values that every reader of a JSON input
// shares: a value's kind as a message names it, and the checks that refuse
// a value of the wrong type or range at its node's place.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "app/json/JsonNode.h"

/// How a message names a value: "null", "a string", "an array", "the number
/// 29.97"; an integer "an integer", or with `integersByValue` "the number 7".
std::string DescribeJson(const JsonValue& value, bool integersByValue = false);

/// A number as JSON text; a fraction always with a point or an exponent,
/// so that it never looks like an integer.
std::string NumberText(const JsonValue& value);

/// `value` as JSON text, cut after about kQuotedCharacters characters, so
/// that no message grows with the file.
std::string SketchJson(const JsonValue& value);

/// True for an integer of 64 bits, signed or not.
inline bool IsInteger(const JsonValue& value) { return value.is_int64() || value.is_uint64(); }

/// Refuses the node: "expected `expected`, found ..." (see DescribeJson).
[[noreturn]] void RefuseKind(const JsonNode& node, const char* expected, bool integersByValue = false);

/// Refuses the node as RefuseKind does unless `ok`.
inline void Expect(const JsonNode& node, bool ok, const char* expected) {
  if (!ok) RefuseKind(node, expected);
}

/// The field `key` of an object; refuses "missing required field" without it.
JsonNode Required(const JsonNode& node, const char* key);

/// Calls `visit(element, index)` with each element of the array `node`, in order; refuses another type.
template <typename Visit>
void ForEachOf(const JsonNode& array, Visit visit) {
  Expect(array, array.Value().is_array(), "an array");
  array.ForEachElement(visit);
}

/// An object whose fields are all among `fields`, each at most once: a
/// repeated key would leave one of its values unread. At most 32 fields.
void CheckObject(const JsonNode& node, std::initializer_list<std::string_view> fields);

/// Inclusive range of an integer field, from the width that stores it.
struct IntegerRange {
  int64_t low, high;
};

/// An integer within `range`; refuses another type or a value outside it.
int64_t Integer(const JsonNode& node, IntegerRange range);

/// A string; refuses another type.
std::string_view Text(const JsonNode& node);

/// true or false; refuses another type.
bool Flag(const JsonNode& node);
