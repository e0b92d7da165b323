#pragma once
// The notes of a GVG list that say what its columns cannot, read back:
//   * KEY TYPE IS BLACK ALPHA MATTE
//   * KEY LEVEL IS  40% AT 01:00:13:00     (a key's opacity, 0% to 100% in tens)
//   * AUDIO GAIN IS -1.9 DB AT 01:00:02:10 (an audio event's gain, -INF to +6.0 DB)
// A level note's time is a time code with ":" before the frames, whatever
// the list's frame-count mode, and counted in that mode.

#include <cstdint>
#include <optional>
#include <string>

/// The key type a "KEY TYPE IS ..." note names, 0 ("NONE") to 14; none for
/// another note or a name the list does not know.
std::optional<int> KeyTypeOfNote(const std::string& text);

/// A point of a level curve as a note gives it.
struct LevelNote {
  bool key = false;  // a key's opacity (level 0 to 10); else audio gain (0 to 20, 10 is 0 dB)
  int level = 0;
  int64_t frame = 0;  // record time, frames at the list's rate
};

/// The point a "KEY LEVEL IS ..." or "AUDIO GAIN IS ..." note (`text`, after
/// the "* ") gives, its time read at `rate` in the list's frame-count mode
/// `dropFrame`; none for another note or one whose level or time cannot be read.
std::optional<LevelNote> LevelOfNote(const std::string& text, int rate, bool dropFrame);

/// True for a key type, key level or audio gain note that cannot be read.
bool UnreadableNote(const std::string& text);

/// True for a key type, key level or audio gain note, readable or not.
bool IsLevelOrKeyNote(const std::string& text);
