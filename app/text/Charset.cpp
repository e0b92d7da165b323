/*
 * Converts text between UTF-8 and Windows-1252, and capitalises or compares Windows-1252 text byte
 * by byte. Conversions pass through code points: DecodeUtf8 and ByteOf lead to bytes, k1252High
 * and AppendUtf8 lead back. Both directions share k1252High, so they agree on bytes 0x80 to 0x9F.
 * Capitals come from one table built at compile time, which the comparison uses too.
 */
#include "app/text/Charset.h"

#include <array>
#include <cstddef>

namespace {

// Code points of Windows-1252 bytes 0x80 to 0x9F; 0 marks an unassigned byte.
constexpr char32_t k1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

int ByteOf(char32_t code) {
  // Code points 0x80 to 0x9F miss both ranges and the table, so they end as -1, while 0x20AC,
  // first in the table, gives 0x80.
  if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) return static_cast<int>(code);
  for (int i = 0; i < 32; ++i) {
    if (k1252High[i] != 0 && k1252High[i] == code) return 0x80 + i;
  }
  return -1;
}

constexpr uint8_t CapitalOf(uint8_t byte) {
  if (byte >= 'a' && byte <= 'z') return static_cast<uint8_t>(byte - 0x20);
  // 0xF7 is the division sign; 0x20 below it lies the multiplication sign, not a capital.
  if (byte >= 0xE0 && byte <= 0xFE && byte != 0xF7) return static_cast<uint8_t>(byte - 0x20);
  switch (byte) {
    case 0x9A:
      return 0x8A;  // s caron
    case 0x9C:
      return 0x8C;  // oe
    case 0x9E:
      return 0x8E;  // z caron
    case 0xFF:
      return 0x9F;  // y diaeresis
    default:
      return byte;
  }
}

// Every byte's capital, worked out once: the export capitalises each text it writes.
constexpr std::array<uint8_t, 256> kCapitals = [] {
  std::array<uint8_t, 256> table{};
  for (size_t i = 0; i < table.size(); ++i) table[i] = CapitalOf(static_cast<uint8_t>(i));
  return table;
}();

}  // namespace

// Needs i below text.size(), and moves it past at least one byte even when the result is -1, so a
// caller's loop advances.
int64_t DecodeUtf8(std::string_view text, size_t& i) {
  auto lead = static_cast<uint8_t>(text[i++]);
  if (lead < 0x80) return lead;
  int extra = lead >= 0xF0 && lead < 0xF8 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 && lead < 0xE0 ? 1 : -1;
  if (extra < 0 || lead >= 0xF8) return -1;
  // Keeps the lead byte's payload bits. For E2 82 AC the mask is 0x0F, and the code grows from 0x2
  // to 0x82 to 0x20AC.
  int64_t code = lead & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    if (i >= text.size()) return -1;
    auto next = static_cast<uint8_t>(text[i++]);
    if ((next & 0xC0) != 0x80) return -1;
    code = (code << 6) | (next & 0x3F);
  }
  static constexpr int64_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
  // Refuses overlong forms, such as E0 80 AF for 0x2F, and surrogates.
  if (code < kMinimum[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return -1;
  return code;
}

void AppendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

uint8_t UpperCase1252(uint8_t byte) { return kCapitals[byte]; }

void UpperCase1252(char* text, size_t length) {
  for (size_t i = 0; i < length; ++i) text[i] = static_cast<char>(kCapitals[static_cast<uint8_t>(text[i])]);
}

bool IsLeadByte(uint8_t byte) { return byte >= 0x80 && byte <= 0x9F && k1252High[byte - 0x80] == 0; }

std::optional<std::string> Utf8To1252(const std::string& utf8, bool* lossy) {
  std::string out;
  bool lost = false;
  for (size_t i = 0; i < utf8.size();) {
    int64_t code = DecodeUtf8(utf8, i);
    // Malformed input ends the conversion with *lossy untouched; a character that merely has no
    // byte is replaced and reported.
    if (code < 0) return std::nullopt;
    int byte = ByteOf(static_cast<char32_t>(code));
    if (byte < 0) {
      lost = true;
      byte = kUnmappableByte;
    }
    out += static_cast<char>(byte);
  }
  if (lossy != nullptr) *lossy = lost;
  return out;
}

std::string Utf8From1252(const std::string& text) {
  std::string out;
  for (char c : text) {
    auto byte = static_cast<uint8_t>(c);
    char32_t code = byte;
    // An unassigned byte becomes U+FFFD, which Utf8To1252 cannot map back.
    if (byte >= 0x80 && byte <= 0x9F) code = k1252High[byte - 0x80] != 0 ? k1252High[byte - 0x80] : 0xFFFD;
    AppendUtf8(out, code);
  }
  return out;
}

int CompareIgnoringCase1252(const char* a, const char* b) {
  for (;; ++a, ++b) {
    int ca = UpperCase1252(static_cast<uint8_t>(*a));
    int cb = UpperCase1252(static_cast<uint8_t>(*b));
    // When one text ends first, its 0 differs from the other's byte, so neither is read past its
    // end. The order is that of the capitals' byte values: 0xE9 counts as 0xC9 and sorts after
    // "z", which counts as 0x5A.
    if (ca != cb || ca == 0) return ca - cb;
  }
}
