#include "app/json/JsonNode.h"

#include "app/text/MessageText.h"

namespace {

/// A key as a path shows it: control characters escaped and the key cut,
/// so that the message stays one line.
std::string JoinKey(const std::string& path, std::string_view key) {
  std::string shown = EscapeForMessage(key.substr(0, kQuotedCharacters));
  return path.empty() ? shown : path + "." + shown;
}

}  // namespace

std::optional<JsonNode> JsonNode::Field(std::string_view key) const {
  simdjson::dom::object object;
  if (value_.get(object) != simdjson::SUCCESS) return std::nullopt;
  // The member's own key, not `key`: it lives as long as the document.
  for (simdjson::dom::key_value_pair member : object) {
    if (member.key == key) return Member(member.key, member.value);
  }
  return std::nullopt;
}

std::string JsonNode::Path() const {
  if (parent_ == nullptr) return "";
  if (index_ != kField) return parent_->ElementPath(index_);
  return parent_->PathOf(key_);
}

std::string JsonNode::Place() const { return parent_ == nullptr ? std::string(key_) : Path(); }

std::string JsonNode::PathOf(std::string_view key) const { return JoinKey(Path(), key); }

std::string JsonNode::ElementPath(size_t index) const { return Path() + "[" + std::to_string(index) + "]"; }
