/*
 * Cuts a CMX 3600 list into lines and reads each line by itself into a CmxLine whose kind tells
 * which of its fields are filled. ReadCmxLine chooses a reader by how the line begins. An event
 * line is read from both ends: its time codes come off the right, its number off the left, and the
 * tokens between are taken one by one from a queue. No state passes from line to line, so what
 * depends on earlier lines is left to the caller. A line that cannot be read becomes kBadEvent
 * with the reason, or kUnknown with its text.
 */
#include "app/import/Cmx3600Lines.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <deque>
#include <string_view>

#include "app/text/MessageText.h"

namespace {

constexpr size_t kTimecodeLength = 11;
constexpr size_t kReelColumns = 8;  // a reel this long may touch the channels after it
constexpr int kLastAudioChannel = 99;

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimmedRight(std::string_view text) {
  while (!text.empty() && (IsBlank(text.back()) || text.back() == '\r' || text.back() == '\n')) {
    text.remove_suffix(1);
  }
  return text;
}

std::string_view TrimmedLeft(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  return text;
}

std::string_view Trimmed(std::string_view text) { return TrimmedLeft(TrimmedRight(text)); }

std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

/// Whether `text` begins with `prefix`, case ignored.
bool StartsWith(std::string_view text, std::string_view prefix) {
  // Only `text` is raised to upper case, so `prefix` must be given in upper case.
  return text.size() >= prefix.size() && Upper(text.substr(0, prefix.size())) == prefix;
}

// Runs of blanks give no empty tokens, and the Take functions put back only non-empty remainders,
// so code that finds a token may look at its first character.
std::deque<std::string> BlankSeparated(std::string_view text) {
  std::deque<std::string> tokens;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsBlank(text[i])) ++i;
    size_t start = i;
    while (i < text.size() && !IsBlank(text[i])) ++i;
    if (i > start) tokens.emplace_back(text.substr(start, i - start));
  }
  return tokens;
}

// False for empty text, so a missing number does not pass as one.
bool AllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), IsDigit);
}

/// Takes a time code off the end of `rest`, blanks before it included.
std::optional<std::string> TakeTrailingTimecode(std::string_view& rest) {
  rest = TrimmedRight(rest);
  if (rest.size() < kTimecodeLength) return std::nullopt;
  std::string_view tail = rest.substr(rest.size() - kTimecodeLength);
  // Nothing has to separate the time code from what stands before it: the last 11 characters alone
  // decide. On failure `rest` loses only its trailing blanks and line ends.
  if (!IsCmxTimecode(std::string(tail))) return std::nullopt;
  rest.remove_suffix(kTimecodeLength);
  return std::string(tail);
}

/// Takes the longest of `choices` that begins `tokens.front()`; what follows
/// it in the token (fields run together) stays in front for the next field.
std::optional<std::string> TakePrefix(std::deque<std::string>& tokens,
                                      std::initializer_list<std::string_view> choices) {
  if (tokens.empty()) return std::nullopt;
  std::string upper = Upper(tokens.front());
  // The first match wins, so a longer code must be listed before a shorter one that begins it:
  // with "K" ahead of "KO", "KO" would leave an "O" behind.
  for (std::string_view choice : choices) {
    if (upper.compare(0, choice.size(), choice) != 0) continue;
    // Cut from the token as written, not from the upper-case copy, so that messages quote the
    // list's own spelling. "VC" gives "V" and leaves "C" for the transition.
    std::string rest = tokens.front().substr(choice.size());
    tokens.pop_front();
    if (!rest.empty()) tokens.push_front(rest);
    return std::string(choice);
  }
  return std::nullopt;
}

/// A channel by number, A1 to A99, alone or with /V: all its digits, so
/// that "A10" is not read as "A1".
std::optional<std::string> TakeNumberedAudio(std::deque<std::string>& tokens) {
  if (tokens.empty()) return std::nullopt;
  std::string upper = Upper(tokens.front());
  size_t end = 1;
  while (end < upper.size() && IsDigit(upper[end])) ++end;
  if (upper[0] != 'A' || end == 1) return std::nullopt;
  int number = std::atoi(upper.c_str() + 1);
  // The token is still in the queue here, so the caller's message can quote it. "A0" and "A100"
  // are both refused.
  if (number < 1 || number > kLastAudioChannel) return std::nullopt;
  // "A3/VC" gives "A3/V" and leaves "C" in front.
  if (upper.compare(end, 2, "/V") == 0) end += 2;
  std::string rest = tokens.front().substr(end);
  tokens.pop_front();
  if (!rest.empty()) tokens.push_front(rest);
  return upper.substr(0, end);
}

