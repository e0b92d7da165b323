#include "app/import/OtioJson.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace {

using nlohmann::json;

/// OTIO's number words, each with the string of the same length that
/// stands for it, so that the parser's positions stay those of the file.
struct NumberWord {
  const char* word;
  const char* marked;
};
constexpr NumberWord kNumberWords[] = {{"-Infinity", "\"-Infini\""},
                                       {"-Inf", "\"-I\""},
                                       {"Infinity", "\"Infini\""},
                                       {"Inf", "\"I\""},
                                       {"NaN", "\"N\""}};

bool IsWordCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

/// The mark of a number too large for a double, which the parser refuses
/// outright: a string of '~' as long as the number.
constexpr char kHugeMark = '~';

bool IsNumberCharacter(char c) {
  return std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.' || c == 'e' ||
         c == 'E';
}

/// Marks the number at `text[i]` when no double holds it; the index of its last character.
size_t MarkHugeNumber(std::string& text, size_t i) {
  size_t end = i;
  while (end < text.size() && IsNumberCharacter(text[end])) ++end;
  std::string number = text.substr(i, end - i);
  if (number.size() >= 3 && !std::isfinite(std::strtod(number.c_str(), nullptr))) {
    text.replace(i, number.size(), "\"" + std::string(number.size() - 2, kHugeMark) + "\"");
  }
  return end - 1;
}

/// Replaces the number words that stand outside strings by their marks.
std::string MarkNumberWords(std::string text) {
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      if (c == '\\') ++i;
      if (c == '"') inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
      continue;
    }
    bool numberWord = false;
    for (const NumberWord& word : kNumberWords) {
      size_t length = std::char_traits<char>::length(word.word);
      bool ends = i + length >= text.size() || !IsWordCharacter(text[i + length]);
      if (text.compare(i, length, word.word) == 0 && ends) {
        text.replace(i, length, word.marked);
        i += length - 1;
        numberWord = true;
        break;
      }
    }
    if (!numberWord && (c == '-' || std::isdigit(static_cast<unsigned char>(c)))) i = MarkHugeNumber(text, i);
  }
  return text;
}

bool IsMarkedHugeNumber(const json& value) {
  if (!value.is_string()) return false;
  const std::string& text = value.get_ref<const std::string&>();
  return !text.empty() && text.find_first_not_of(kHugeMark) == std::string::npos;
}

bool IsMarkedNumberWord(const json& value) {
  if (!value.is_string()) return false;
  const std::string& text = value.get_ref<const std::string&>();
  return std::any_of(std::begin(kNumberWords), std::end(kNumberWords), [&text](const NumberWord& word) {
    return text.size() + 2 == std::char_traits<char>::length(word.marked) &&
           ("\"" + text + "\"") == word.marked;
  });
}

std::string Position(const std::string& text, size_t consumed) {
  size_t end = std::min(consumed, text.size());
  size_t line = 1 + static_cast<size_t>(
                        std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
  size_t lineStart = text.rfind('\n', end == 0 ? 0 : end - 1);
  size_t column = lineStart == std::string::npos || end == 0 ? end : end - lineStart - 1;
  if (consumed > text.size()) column += consumed - text.size();
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

/// The parser's message without its exception name and position.
std::string ParserWords(const std::string& what) {
  size_t colon = what.rfind(": ");
  return colon == std::string::npos ? what : what.substr(colon + 2);
}

std::string Kind(const json& value) {
  switch (value.type()) {
    case json::value_t::null:
      return "null";
    case json::value_t::boolean:
      return "a boolean";
    case json::value_t::string:
      return "a string";
    case json::value_t::array:
      return "an array";
    case json::value_t::object:
      return "an object";
    default:
      return "the number " + value.dump();
  }
}

}  // namespace

json ParseOtioJson(const std::string& text) {
  std::string marked = MarkNumberWords(text);
  try {
    return json::parse(marked);
  } catch (const json::parse_error& error) {
    throw OtioRefusal{Position(marked, error.byte), "invalid JSON: " + ParserWords(error.what())};
  } catch (const json::exception& error) {
    throw OtioRefusal{"the file", "invalid JSON: " + ParserWords(error.what())};
  }
}

std::string OtioPlace(const OtioNode& node) { return node.path.empty() ? "the file" : node.path; }

void RefuseOtio(const OtioNode& node, const std::string& what) { throw OtioRefusal{OtioPlace(node), what}; }

std::optional<OtioNode> OtioField(const OtioNode& node, const char* key) {
  if (!node.value.is_object()) return std::nullopt;
  auto found = node.value.find(key);
  if (found == node.value.end() || found->is_null()) return std::nullopt;
  return OtioNode{*found, node.path.empty() ? std::string(key) : node.path + "." + key};
}

OtioNode OtioElement(const OtioNode& node, size_t i) {
  return OtioNode{node.value.at(i), node.path + "[" + std::to_string(i) + "]"};
}

std::string OtioSchemaName(const OtioNode& node) {
  if (!node.value.is_object()) return "";
  auto schema = node.value.find("OTIO_SCHEMA");
  if (schema == node.value.end() || !schema->is_string()) return "";
  const std::string& text = schema->get_ref<const std::string&>();
  return text.substr(0, text.find('.'));
}

std::string OtioText(const OtioNode& node, const char* key, const std::string& fallback) {
  std::optional<OtioNode> field = OtioField(node, key);
  if (!field) return fallback;
  // A marked number word reads as the short text it became: no name is
  // ever NaN, and a time field still refuses it as a number.
  if (!field->value.is_string()) RefuseOtio(*field, "expected a string, found " + Kind(field->value));
  return field->value.get<std::string>();
}

double OtioNumber(const OtioNode& node) {
  if (IsMarkedNumberWord(node.value)) RefuseOtio(node, "a time or rate cannot be NaN or infinite");
  if (IsMarkedHugeNumber(node.value)) RefuseOtio(node, "the number is too large");
  if (!node.value.is_number()) RefuseOtio(node, "expected a number, found " + Kind(node.value));
  double number = node.value.get<double>();
  if (!std::isfinite(number)) RefuseOtio(node, "the number is too large");
  return number;
}

EditorialTime OtioTime(const OtioNode& node) {
  if (!node.value.is_object()) RefuseOtio(node, "expected a RationalTime, found " + Kind(node.value));
  std::optional<OtioNode> value = OtioField(node, "value"), rate = OtioField(node, "rate");
  if (!value) RefuseOtio(node, "the time has no \"value\"");
  if (!rate) RefuseOtio(node, "the time has no \"rate\"");
  EditorialTime time{OtioNumber(*value), OtioNumber(*rate)};
  if (!(time.rate > 0)) RefuseOtio(*rate, "the rate must be above 0");
  return time;
}

EditorialRange OtioRange(const OtioNode& node) {
  if (!node.value.is_object()) RefuseOtio(node, "expected a TimeRange, found " + Kind(node.value));
  std::optional<OtioNode> start = OtioField(node, "start_time"), duration = OtioField(node, "duration");
  if (!start) RefuseOtio(node, "the range has no \"start_time\"");
  if (!duration) RefuseOtio(node, "the range has no \"duration\"");
  EditorialRange range{OtioTime(*start), OtioTime(*duration)};
  if (range.duration.value < 0) RefuseOtio(*duration, "the duration is negative");
  return range;
}
