/*
 * Recognises three kinds of GVG list note by their fixed opening words and turns each into a
 * number: a key type, or a point of a level curve with its record time. Names and levels must
 * match exactly once outer spaces are gone, and what does not match comes back as nullopt, not as
 * a default. UnreadableNote asks the same parsers, so what it reports always agrees with what they
 * can read.
 */
#include "app/convert/LevelNotes.h"

#include <array>
#include <string_view>

#include "app/text/KeyTypeNames.h"
#include "app/text/TimeCodes.h"

namespace {

constexpr std::string_view kKeyTypeNote = "KEY TYPE IS ";
constexpr std::string_view kKeyLevelNote = "KEY LEVEL IS ";
constexpr std::string_view kGainNote = "AUDIO GAIN IS ";
constexpr std::string_view kAt = " AT ";

// Levels 0 to 10 of a key, in tens of per cent; gains 0 to 20 of audio.
constexpr std::array<std::string_view, 21> kGains = {
    "-INF",    "-20 DB",  "-14 DB",  "-10 DB",  "-8.0 DB", "-6.0 DB", "-4.4 DB",
    "-3.1 DB", "-1.9 DB", "-0.9 DB", "0 DB",    "+0.8 DB", "+1.6 DB", "+2.3 DB",
    "+2.9 DB", "+3.5 DB", "+4.1 DB", "+4.6 DB", "+5.1 DB", "+5.6 DB", "+6.0 DB"};
constexpr int kKeyLevels = 10;

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// Compares with each of the eleven texts "0%" to "100%", so "40%" gives 4, while "45%" and "040%"
// give none.
std::optional<int> KeyLevelOf(std::string_view text) {
  for (int level = 0; level <= kKeyLevels; ++level) {
    if (text == std::to_string(level * 10) + "%") return level;
  }
  return std::nullopt;
}

// The place in kGains is the level: "-1.9 DB" stands at 8.
std::optional<int> GainOf(std::string_view text) {
  for (size_t level = 0; level < kGains.size(); ++level) {
    if (text == kGains[level]) return static_cast<int>(level);
  }
  return std::nullopt;
}

}  // namespace

std::optional<int> KeyTypeOfNote(const std::string& text) {
  if (!text.starts_with(kKeyTypeNote)) return std::nullopt;
  std::string_view name = Trimmed(std::string_view(text).substr(kKeyTypeNote.size()));
  int type = KeyTypeNamed(name);
  return type < 0 ? std::nullopt : std::optional<int>(type);
}

std::optional<LevelNote> LevelOfNote(const std::string& text, int rate, bool dropFrame) {
  bool key = text.starts_with(kKeyLevelNote);
  if (!key && !text.starts_with(kGainNote)) return std::nullopt;
  size_t prefix = key ? kKeyLevelNote.size() : kGainNote.size();
  size_t at = text.rfind(kAt);
  // In "KEY LEVEL IS AT 01:00:13:00" the " AT " begins inside the prefix; without the second test,
  // at - prefix would wrap round to a huge length.
  if (at == std::string::npos || at < prefix) return std::nullopt;
  std::string_view value = Trimmed(std::string_view(text).substr(prefix, at - prefix));
  std::optional<int> level = key ? KeyLevelOf(value) : GainOf(value);
  std::optional<TimecodeFields> time = ParseTimecode(std::string(Trimmed(text.substr(at + kAt.size()))));
  if (!level || !time) return std::nullopt;
  return LevelNote{key, *level, FramesOf(*time, rate, dropFrame)};
}

bool UnreadableNote(const std::string& text) {
  if (text.starts_with(kKeyTypeNote)) return !KeyTypeOfNote(text);
  bool level = text.starts_with(kKeyLevelNote) || text.starts_with(kGainNote);
  constexpr int kAnyRate = 30;  // whether the time reads does not hang on the rate
  // A note of none of the three kinds gives false, since there was nothing to read in it.
  return level && !LevelOfNote(text, kAnyRate, false);
}

bool IsLevelOrKeyNote(const std::string& text) {
  return text.starts_with(kKeyTypeNote) || text.starts_with(kKeyLevelNote) || text.starts_with(kGainNote);
}