/// The channels field: longest codes first, so that "AA/V" is not read as "A".
std::optional<std::string> TakeChannels(std::deque<std::string>& tokens) {
  bool numbered = !tokens.empty() && tokens.front().size() > 1 && Upper(tokens.front().substr(0, 1)) == "A" &&
                  IsDigit(tokens.front()[1]);
  // Once a digit follows the "A" there is no falling back to plain "A"; otherwise "A100" would be
  // read as channel code "A" with "100" left over.
  if (numbered) return TakeNumberedAudio(tokens);
  return TakePrefix(tokens, {"NONE", "AA/V", "A/V", "AA", "V", "A", "B"});
}

/// The transition field: C, D, Wnnn, K B, K O / KO, K.
std::optional<std::string> TakeTransition(std::deque<std::string>& tokens) {
  if (tokens.empty()) return std::nullopt;
  std::string upper = Upper(tokens.front());
  // Exactly three digits belong to the wipe code: "W001030" gives "W001" and leaves "030", which
  // is then read as the duration.
  if (upper.size() >= 4 && upper[0] == 'W' && AllDigits(upper.substr(1, 3))) {
    std::string code = upper.substr(0, 4);
    std::string rest = tokens.front().substr(4);
    tokens.pop_front();
    if (!rest.empty()) tokens.push_front(rest);
    return code;
  }
  auto code = TakePrefix(tokens, {"KB", "KO", "K", "C", "D"});
  // A key may be written as two tokens. In "K B" or "K O" the second is taken as well; in "K 030"
  // it stays for the duration. "KB" and "K B" both come back as "K B", "K O" and "KO" both as
  // "KO", so callers meet one spelling of each.
  if (code == "K" && !tokens.empty()) {
    std::string next = Upper(tokens.front());
    if (next == "B" || next == "O") {
      tokens.pop_front();
      return next == "B" ? "K B" : "KO";
    }
  }
  if (code == "KB") return "K B";
  return code;
}

CmxLine LineOf(CmxLineKind kind, std::string_view text = {}) {
  CmxLine line;
  line.kind = kind;
  line.text = std::string(text);
  return line;
}

CmxLine BadEvent(const std::string& why) { return LineOf(CmxLineKind::kBadEvent, why); }

/// The fields after the reel: channels, transition and duration; why they
/// cannot be read, or nothing.
std::optional<std::string> ReadFieldsAfterReel(std::deque<std::string> tokens, CmxEventFields& fields) {
  // ReadReelAndFields may call this twice on the same fields, and a duration left by a failed
  // first try must not survive into the second.
  fields.duration.clear();
  auto channels = TakeChannels(tokens);
  if (!channels) {
    return tokens.empty() ? "the channels are missing"
                          : "unknown channels " + QuoteForMessage(tokens.front());
  }
  fields.channels = *channels;
  auto transition = TakeTransition(tokens);
  if (!transition) {
    return tokens.empty() ? "the transition is missing"
                          : "unknown transition " + QuoteForMessage(tokens.front());
  }
  fields.transition = *transition;
  // The duration is optional for every transition here, and is kept as the digits written.
  if (!tokens.empty() && AllDigits(tokens.front())) {
    fields.duration = tokens.front();
    tokens.pop_front();
  }
  if (!tokens.empty()) return "unexpected " + QuoteForMessage(tokens.front()) + " before the time codes";
  return std::nullopt;
}

/// The reel and the fields after it. A reel is the whole first token, of
/// any length; only where the rest cannot be read so is it the classic
/// 8-character reel touching its channels ("Z677_4C.V").
std::optional<std::string> ReadReelAndFields(std::deque<std::string> tokens, CmxEventFields& fields) {
  if (tokens.empty()) return "the reel is missing";
  fields.reel = tokens.front();
  tokens.pop_front();
  // The queue is passed by value, so this try leaves `tokens` whole for a second one.
  std::optional<std::string> why = ReadFieldsAfterReel(tokens, fields);
  // "Z677_4C.V C" first gives the reel "Z677_4C.V" and fails on "C" as channels. The second try
  // puts "V" back in front, reads V and C, and cuts the reel to "Z677_4C.". If that fails too, the
  // reason reported is the first one, for the reel as a whole token.
  if (why && fields.reel.size() > kReelColumns) {
    tokens.push_front(fields.reel.substr(kReelColumns));
    if (!ReadFieldsAfterReel(tokens, fields)) {
      fields.reel.resize(kReelColumns);
      return std::nullopt;
    }
  }
  if (why) return why;
  if (fields.reel.size() > kCmxLongestReel) {
    return "a reel has at most " + std::to_string(kCmxLongestReel) + " characters, this one " +
           std::to_string(fields.reel.size());
  }
  return std::nullopt;
}

