#pragma once
// The five choices of the EDL Output dialog that the host keeps for the
// module between runs: the record's layout, its values and their names, in
// the words the command line uses for them.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

/// The record as the module keeps it: five 16-bit numbers, 10 bytes.
struct EdlOutputChoices {
  int16_t audioProcessing;      // 1 follows, 2 separately, 3 at end
  int16_t levelNotes;           // 1 none, 2 audio, 3 keys, 4 all
  int16_t dropFrame;            // 0 or 1
  int16_t createBRoll;          // 0 or 1
  int16_t bRollInSeparateFile;  // 0 or 1

  friend bool operator==(const EdlOutputChoices&, const EdlOutputChoices&) = default;
};

/// The code, type and number under which the module keeps the record.
inline constexpr uint32_t kChoicesCode = 0x48494445;  // "HIDE"
inline constexpr uint32_t kChoicesType = 0x45444C47;  // "EDLG"
inline constexpr int32_t kChoicesNumber = 1000;
inline constexpr size_t kChoicesBytes = 10;

/// Our host's record beside the module's: which of the five choices a user
/// chose (the rest are the defaults under them), one bit each, kChosen*.
inline constexpr uint32_t kChosenCode = 0x47564544;  // "GVED"
inline constexpr uint32_t kChosenType = 0x43485344;  // "CHSD"
inline constexpr uint8_t kChosenAudio = 1, kChosenLevelNotes = 2, kChosenDropFrame = 4, kChosenBRoll = 8,
                         kChosenBRollFile = 16, kChosenAll = 31;

/// What the dialog shows when nothing is remembered.
inline constexpr EdlOutputChoices kDefaultChoices{1, 1, 0, 1, 1};

/// A word of a choice and the number it stands for.
struct ChoiceWord {
  const char* word;
  int value;
};
inline constexpr ChoiceWord kAudioWords[] = {{"follows", 1}, {"separately", 2}, {"at-end", 3}};
inline constexpr ChoiceWord kLevelNoteWords[] = {{"none", 1}, {"audio", 2}, {"keys", 3}, {"all", 4}};

/// The word of `value`, or nothing.
std::optional<std::string> WordOf(std::span<const ChoiceWord> words, int value);
/// The number of `word`, or nothing.
std::optional<int> ValueOf(std::span<const ChoiceWord> words, const std::string& word);
/// The words joined by `separator`: "follows|separately|at-end".
std::string JoinWords(std::span<const ChoiceWord> words, const char* separator);

/// The record of its 10 bytes (16-bit numbers, low byte first); nothing,
/// with *why, when it is of another size or a choice is out of its values.
std::optional<EdlOutputChoices> DecodeChoices(const std::vector<uint8_t>& bytes, std::string* why);
std::vector<uint8_t> EncodeChoices(const EdlOutputChoices& choices);
/// Why a record holds a choice out of its values; empty when it holds none.
std::string ChoicesProblem(const EdlOutputChoices& choices);

/// The command-line options that make each choice, in the dialog's order:
/// "--audio follows", "--level-notes none", "--no-drop-frame", "--b-roll",
/// "--b-roll-file".
struct ChoiceOptions {
  std::string audio, levelNotes, dropFrame, bRoll, bRollFile;
};
ChoiceOptions OptionsOf(const EdlOutputChoices& choices);
