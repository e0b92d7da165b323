/*
 * Walks UTF-8 text through ForEachCharacter, which hands each visitor one character and whether it
 * decoded. QuoteForMessage and EscapeForMessage share EscapedBounded and so escape alike, while
 * OneLineForMessage leaves quotes and backslashes as they are. The two searches stop at their
 * first find. HasControlByte alone reads plain bytes, its text being 8-bit.
 */
#include "app/text/MessageText.h"

#include <cstdint>
#include <cstdio>

#include "app/text/Charset.h"

namespace {

/// Length of the UTF-8 character at `at`; 0 when the bytes there are not one.
size_t CharacterLength(std::string_view text, size_t at) {
  size_t next = at;
  return DecodeUtf8(text, next) < 0 ? 0 : next - at;
}

/// The code point of one whole UTF-8 character.
char32_t CodeOf(std::string_view character) {
  size_t at = 0;
  return static_cast<char32_t>(DecodeUtf8(character, at));
}

bool IsControl(char32_t code) { return code < 0x20 || (code >= 0x7F && code <= 0x9F); }

// `format` must take exactly one unsigned value; the longest result here, "U+10FFFF " with its
// NUL, fills 10 of the 16 bytes.
std::string Hex(const char* format, uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

/// One character as a message shows it.
std::string Escaped(std::string_view character) {
  if (character == "\"") return "\\\"";
  if (character == "\\") return "\\\\";
  if (character == "\n") return "\\n";
  if (character == "\r") return "\\r";
  if (character == "\t") return "\\t";
  char32_t code = CodeOf(character);
  if (code < 0x20 || code == 0x7F) return Hex("\\x%02X", code);
  if (IsControl(code)) return Hex("\\u%04X", code);
  return std::string(character);
}

/// Calls `visit` with each character of `text` (a lone byte that is not
/// UTF-8 counts as one); stops when it returns false.
template <typename Visit>
void ForEachCharacter(std::string_view text, Visit visit) {
  for (size_t at = 0; at < text.size();) {
    size_t length = CharacterLength(text, at);
    // A byte that does not decode is stepped over alone, so the loop moves on each time and
    // decoding resumes at the very next byte.
    std::string_view character = text.substr(at, length == 0 ? 1 : length);
    if (!visit(character, length != 0)) return;
    at += character.size();
  }
}

std::string EscapedBounded(std::string_view utf8, size_t limit, bool* cut) {
  std::string out;
  size_t count = 0;
  ForEachCharacter(utf8, [&](std::string_view character, bool valid) {
    // Tested before appending: at a limit of 40, a text of exactly 40 characters stays whole, and
    // a 41st marks the cut.
    if (count++ == limit) {
      *cut = true;
      return false;
    }
    out += valid ? Escaped(character) : Hex("\\x%02X", static_cast<uint8_t>(character[0]));
    return true;
  });
  return out;
}

/// 5000000 as "5,000,000".
std::string WithThousands(size_t number) {
  std::string digits = std::to_string(number);
  // Commas go in from the right, so positions further left stay valid: 5000000 becomes 5000,000,
  // then 5,000,000.
  for (size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
  return digits;
}

}  // namespace

std::string QuoteForMessage(std::string_view utf8) {
  bool cut = false;
  std::string text = EscapedBounded(utf8, kQuotedCharacters, &cut);
  if (!cut) return "\"" + text + "\"";
  // The first walk stopped at the limit, so a cut text is walked again for its full count.
  size_t count = 0;
  ForEachCharacter(utf8, [&count](std::string_view, bool) { return ++count != 0; });
  return "\"" + text + "...\" (" + WithThousands(count) + " characters)";
}

std::string EscapeForMessage(std::string_view utf8) {
  bool cut = false;
  return EscapedBounded(utf8, SIZE_MAX, &cut);
}

std::string OneLineForMessage(std::string_view message) {
  std::string out;
  out.reserve(message.size());
  ForEachCharacter(message, [&out](std::string_view character, bool valid) {
    if (!valid) {
      out += Hex("\\x%02X", static_cast<uint8_t>(character[0]));
    } else if (IsControl(CodeOf(character))) {
      // Only control characters go to Escaped, which would double the backslashes of escapes
      // already made.
      out += Escaped(character);
    } else {
      out += character;
    }
    return true;
  });
  return out;
}

std::optional<std::string> FirstControlCharacter(std::string_view utf8) {
  std::optional<std::string> found;
  ForEachCharacter(utf8, [&](std::string_view character, bool valid) {
    if (valid && IsControl(CodeOf(character))) found = Escaped(character);
    return !found;
  });
  return found;
}

std::optional<std::string> FirstCharacterOutside1252(std::string_view utf8) {
  std::optional<std::string> found;
  ForEachCharacter(utf8, [&](std::string_view character, bool) {
    if (static_cast<uint8_t>(character[0]) < 0x80) return true;  // ASCII: in the set
    bool lossy = false;
    // Converted one at a time, since the flag tells that something was lost but not which
    // character.
    if (!Utf8To1252(std::string(character), &lossy) || lossy) {
      found = Hex("U+%04X ", CodeOf(character)) + std::string(character);
    }
    return !found;
  });
  return found;
}

bool HasControlByte(std::string_view text) {
  for (char c : text) {
    // Where char is signed, a byte such as 0xE9 is negative and would count as below 0x20 without
    // this cast.
    auto byte = static_cast<uint8_t>(c);
    if (byte < 0x20 || byte == 0x7F) return true;
  }
  return false;
}
