/*
 * Writes a JSON document as compact text in one recursive walk that appends to a single output
 * string. Append picks the spelling by value type, and objects and arrays call back into it for
 * their children, so the key order holds at every depth. Integers, booleans and plain strings are
 * written directly to save a temporary string each; the remaining scalars go through the library's
 * dump. The walk shares nothing but that output string and a constant table of key names.
 */
#include "app/import/LaidOutText.h"

#include <array>
#include <charconv>
#include <cstring>
#include <iterator>
#include <string_view>

#include "app/project/ProjectFormat.h"

namespace {

constexpr size_t kKeys = std::size(kProjectKeyOrder);

/// The format's keys in its order, their lengths known: most keys are told
/// apart by length and first letter without a comparison of their bytes.
constexpr std::array<std::string_view, kKeys> OrderedKeys() {
  std::array<std::string_view, kKeys> keys;
  for (size_t k = 0; k < kKeys; ++k) keys[k] = kProjectKeyOrder[k];
  return keys;
}
constexpr std::array<std::string_view, kKeys> kOrderedKeys = OrderedKeys();

/// The key's place in the project format's order; kKeys when it names none.
size_t RankOf(std::string_view key) {
  // Sizes are compared first, so front() is not called on an empty `key` as long as no format key
  // is empty.
  for (size_t k = 0; k < kKeys; ++k) {
    std::string_view known = kOrderedKeys[k];
    if (known.size() == key.size() && known.front() == key.front() && known == key) return k;
  }
  return kKeys;
}

template <typename Number>
void AppendNumber(Number number, std::string* out) {
  // The longest 64-bit integers take 20 characters, sign included, so to_chars cannot run out of
  // room and `error` needs no check. It writes no terminator, hence the append up to `end`.
  char digits[24];
  auto [end, error] = std::to_chars(digits, digits + sizeof digits, number);
  out->append(digits, end);
}

void Append(const nlohmann::json& value, std::string* out);

/// Printable ASCII but the quote and the backslash: what JSON spells as it is.
bool SpelledAsIs(const std::string& text) {
  // Bytes above 127 fail one of the two range tests whether char is signed or not, so UTF-8 text
  // goes to the dump, which throws on an invalid sequence.
  for (char c : text) {
    if (c < ' ' || c > '~' || c == '"' || c == '\\') return false;
  }
  return true;
}

void AppendString(const std::string& text, std::string* out) {
  if (!SpelledAsIs(text)) {
    out->append(nlohmann::json(text).dump());
    return;
  }
  out->push_back('"');
  out->append(text);
  out->push_back('"');
}

void AppendField(const std::string& key, const nlohmann::json& value, bool* first, std::string* out) {
  if (!*first) out->push_back(',');
  *first = false;
  AppendString(key, out);
  out->push_back(':');
  Append(value, out);
}

// Sorts by bucket: the first pass files each field under its rank, then the buckets are written in
// rank order. If the ranks met are 5, 0 and none, the output has rank 0, rank 5, then the unnamed
// key.
void AppendObject(const nlohmann::json& object, std::string* out) {
  // An entry is a valid iterator only where `present` is true.
  std::array<nlohmann::json::const_iterator, kKeys> named;
  std::array<bool, kKeys> present{};
  size_t others = 0;
  for (auto field = object.begin(); field != object.end(); ++field) {
    size_t rank = RankOf(field.key());
    if (rank == kKeys) {
      ++others;
      continue;
    }
    named[rank] = field;
    present[rank] = true;
  }
  out->push_back('{');
  bool first = true;
  for (size_t k = 0; k < kKeys; ++k) {
    if (present[k]) AppendField(named[k].key(), named[k].value(), &first, out);
  }
  // Skipped when the first pass ranked every key, which saves a second lookup of each.
  for (auto field = object.begin(); others > 0 && field != object.end(); ++field) {
    if (RankOf(field.key()) == kKeys) AppendField(field.key(), field.value(), &first, out);
  }
  out->push_back('}');
}

void Append(const nlohmann::json& value, std::string* out) {
  switch (value.type()) {
    case nlohmann::json::value_t::object:
      AppendObject(value, out);
      return;
    case nlohmann::json::value_t::array: {
      out->push_back('[');
      bool first = true;
      for (const nlohmann::json& element : value) {
        if (!first) out->push_back(',');
        first = false;
        Append(element, out);
      }
      out->push_back(']');
      return;
    }
    case nlohmann::json::value_t::number_integer:
      AppendNumber(value.get<nlohmann::json::number_integer_t>(), out);
      return;
    // Kept apart from signed integers, since a value above 2^63 - 1 would turn negative if read as
    // one.
    case nlohmann::json::value_t::number_unsigned:
      AppendNumber(value.get<nlohmann::json::number_unsigned_t>(), out);
      return;
    case nlohmann::json::value_t::string:
      AppendString(value.get_ref<const std::string&>(), out);
      return;
    case nlohmann::json::value_t::boolean:
      out->append(value.get<bool>() ? "true" : "false");
      return;
    default:
      // Floats and null are few: the dump spells them as the loader reads them.
      out->append(value.dump());
      return;
  }
}

}  // namespace

std::string LaidOutText(const nlohmann::json& document) {
  std::string text;
  Append(document, &text);
  return text;
}
