#pragma once
// Text from a user's files and options, made safe to show in one message
// line, and the characters that may never reach an EDL.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

/// Most characters of a value a message quotes: enough to recognise it,
/// never a whole 10 MB reel.
inline constexpr size_t kQuotedCharacters = 40;

/// `utf8` in double quotes, cut after kQuotedCharacters characters (marked
/// "..." and followed by how many it has: "RRR..." (5,000,000 characters)),
/// with quotes, backslashes and control characters (ESC among them)
/// escaped ("\n", "\x1B"), so that the message stays one short line. Bytes
/// that are not UTF-8 are escaped too. Every message that quotes text from
/// an input or the command line quotes it through this.
std::string QuoteForMessage(std::string_view utf8);

/// The same escapes without the quotes and the cut, for a single character,
/// a short key or a path (only of use whole, and held by the system to a few
/// thousand bytes).
std::string EscapeForMessage(std::string_view utf8);

/// A whole message line as it may reach the terminal: control characters
/// and bytes that are not UTF-8 escaped as QuoteForMessage escapes them,
/// the rest (quotes already made among it) as it is. The last guard of the
/// command's output: a path or a value that slipped through unquoted can
/// still neither split the line nor steer the terminal.
std::string OneLineForMessage(std::string_view message);

/// The first control character of UTF-8 `utf8` (U+0000 to U+001F, U+007F,
/// U+0080 to U+009F) as a message names it ("\n", "\x00"); nothing when
/// there is none. A control character in an EDL text would start a line
/// of its own or end the text early.
std::optional<std::string> FirstControlCharacter(std::string_view utf8);

/// The first character of valid UTF-8 `utf8` that the module's 8-bit set
/// cannot hold, as "U+1F3AC" followed by the character itself; nothing
/// when every character fits.
std::optional<std::string> FirstCharacterOutside1252(std::string_view utf8);

/// True when 8-bit `text` holds a control byte (below 0x20, or 0x7F): such
/// text cannot go into one EDL line.
bool HasControlByte(std::string_view text);