CmxLine ReadEventLine(std::string_view text) {
  CmxLine line = LineOf(CmxLineKind::kEvent);
  CmxEventFields& fields = line.event;
  std::string_view rest = TrimmedRight(text);
  // Taken from the right, so the last time code goes to times[3] and the array keeps the order of
  // the line. A failure at k = 1 means two were found.
  for (int k = 3; k >= 0; --k) {
    auto time = TakeTrailingTimecode(rest);
    if (!time) return BadEvent("an event line ends with four time codes; found " + std::to_string(3 - k));
    fields.times[k] = *time;
  }
  size_t digits = 0;
  while (digits < rest.size() && IsDigit(rest[digits])) ++digits;
  if (digits < 3) return BadEvent("an event number has at least 3 digits");
  fields.number = std::string(rest.substr(0, digits));
  // The reel may touch the event number, but a reel that begins with a digit needs a blank before
  // it, or its digits are counted into the number.
  if (auto why = ReadReelAndFields(BlankSeparated(rest.substr(digits)), fields)) return BadEvent(*why);
  return line;
}

/// M2 REEL SPEED TIMECODE; the reel may touch the speed when it fills its 8 columns.
std::optional<CmxSpeedFields> ReadSpeedLine(std::string_view text) {
  std::string_view rest = text.substr(2);
  auto time = TakeTrailingTimecode(rest);
  if (!time) return std::nullopt;
  std::deque<std::string> tokens = BlankSeparated(rest);
  CmxSpeedFields fields;
  fields.time = *time;
  // One token must hold both fields: "ABCDEFGH-024.0" splits into reel "ABCDEFGH" and speed
  // "-024.0".
  if (tokens.size() == 1 && tokens.front().size() > kReelColumns) {
    fields.reel = tokens.front().substr(0, kReelColumns);
    fields.speed = tokens.front().substr(kReelColumns);
  } else if (tokens.size() == 2) {
    fields.reel = tokens[0];
    fields.speed = tokens[1];
  } else {
    return std::nullopt;
  }
  std::string_view number = fields.speed;
  // The sign is dropped only from the view being checked; fields.speed keeps it. "24", "24." and
  // "24.0" pass, ".5" does not, as digits must stand before the dot.
  if (!number.empty() && (number.front() == '-' || number.front() == '+')) number.remove_prefix(1);
  size_t dot = number.find('.');
  bool isNumber =
      AllDigits(number.substr(0, dot)) &&
      (dot == std::string_view::npos || dot + 1 == number.size() || AllDigits(number.substr(dot + 1)));
  if (!isNumber) return std::nullopt;
  return fields;
}

/// AUD 3, AUD 4, AUD 3 4 (any blanks): the channel bits of audio 3 and 4.
std::optional<int> ReadAudioChannels(std::string_view text) {
  std::deque<std::string> tokens = BlankSeparated(text.substr(3));
  if (tokens.empty()) return std::nullopt;
  int mask = 0;
  // Bits are combined with OR, so a channel named twice does no harm, while one token of another
  // kind rejects the whole line.
  for (const std::string& token : tokens) {
    if (token == "3") {
      mask |= 4;
    } else if (token == "4") {
      mask |= 8;
    } else if (token == "34") {
      mask |= 12;
    } else {
      return std::nullopt;
    }
  }
  return mask;
}

/// SPLIT: AUDIO DELAY= 00:00:00:10 (or VIDEO DELAY=).
std::optional<CmxSplitFields> ReadSplitLine(std::string_view text) {
  std::string_view rest = TrimmedLeft(text.substr(6));
  CmxSplitFields fields;
  if (StartsWith(rest, "AUDIO")) {
    fields.audioDelayed = true;
  } else if (StartsWith(rest, "VIDEO")) {
    fields.audioDelayed = false;
  } else {
    return std::nullopt;
  }
  // AUDIO, VIDEO and DELAY are five letters each, so the same cut serves here and below.
  rest = TrimmedLeft(rest.substr(5));
  if (!StartsWith(rest, "DELAY")) return std::nullopt;
  rest = TrimmedLeft(rest.substr(5));
  if (rest.empty() || rest.front() != '=') return std::nullopt;
  rest = Trimmed(rest.substr(1));
  // The time code must be all that is left; text after it makes the line unreadable.
  if (!IsCmxTimecode(std::string(rest))) return std::nullopt;
  fields.delay = std::string(rest);
  return fields;
}

// ReadCmxLine passes the line with its leading blanks, so the text kept is as written but for its
// end.
CmxLine Unknown(std::string_view text) { return LineOf(CmxLineKind::kUnknown, text); }

CmxLine TextLine(CmxLineKind kind, std::string_view text) { return LineOf(kind, Trimmed(text)); }

