/*
 * Words parsed JSON values for messages and reads typed values out of nodes. The typed readers
 * check a value's kind through Expect, which throws a Refusal at the node's place, so the
 * value_unsafe() calls after it meet only the type they ask for. No state is kept between calls,
 * and a failed check leaves by exception, never by a return value.
 */
#include "app/json/JsonValues.h"

#include <algorithm>
#include <charconv>

#include "app/text/MessageText.h"

namespace {

using JsonType = simdjson::dom::element_type;

/// A fraction as the shortest text that reads back as it.
std::string FractionText(double value) {
  // The shortest form of a double has at most 24 characters, as -2.2250738585072014e-308 does, so
  // the conversion cannot run out of room.
  char text[32];
  auto result = std::to_chars(text, text + sizeof text, value);
  std::string shown(text, result.ptr);
  // 30 becomes "30.0", while 1e+30 stays as it is; the 'n' keeps "inf" and "nan" from gaining a
  // ".0".
  if (shown.find_first_of(".eEn") == std::string::npos) shown += ".0";
  return shown;
}

// Appends to the one `out` through all levels of nesting and stops opening values once it is past
// the limit. It may overshoot; SketchJson makes the exact cut.
void Sketch(const JsonValue& value, std::string& out) {
  if (out.size() > kQuotedCharacters) return;
  switch (value.type()) {
    case JsonType::ARRAY: {
      out += '[';
      bool first = true;
      // The array as a value of its own: a loop over what get_array() holds would outlive its result.
      simdjson::dom::array array = value.get_array().value_unsafe();
      for (JsonValue element : array) {
        // The bracket added after this break lies beyond the limit, so SketchJson cuts it off
        // again.
        if (out.size() > kQuotedCharacters) break;
        out += first ? "" : ",";
        first = false;
        Sketch(element, out);
      }
      out += ']';
      break;
    }
    case JsonType::OBJECT:
      out += "{...}";
      break;
    case JsonType::STRING:
      out += QuoteForMessage(value.get_string().value_unsafe());
      break;
    case JsonType::BOOL:
      out += value.get_bool().value_unsafe() ? "true" : "false";
      break;
    case JsonType::NULL_VALUE:
      out += "null";
      break;
    default:
      out += NumberText(value);
  }
}

}  // namespace

std::string NumberText(const JsonValue& value) {
  // Integers go first: get_double also accepts them, and 7 would then read "7.0".
  if (value.is_uint64()) return std::to_string(value.get_uint64().value_unsafe());
  if (value.is_int64()) return std::to_string(value.get_int64().value_unsafe());
  return FractionText(value.get_double().value_unsafe());
}

std::string SketchJson(const JsonValue& value) {
  std::string out;
  Sketch(value, out);
  if (out.size() > kQuotedCharacters) out = out.substr(0, kQuotedCharacters) + "...";
  return out;
}

std::string DescribeJson(const JsonValue& value, bool integersByValue) {
  switch (value.type()) {
    case JsonType::NULL_VALUE:
      return "null";
    case JsonType::BOOL:
      return "a boolean";
    case JsonType::STRING:
      return "a string";
    case JsonType::ARRAY:
      return "an array";
    case JsonType::OBJECT:
      return "an object";
    case JsonType::DOUBLE:
      return "the number " + NumberText(value);
    default:
      return integersByValue ? "the number " + NumberText(value) : "an integer";
  }
}

void RefuseKind(const JsonNode& node, const char* expected, bool integersByValue) {
  node.Refuse(std::string("expected ") + expected + ", found " + DescribeJson(node.Value(), integersByValue));
}

JsonNode Required(const JsonNode& node, const char* key) {
  // A field holding null counts as present, so it is returned here and left to the caller's type
  // check.
  std::optional<JsonNode> field = node.Field(key);
  if (!field) node.Refuse(std::string("missing required field \"") + key + "\"");
  return *field;
}

void CheckObject(const JsonNode& node, std::initializer_list<std::string_view> fields) {
  Expect(node, node.Value().is_object(), "an object");
  // One bit a known field, set once it was seen: no list to allocate for every object.
  uint32_t seen = 0;
  for (simdjson::dom::key_value_pair member : node.Members()) {
    auto known = std::find(fields.begin(), fields.end(), member.key);
    if (known == fields.end()) {
      std::string names;
      for (std::string_view field : fields) names += (names.empty() ? "" : ", ") + std::string(field);
      Refuse(node.PathOf(member.key), "unknown field (the fields here are " + names + ")");
    }
    // The bit is the name's position in `fields`: the third name gives 1 << 2 = 4. A 33rd name
    // would shift by 32, which is undefined for 32 bits.
    uint32_t bit = uint32_t{1} << (known - fields.begin());
    if ((seen & bit) != 0) Refuse(node.PathOf(member.key), "repeated key; a field may be given once");
    seen |= bit;
  }
}

int64_t Integer(const JsonNode& node, IntegerRange range) {
  const JsonValue& value = node.Value();
  Expect(node, IsInteger(value), "an integer");
  // True from 9223372036854775808 up, which get_int64 cannot deliver; the 0 below only stands in
  // until the refusal.
  bool tooLarge = value.is_uint64() && !value.is_int64();
  int64_t number = tooLarge ? 0 : value.get_int64().value_unsafe();
  if (tooLarge || number < range.low || number > range.high) {
    node.Refuse(NumberText(value) + " is outside the field's range " + std::to_string(range.low) + " to " +
                std::to_string(range.high));
  }
  return number;
}

// The view points into the parsed document's storage and must not outlive it.
std::string_view Text(const JsonNode& node) {
  Expect(node, node.Value().is_string(), "a string");
  return node.Value().get_string().value_unsafe();
}

bool Flag(const JsonNode& node) {
  Expect(node, node.Value().is_bool(), "true or false");
  return node.Value().get_bool().value_unsafe();
}
