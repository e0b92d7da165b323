/*
 * Reads JSON into nodes that carry their own path, so that a refusal can name the spot. The
 * constructor first swaps number words and oversized numbers for strings of equal length, then
 * lets simdjson parse; if that fails, nlohmann parses the same text again to find the position.
 * From Root, OtioField and OtioElements step down and extend the path. The readers ending in Of
 * return nothing for a wrong type, while OtioText, OtioNumber, OtioTime and OtioRange throw
 * through RefuseOtio.
 */
#include "app/import/OtioJson.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

namespace {

/// OTIO's number words, each with the string of the same length that
/// stands for it, so that the parser's positions stay those of the file.
struct NumberWord {
  const char* word;
  // The quotes cost two letters: Infinity, 8 characters, becomes Infini in quotes, again 8.
  const char* marked;
};
constexpr NumberWord kNumberWords[] = {{"-Infinity", "\"-Infini\""},
                                       {"-Inf", "\"-I\""},
                                       {"Infinity", "\"Infini\""},
                                       {"Inf", "\"I\""},
                                       {"NaN", "\"N\""}};

bool IsWordCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

/// The mark of a number the parser cannot hold (beyond 64 bits or a
/// double), which it would refuse outright: a string of '~' as long as the number.
constexpr char kHugeMark = '~';

bool IsNumberCharacter(char c) {
  return std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.' || c == 'e' ||
         c == 'E';
}

/// Marks the number at `text[i]` when no double holds it; the index of its last character.
size_t MarkHugeNumber(std::string& text, size_t i) {
  size_t end = i;
  bool exponent = false;
  while (end < text.size() && IsNumberCharacter(text[end])) {
    exponent = exponent || text[end] == 'e' || text[end] == 'E';
    ++end;
  }
  // Integers of more than 19 digits pass 64 bits; without an exponent no
  // shorter number overflows a double.
  std::string number = text.substr(i, end - i);
  bool integer = number.find_first_of(".eE") == std::string::npos;
  // An integer is judged by its length alone, a minus sign not counted; any other number is
  // converted just when it has an exponent.
  if (integer ? number.size() > 19 + (number[0] == '-' ? 1 : 0) : exponent) {
    if (integer || !std::isfinite(std::strtod(number.c_str(), nullptr))) {
      // 1e999 has five characters and becomes three '~' in quotes. Nothing shorter than that gets
      // here, so size() - 2 cannot wrap.
      text.replace(i, number.size(), "\"" + std::string(number.size() - 2, kHugeMark) + "\"");
    }
  }
  // The caller's loop adds one. It calls on a digit or '-', so at least one character was taken
  // and the scan moves forward.
  return end - 1;
}

/// Replaces the number words that stand outside strings by their marks.
std::string MarkNumberWords(std::string text) {
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      // The character after a backslash is skipped, so an escaped quote does not end the string.
      if (c == '\\') ++i;
      if (c == '"') inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
      continue;
    }
    if (c == '-' || std::isdigit(static_cast<unsigned char>(c))) {
      // Both words with a minus go on with I; any other '-' starts a number.
      bool numberWord = c == '-' && i + 1 < text.size() && text[i + 1] == 'I';
      if (!numberWord) {
        i = MarkHugeNumber(text, i);
        continue;
      }
    } else if (c != 'I' && c != 'N') {
      continue;
    }
    for (const NumberWord& word : kNumberWords) {
      size_t length = std::char_traits<char>::length(word.word);
      // Inf must not match the start of Infinity, nor of a longer unknown word, which stays for
      // the parser to refuse.
      bool ends = i + length >= text.size() || !IsWordCharacter(text[i + length]);
      if (text.compare(i, length, word.word) == 0 && ends) {
        text.replace(i, length, word.marked);
        // Steps over the mark, whose own quotes would otherwise be taken for the start of a
        // string.
        i += length - 1;
        break;
      }
    }
  }
  return text;
}

bool IsMarkedHugeNumber(std::string_view text) {
  return !text.empty() && text.find_first_not_of(kHugeMark) == std::string_view::npos;
}

bool IsMarkedNumberWord(std::string_view text) {
  return std::any_of(std::begin(kNumberWords), std::end(kNumberWords), [text](const NumberWord& word) {
    std::string_view marked = word.marked;
    // The parser hands strings out without their quotes, so the mark is compared without them too.
    return marked.substr(1, marked.size() - 2) == text;
  });
}