/// A note: FROM and TO CLIP NAME and the source file name a clip; any other is dropped.
CmxLine ReadNote(std::string_view note) {
  note = TrimmedLeft(note);
  if (StartsWith(note, "FROM CLIP NAME:")) return TextLine(CmxLineKind::kClipName, note.substr(15));
  if (StartsWith(note, "TO CLIP NAME:")) {
    CmxLine line = TextLine(CmxLineKind::kClipName, note.substr(13));
    line.toClip = true;
    return line;
  }
  if (StartsWith(note, "SOURCE FILE:")) return TextLine(CmxLineKind::kSourceFile, note.substr(12));
  // Any other note comes back as kNote with its trimmed text.
  return TextLine(CmxLineKind::kNote, note);
}

}  // namespace

// The views point into the caller's text, which must outlive them. Empty lines are kept, so a
// line's index plus one is its line number.
std::vector<std::string_view> CmxLinesOf(std::string_view text) {
  // Ctrl-Z marks the end of a text file in the CP/M and DOS tradition; what follows it is not part
  // of the list.
  text = text.substr(0, text.find('\x1A'));
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    // CR LF counts as one break, while a lone CR or LF also ends a line: "a", CR LF, LF, "b" gives
    // "a", an empty line and "b". A break at the very end adds no empty line.
    bool crLf = end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n';
    start = end + (crLf ? 2 : 1);
  }
  return lines;
}

// Gives 0 for codes without a number, such as "A/V" or "AA". For "A3/V" atoi stops at the slash
// and gives 3.
int CmxNumberedAudio(const std::string& channels) {
  if (channels.size() < 2 || channels[0] != 'A' || !IsDigit(channels[1])) return 0;
  return std::atoi(channels.c_str() + 1);
}

// Checks the shape only, not the ranges: "99:99:99:99" passes. Positions 2, 5 and 8 are
// separators, and only the one before the frames may be ";" or ".".
bool IsCmxTimecode(const std::string& text) {
  if (text.size() != kTimecodeLength) return false;
  for (size_t i = 0; i < kTimecodeLength; ++i) {
    char c = text[i];
    if (i % 3 == 2) {
      bool separator = c == ':' || (i == 8 && (c == ';' || c == '.'));
      if (!separator) return false;
    } else if (!IsDigit(c)) {
      return false;
    }
  }
  return true;
}

CmxLine ReadCmxLine(const std::string& text) {
  std::string_view line = TrimmedRight(text);
  std::string_view start = TrimmedLeft(line);
  if (start.empty()) return CmxLine{};
  // A leading digit settles it: such a line is an event or a kBadEvent with a reason, not
  // kUnknown.
  if (IsDigit(start.front())) return ReadEventLine(start);
  if (start.front() == '*') return ReadNote(start.substr(1));
  if (StartsWith(start, "TITLE:")) return TextLine(CmxLineKind::kTitle, start.substr(6));
  if (StartsWith(start, "FCM:")) {
    std::string mode = Upper(Trimmed(start.substr(4)));
    // FindCmxFrameRate's reader compares this text with "DROP", so the two modes must keep these
    // fixed spellings.
    if (mode == "DROP FRAME") return TextLine(CmxLineKind::kFrameCodeMode, "DROP");
    if (mode == "NON-DROP FRAME" || mode == "NON DROP FRAME") {
      return TextLine(CmxLineKind::kFrameCodeMode, "NON-DROP");
    }
    return Unknown(line);
  }
  // The blank is required so that a longer word beginning with M2 is not taken for a speed line.
  if (StartsWith(start, "M2") && start.size() > 2 && IsBlank(start[2])) {
    auto speed = ReadSpeedLine(start);
    if (!speed) return Unknown(line);
    CmxLine result = LineOf(CmxLineKind::kSpeed);
    result.speed = *speed;
    return result;
  }
  if (StartsWith(start, "AUD") && start.size() > 3 && IsBlank(start[3])) {
    auto mask = ReadAudioChannels(start);
    if (!mask) return Unknown(line);
    CmxLine result = LineOf(CmxLineKind::kAudioChannels);
    result.audioChannels = *mask;
    return result;
  }
  if (StartsWith(start, "SPLIT:")) {
    auto split = ReadSplitLine(start);
    if (!split) return Unknown(line);
    CmxLine result = LineOf(CmxLineKind::kSplit);
    result.split = *split;
    return result;
  }
  if (StartsWith(start, ">>> SOURCE")) return TextLine(CmxLineKind::kSourceFile, start.substr(10));
  // Some tools write the clip-name notes without their "*".
  if (StartsWith(start, "FROM CLIP NAME:") || StartsWith(start, "TO CLIP NAME:")) return ReadNote(start);
  return Unknown(line);
}
