#include "app/import/OtioJson.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "app/json/JsonSyntax.h"
#include "app/json/JsonValues.h"
#include "app/project/ProjectFormat.h"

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

/// A positive integer of 20 digits that still fits 64 bits: parsed without
/// marks, it is a number; marked, it would have been a marked string. It
/// reads as the marked string, so that a document reads the same whichever
/// way it was parsed.
bool IsUnmarkedHugeNumber(const simdjson::dom::element& value) {
  constexpr uint64_t kTwentyDigits = 10000000000000000000u;
  uint64_t number = 0;
  return value.is_uint64() && !value.is_int64() && value.get(number) == simdjson::SUCCESS &&
         number >= kTwentyDigits;
}

bool IsHugeNumber(const OtioNode& node) {
  std::string_view text;
  if (node.Value().get(text) == simdjson::SUCCESS) return IsMarkedHugeNumber(text);
  return IsUnmarkedHugeNumber(node.Value());
}

/// How a message names the node's value: a number by its value.
std::string Kind(const OtioNode& node) {
  if (IsUnmarkedHugeNumber(node.Value())) return "a string";  // as it reads marked
  return DescribeJson(node.Value(), true);
}

}  // namespace

OtioDocument::OtioDocument(const std::string& text) {
  // Most documents are plain JSON: only one the fast parser refuses can
  // hold number words or numbers too large, and only it is marked. A text
  // read from a file has room for the parser's padding and is parsed where
  // it is; any other is copied into the parser's padded buffer.
  if (parser_.parse(text).get(root_) == simdjson::SUCCESS) return;
  std::string marked = MarkNumberWords(text);
  simdjson::padded_string padded(marked);
  if (simdjson::error_code error = parser_.parse(padded).get(root_)) {
    Refusal refusal = WhyNotJson(marked, simdjson::error_message(error));
    Refuse(refusal.place.empty() ? "the file" : refusal.place, refusal.what);
  }
}

void RefuseOtioKind(const OtioNode& node, const char* expected) {
  node.Refuse(std::string("expected ") + expected + ", found " + Kind(node));
}

std::optional<OtioNode> OtioField(const OtioNode& node, std::string_view key) {
  std::optional<OtioNode> field = node.Field(key);
  if (field && field->Value().is_null()) return std::nullopt;
  return field;
}

size_t OtioElementCount(const OtioNode& node) {
  if (!OtioIsArray(node)) RefuseOtioKind(node, "an array");
  return node.Elements().size();
}

bool OtioIsArray(const OtioNode& node) { return node.Value().is_array(); }

std::optional<std::string> OtioStringOf(const OtioNode& node) {
  std::string_view text;
  if (node.Value().get(text) == simdjson::SUCCESS) return std::string(text);
  if (!IsUnmarkedHugeNumber(node.Value())) return std::nullopt;
  return std::string(NumberText(node.Value()).size() - 2, kHugeMark);
}

std::optional<int64_t> OtioIntegerOf(const OtioNode& node) {
  int64_t number;
  if (node.Value().get(number)) return std::nullopt;
  return number;
}

std::optional<double> OtioNumberOf(const OtioNode& node) {
  double number;
  if (IsUnmarkedHugeNumber(node.Value()) || node.Value().get(number))
    return std::nullopt;  // integers convert too
  return number;
}

std::optional<bool> OtioBoolOf(const OtioNode& node) {
  bool flag;
  if (node.Value().get(flag)) return std::nullopt;
  return flag;
}

std::string OtioSchemaName(const OtioNode& node) {
  std::optional<OtioNode> schema = OtioField(node, "OTIO_SCHEMA");
  std::optional<std::string> text = schema ? OtioStringOf(*schema) : std::nullopt;
  if (!text) return "";
  std::string name = text->substr(0, text->find('.'));
  // The names older files use for what is now a track, a gap and a collection.
  if (name == "Sequence") return "Track";
  if (name == "Filler") return "Gap";
  if (name == "SerializeableCollection") return "SerializableCollection";
  return name;
}

std::string OtioText(const OtioNode& node, const char* key, const std::string& fallback) {
  std::optional<OtioNode> field = OtioField(node, key);
  if (!field) return fallback;
  // A marked number word reads as the short text it became: no name is
  // ever NaN, and a time field still refuses it as a number.
  std::optional<std::string> text = OtioStringOf(*field);
  if (!text) RefuseOtioKind(*field, "a string");
  return *text;
}

double OtioNumber(const OtioNode& node) {
  std::string_view text;
  if (!node.Value().get(text) && IsMarkedNumberWord(text))
    node.Refuse("a time or rate cannot be NaN or infinite");
  if (IsHugeNumber(node)) node.Refuse("the number is too large");
  std::optional<double> number = OtioNumberOf(node);
  if (!number) RefuseOtioKind(node, "a number");
  return *number;
}

void OtioTimeLimits::Check(const OtioNode& node, const EditorialTime& time) {
  for (size_t i = 0; i < std::size(kLayoutRates); ++i) {
    int rate = kLayoutRates[i];
    if (beyond_[i] || FitsProjectFrames(time, rate)) continue;
    std::optional<OtioNode> value = OtioField(node, "value"), timeRate = OtioField(node, "rate");
    beyond_[i] = Refusal{
        node.Place(), "the time " + NumberText(value->Value()) + " at rate " + NumberText(timeRate->Value()) +
                          " does not fit the project's frame range at " + std::to_string(rate) + " fps (-" +
                          std::to_string(kInt32Range.high) + " to " + std::to_string(kInt32Range.high) + ")"};
  }
}

void OtioTimeLimits::RefuseBeyond(int projectRate) const {
  for (size_t i = 0; i < std::size(kLayoutRates); ++i) {
    if (kLayoutRates[i] == projectRate && beyond_[i]) throw *beyond_[i];
  }
}

EditorialTime OtioTime(const OtioNode& node, OtioTimeLimits* limits) {
  if (!node.Value().is_object()) RefuseOtioKind(node, "a RationalTime");
  std::optional<OtioNode> value = OtioField(node, "value"), rate = OtioField(node, "rate");
  if (!value) node.Refuse("the time has no \"value\"");
  if (!rate) node.Refuse("the time has no \"rate\"");
  EditorialTime time{OtioNumber(*value), OtioNumber(*rate)};
  if (!(time.rate > 0)) rate->Refuse("the rate must be above 0");
  limits->Check(node, time);
  return time;
}

EditorialRange OtioRange(const OtioNode& node, OtioTimeLimits* limits) {
  if (!node.Value().is_object()) RefuseOtioKind(node, "a TimeRange");
  std::optional<OtioNode> start = OtioField(node, "start_time"), duration = OtioField(node, "duration");
  if (!start) node.Refuse("the range has no \"start_time\"");
  if (!duration) node.Refuse("the range has no \"duration\"");
  EditorialRange range{OtioTime(*start, limits), OtioTime(*duration, limits)};
  if (range.duration.value < 0) duration->Refuse("the duration is negative");
  return range;
}
