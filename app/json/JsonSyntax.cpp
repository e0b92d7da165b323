#include "app/json/JsonSyntax.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "app/json/TextPosition.h"
#include "app/text/MessageText.h"

namespace {

/// "line L, column C" after a parser read `consumed` bytes (the end of the
/// text counts as one more), counted as the precise parser counts them.
std::string PlaceAfter(std::string_view text, size_t consumed) {
  return LineAndColumn(PositionAfter(text, consumed));
}

/// Calls `visit(at, byte)` for each byte of `text` outside strings; stops
/// when it returns false.
template <typename Visit>
void ForEachStructuralByte(std::string_view text, Visit visit) {
  bool inString = false, escaped = false;
  for (size_t at = 0; at < text.size(); ++at) {
    char c = text[at];
    if (inString) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    if (c == '"') {
      inString = true;
      continue;
    }
    if (!visit(at, c)) return;
  }
}

/// Where the parser's quoted token ends in `detail`: at its last quote that
/// is followed by nothing or by the parser's own short "; expected ...".
/// The token itself may hold quotes, and even that very text.
size_t TokenEnd(const std::string& detail, size_t from) {
  constexpr size_t kLongestExpectation = 60;
  for (size_t at = detail.size(); at-- > from;) {
    if (detail.size() - at > kLongestExpectation) break;
    if (detail[at] != '\'') continue;
    std::string_view after = std::string_view(detail).substr(at + 1);
    if (after.empty() || after.starts_with("; expected ")) return at;
  }
  return detail.size();
}

/// The parser's words (its exception prefix already gone) without their
/// position, and with the token they quote cut as every message cuts a value.
std::string ParserDetail(std::string detail) {
  size_t column = detail.find("column ");
  size_t colon = column == std::string::npos ? std::string::npos : detail.find(": ", column);
  if (colon != std::string::npos) detail = detail.substr(colon + 2);
  for (const std::string marker : {"last read: '", "parsing '"}) {
    size_t token = detail.find(marker);
    if (token == std::string::npos) continue;
    size_t from = token + marker.size();
    size_t to = TokenEnd(detail, from);
    std::string rest = to < detail.size() ? detail.substr(to + 1) : "";
    return EscapeForMessage(detail.substr(0, token)) + marker.substr(0, marker.size() - 1) +
           QuoteForMessage(detail.substr(from, to - from)) + EscapeForMessage(rest);
  }
  return EscapeForMessage(detail);
}

/// True for a number token the fast parser can hold: a finite double, or
/// an integer of 64 bits, signed or not.
bool NumberFits(std::string_view token) {
  bool integer = token.find_first_of(".eE") == std::string_view::npos;
  const char* end = token.data() + token.size();
  if (integer) {
    int64_t signedValue;
    uint64_t unsignedValue;
    return std::from_chars(token.data(), end, signedValue).ec == std::errc() ||
           std::from_chars(token.data(), end, unsignedValue).ec == std::errc();
  }
  double value;
  auto result = std::from_chars(token.data(), end, value);
  return result.ec == std::errc() && std::isfinite(value);
}

/// "line L, column C: ..." for the first number that no 64-bit field can
/// hold, which the fast parser refuses and the precise one reads as a
/// fraction or not at all.
std::optional<Refusal> NumberTooLarge(std::string_view text) {
  std::optional<Refusal> found;
  size_t tokenEnd = 0;
  ForEachStructuralByte(text, [&](size_t at, char c) {
    bool starts = (c == '-' || (c >= '0' && c <= '9')) && at >= tokenEnd;
    if (!starts) return true;
    tokenEnd = text.find_first_not_of("+-.0123456789eE", at);
    if (tokenEnd == std::string_view::npos) tokenEnd = text.size();
    std::string_view token = text.substr(at, tokenEnd - at);
    if (!NumberFits(token)) {
      found = Refusal{PlaceAfter(text, at + 1),
                      "the number " + QuoteForMessage(token) + " is too large for any field"};
    }
    return !found;
  });
  return found;
}

/// Reads JSON without keeping any of it and notes where it first fails, so
/// that even a large file costs no memory to place its fault.
struct FirstError : nlohmann::json_sax<nlohmann::json> {
  size_t byte = 0;
  std::optional<std::string> what;

  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t position, const std::string&,
                   const nlohmann::json::exception& error) override {
    byte = position;
    what = error.what();
    return false;
  }
};

}  // namespace

std::optional<Refusal> NestingTooDeep(std::string_view text) {
  std::optional<Refusal> found;
  size_t depth = 0;
  ForEachStructuralByte(text, [&](size_t at, char c) {
    if (c == '[' || c == '{') {
      if (++depth > kMaxJsonDepth) {
        found = Refusal{PlaceAfter(text, at + 1),
                        "arrays and objects nested deeper than " + std::to_string(kMaxJsonDepth) + " levels"};
      }
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
    return !found;
  });
  return found;
}

std::optional<JsonSyntaxError> FirstSyntaxError(std::string_view text) {
  FirstError error;
  nlohmann::json::sax_parse(text.begin(), text.end(), &error);
  if (!error.what) return std::nullopt;
  size_t bracket = error.what->find("] ");
  return JsonSyntaxError{error.byte,
                         bracket == std::string::npos ? *error.what : error.what->substr(bracket + 2)};
}

Refusal WhyNotJson(std::string_view text, const std::string& fastReason) {
  if (auto error = FirstSyntaxError(text)) {
    return Refusal{PlaceAfter(text, error->consumed), "invalid JSON: " + ParserDetail(error->message)};
  }
  if (auto number = NumberTooLarge(text)) return *number;
  return Refusal{"", "invalid JSON: " + fastReason};
}
