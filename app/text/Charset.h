#pragma once
// The module's 8-bit text is Windows-1252; our host converts UTF-8 at its edges.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// Byte our host puts in place of a character the 8-bit set cannot hold; it
/// is one of the set's unassigned codes, and IsLeadByte reports it, so the
/// module treats such text as double-byte.
inline constexpr uint8_t kUnmappableByte = 0x81;

/// The 8-bit capital of one Windows-1252 byte.
uint8_t UpperCase1252(uint8_t byte);
/// The same for each of `length` bytes of `text`, in place.
void UpperCase1252(char* text, size_t length);

/// True for the bytes our host uses for characters outside the 8-bit set.
bool IsLeadByte(uint8_t byte);

/// The code point of the UTF-8 character at text[at], moving `at` past it;
/// -1 when the bytes there are not one (cut short, overlong, a surrogate,
/// beyond U+10FFFF), `at` then somewhere within them.
int64_t DecodeUtf8(std::string_view text, size_t& at);

/// Appends the code point `code` to `out` as UTF-8.
void AppendUtf8(std::string& out, char32_t code);

/// UTF-8 to Windows-1252; nothing when the text is not valid UTF-8.
/// Characters the set cannot hold become kUnmappableByte; *lossy tells.
std::optional<std::string> Utf8To1252(const std::string& utf8, bool* lossy = nullptr);

/// Windows-1252 to UTF-8 (unassigned bytes become U+FFFD).
std::string Utf8From1252(const std::string& text);

/// <0, 0, >0 comparing two NUL-terminated 8-bit texts, case ignored.
int CompareIgnoringCase1252(const char* a, const char* b);