std::string Position(const std::string& text, size_t consumed) {
  size_t end = std::min(consumed, text.size());
  size_t line = 1 + static_cast<size_t>(
                        std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
  size_t lineStart = text.rfind('\n', end == 0 ? 0 : end - 1);
  size_t column = lineStart == std::string::npos || end == 0 ? end : end - lineStart - 1;
  // A fault at the end of the text can be counted past its last character; the excess goes onto
  // the column.
  if (consumed > text.size()) column += consumed - text.size();
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

/// The refusal for text the fast parser would not take: the slower one
/// finds where the fault is, as the line and column a user can look at.
OtioRefusal SyntaxError(const std::string& marked, simdjson::error_code error) {
  try {
    nlohmann::json accepted = nlohmann::json::parse(marked);  // only its refusal is of use
  } catch (const nlohmann::json::parse_error& fault) {
    std::string what = fault.what();
    size_t colon = what.rfind(": ");
    return {Position(marked, fault.byte),
            "invalid JSON: " + (colon == std::string::npos ? what : what.substr(colon + 2))};
  } catch (const nlohmann::json::exception&) {
  }
  // Reached when the second parser accepts the text or fails without giving a position.
  return {"the file", std::string("invalid JSON: ") + simdjson::error_message(error)};
}

std::string Kind(const simdjson::dom::element& value) {
  switch (value.type()) {
    case simdjson::dom::element_type::NULL_VALUE:
      return "null";
    case simdjson::dom::element_type::BOOL:
      return "a boolean";
    case simdjson::dom::element_type::STRING:
      return "a string";
    case simdjson::dom::element_type::ARRAY:
      return "an array";
    case simdjson::dom::element_type::OBJECT:
      return "an object";
    default:
      return "the number " + simdjson::minify(value);
  }
}

}  // namespace

OtioDocument::OtioDocument(const std::string& text) {
  std::string marked = MarkNumberWords(text);
  // simdjson reads a little beyond its input and so needs the padding. The parser keeps its own
  // copy of the strings, so this buffer may go when the constructor ends, whereas nodes depend on
  // parser_.
  simdjson::padded_string padded(marked);
  if (simdjson::error_code error = parser_.parse(padded).get(root_)) throw SyntaxError(marked, error);
}

std::string OtioPlace(const OtioNode& node) { return node.path.empty() ? "the file" : node.path; }

void RefuseOtio(const OtioNode& node, const std::string& what) { throw OtioRefusal{OtioPlace(node), what}; }

std::optional<OtioNode> OtioField(const OtioNode& node, const char* key) {
  simdjson::dom::object object;
  simdjson::dom::element field;
  // Each get returns an error code, true on failure, and the chain stops at the first, so `object`
  // is used only once it is set. A node that is no object thus looks like one without the field.
  if (node.value.get(object) || object.at_key(key).get(field) || field.is_null()) return std::nullopt;
  return OtioNode{field, node.path.empty() ? std::string(key) : node.path + "." + key};
}

std::vector<OtioNode> OtioElements(const OtioNode& node) {
  simdjson::dom::array array;
  if (node.value.get(array)) RefuseOtio(node, "expected an array, found " + Kind(node.value));
  std::vector<OtioNode> elements;
  for (simdjson::dom::element element : array) {
    // size() is still the index of the element being added, so the first one is [0].
    elements.push_back({element, node.path + "[" + std::to_string(elements.size()) + "]"});
  }
  return elements;
}

bool OtioIsArray(const OtioNode& node) { return node.value.is_array(); }

std::optional<std::string> OtioStringOf(const OtioNode& node) {
  std::string_view text;
  if (node.value.get(text)) return std::nullopt;
  return std::string(text);
}

std::optional<int64_t> OtioIntegerOf(const OtioNode& node) {
  int64_t number;
  // 24.0 was parsed as a double and gives nothing here, as does an integer beyond int64_t.
  if (node.value.get(number)) return std::nullopt;
  return number;
}

std::optional<double> OtioNumberOf(const OtioNode& node) {
  double number;
  if (node.value.get(number)) return std::nullopt;  // integers convert too
  return number;
}

std::optional<bool> OtioBoolOf(const OtioNode& node) {
  bool flag;
  if (node.value.get(flag)) return std::nullopt;
  return flag;
}

std::string OtioSchemaName(const OtioNode& node) {
  std::optional<OtioNode> schema = OtioField(node, "OTIO_SCHEMA");
  std::optional<std::string> text = schema ? OtioStringOf(*schema) : std::nullopt;
  // Without a dot, find gives npos and the whole text is the name.
  return text ? text->substr(0, text->find('.')) : "";
}

std::string OtioText(const OtioNode& node, const char* key, const std::string& fallback) {
  std::optional<OtioNode> field = OtioField(node, key);
  // A null field takes the fallback too, but an empty string is kept as it is.
  if (!field) return fallback;
  // A marked number word reads as the short text it became: no name is
  // ever NaN, and a time field still refuses it as a number.
  std::optional<std::string> text = OtioStringOf(*field);
  if (!text) RefuseOtio(*field, "expected a string, found " + Kind(field->value));
  return *text;
}

double OtioNumber(const OtioNode& node) {
  std::string_view text;
  // Marks are strings, so they are looked for first; the last check would report them merely as a
  // string. This only chooses the message, since no string passes as a number.
  if (!node.value.get(text) && IsMarkedNumberWord(text))
    RefuseOtio(node, "a time or rate cannot be NaN or infinite");
  if (!node.value.get(text) && IsMarkedHugeNumber(text)) RefuseOtio(node, "the number is too large");
  std::optional<double> number = OtioNumberOf(node);
  if (!number) RefuseOtio(node, "expected a number, found " + Kind(node.value));
  return *number;
}

EditorialTime OtioTime(const OtioNode& node) {
  // Comes before the fields, since OtioField would make a non-object look like a time lacking its
  // value.
  if (!node.value.is_object()) RefuseOtio(node, "expected a RationalTime, found " + Kind(node.value));
  std::optional<OtioNode> value = OtioField(node, "value"), rate = OtioField(node, "rate");
  if (!value) RefuseOtio(node, "the time has no \"value\"");
  if (!rate) RefuseOtio(node, "the time has no \"rate\"");
  // Braces evaluate from left to right, so a bad value is reported before a bad rate. The value
  // may be negative or fractional.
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
  // Zero passes, and so does a negative start. The two times may have different rates.
  if (range.duration.value < 0) RefuseOtio(*duration, "the duration is negative");
  return range;
}
