#pragma once
// A value of a parsed JSON document and where it is. Its path
// ("tracks[2].items[5].end") is spelled only when a message needs it: a
// node keeps its parent and its key or index, so that reading a large
// document builds no text for all the values that are fine.
//
// A node refers to its parent, which must outlive it: nodes live on the
// stack of the reader's descent, and a reader that keeps one keeps its
// parents too. A node's key points into the document, which outlives all.

#include <simdjson.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/json/Refusal.h"

using JsonValue = simdjson::dom::element;

class JsonNode {
 public:
  /// The document's top value; `place` names it in messages ("top level").
  static JsonNode Top(JsonValue value, const char* place) { return JsonNode(value, nullptr, place, kField); }

  const JsonValue& Value() const { return value_; }

  /// The field `key` of an object when it is there (null counts as there);
  /// nothing when it is not, or when this is no object.
  std::optional<JsonNode> Field(std::string_view key) const;
  /// The member of this object with `key` (a key of the document) and `value`.
  JsonNode Member(std::string_view key, JsonValue value) const { return JsonNode(value, this, key, kField); }
  /// The element `index` of this array, `value`.
  JsonNode Element(JsonValue value, size_t index) const { return JsonNode(value, this, {}, index); }

  /// The JSON path: "" for the top, then "files[0].reel", keys escaped so
  /// that a message stays one line.
  std::string Path() const;
  /// Where the node is, for a message: its path, or the top's place name.
  std::string Place() const;
  /// The path of a field `key` of this node, and of its element `index`.
  std::string PathOf(std::string_view key) const;
  std::string ElementPath(size_t index) const;

  /// Ends the reading with `what` at this node's place.
  [[noreturn]] void Refuse(const std::string& what) const { ::Refuse(Place(), what); }

  /// The elements of this array, which must be one (the caller checks).
  simdjson::dom::array Elements() const { return value_.get_array().value_unsafe(); }
  /// The members of this object, which must be one (the caller checks).
  simdjson::dom::object Members() const { return value_.get_object().value_unsafe(); }

  /// Calls `visit(element, index)` with each element of this array, as a node, in order.
  template <typename Visit>
  void ForEachElement(Visit visit) const {
    size_t index = 0;
    for (JsonValue element : Elements()) {
      visit(Element(element, index), index);
      ++index;
    }
  }

 private:
  static constexpr size_t kField = SIZE_MAX;  // the index of a node that is no element

  JsonNode(JsonValue value, const JsonNode* parent, std::string_view key, size_t index)
      : value_(value), parent_(parent), key_(key), index_(index) {}

  JsonValue value_;
  const JsonNode* parent_;  // null at the top
  std::string_view key_;    // of a field; of the top, its place name
  size_t index_;            // of an element; kField for a field and the top
};
