/*
 * Translates the dialog's five choices between their 10-byte record, the struct and the command
 * line's words. WordOf and ValueOf search the same tables in opposite directions, and
 * ChoicesProblem uses those tables as the range check. DecodeChoices passes what it reads through
 * that check, while EncodeChoices and OptionsOf take the struct as given.
 */
#include "app/settings/EdlOutputChoices.h"

#include <algorithm>

namespace {

bool IsSwitch(int16_t value) { return value == 0 || value == 1; }

}  // namespace

std::optional<std::string> WordOf(std::span<const ChoiceWord> words, int value) {
  auto found =
      std::find_if(words.begin(), words.end(), [&](const ChoiceWord& w) { return w.value == value; });
  if (found == words.end()) return std::nullopt;
  return found->word;
}

std::optional<int> ValueOf(std::span<const ChoiceWord> words, const std::string& word) {
  // Compares the text itself, case included, so "Follows" finds nothing.
  auto found = std::find_if(words.begin(), words.end(), [&](const ChoiceWord& w) { return word == w.word; });
  if (found == words.end()) return std::nullopt;
  return found->value;
}

std::string JoinWords(std::span<const ChoiceWord> words, const char* separator) {
  std::string joined;
  // The word is made a std::string first because two plain C strings cannot be added.
  for (const ChoiceWord& w : words) joined += (joined.empty() ? "" : separator) + std::string(w.word);
  return joined;
}

std::optional<EdlOutputChoices> DecodeChoices(const std::vector<uint8_t>& bytes, std::string* why) {
  if (bytes.size() != kChoicesBytes) {
    *why = "the record has " + std::to_string(bytes.size()) + " bytes instead of " +
           std::to_string(kChoicesBytes);
    return std::nullopt;
  }
  int16_t values[5];
  for (size_t i = 0; i < 5; ++i) {
    // Bytes 02 01 give 0x0102, or 258, and FF FF gives -1. Such values are built without complaint
    // here and turned down by ChoicesProblem. The size check above keeps the last index, 9, in
    // range.
    values[i] = static_cast<int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
  }
  // The values are matched by position, so the order of the struct's fields is the record's
  // layout, and EncodeChoices must list them in the same order.
  EdlOutputChoices choices{values[0], values[1], values[2], values[3], values[4]};
  *why = ChoicesProblem(choices);
  if (!why->empty()) return std::nullopt;
  return choices;
}

std::vector<uint8_t> EncodeChoices(const EdlOutputChoices& c) {
  std::vector<uint8_t> bytes;
  for (int16_t value : {c.audioProcessing, c.levelNotes, c.dropFrame, c.createBRoll, c.bRollInSeparateFile}) {
    // Going through the unsigned type makes the shift bring in zeros, so -1 is written as FF FF.
    auto word = static_cast<uint16_t>(value);
    bytes.push_back(static_cast<uint8_t>(word & 0xFF));
    bytes.push_back(static_cast<uint8_t>(word >> 8));
  }
  return bytes;
}

// Stops at the first choice out of range, so a record with several bad ones names just one.
std::string ChoicesProblem(const EdlOutputChoices& c) {
  if (!WordOf(kAudioWords, c.audioProcessing)) {
    return "audio choice " + std::to_string(c.audioProcessing) + " is not 1 to 3";
  }
  if (!WordOf(kLevelNoteWords, c.levelNotes)) {
    return "level-notes choice " + std::to_string(c.levelNotes) + " is not 1 to 4";
  }
  const struct {
    int16_t value;
    const char* name;
  } kSwitches[] = {
      {c.dropFrame, "drop-frame"}, {c.createBRoll, "B-roll"}, {c.bRollInSeparateFile, "B-roll file"}};
  for (const auto& s : kSwitches) {
    if (!IsSwitch(s.value))
      return std::string(s.name) + " choice " + std::to_string(s.value) + " is not 0 or 1";
  }
  return "";
}

// Any nonzero switch counts as on here, and a number without a word shows as "?". Neither arises
// for choices that ChoicesProblem accepts.
ChoiceOptions OptionsOf(const EdlOutputChoices& c) {
  return ChoiceOptions{"--audio " + WordOf(kAudioWords, c.audioProcessing).value_or("?"),
                       "--level-notes " + WordOf(kLevelNoteWords, c.levelNotes).value_or("?"),
                       c.dropFrame != 0 ? "--drop-frame" : "--no-drop-frame",
                       c.createBRoll != 0 ? "--b-roll" : "--no-b-roll",
                       c.bRollInSeparateFile != 0 ? "--b-roll-file" : "--b-roll-inline"};
}
