#pragma once
// The checks of a project's values that do not depend on how the document
// is read: each gives the value, or the words of its refusal (without the
// place, which the reader knows), so that every reader refuses alike.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/text/Result.h"

/// The name of a project without one: its file's name without folder and extension.
std::string DefaultProjectName(const std::string& fileName);

enum class TrackType { kVideo, kTransition, kSuperimpose, kAudio };

/// A text without control characters: every text of a project may reach
/// an EDL, where a line end would forge a line and a NUL would cut it short.
Result<std::string> EdlTextOf(std::string_view text);

/// A text whose every character the module's 8-bit set holds; its UTF-8.
Result<std::string> Text1252Of(std::string_view text);

/// A text in the module's 8-bit character set, at most `limit` bytes long.
Result<std::string> Text8Of(std::string_view text, size_t limit);

/// An effect code: exactly four bytes in the 8-bit set.
Result<std::string> EffectCodeOf(std::string_view text);

/// Frames and drop-frame flag of "HH:MM:SS:FF" (";" before the frames: drop-frame).
Result<std::pair<int64_t, bool>> TimecodeOf(std::string_view text, int rate);

/// A track's "type".
Result<TrackType> TrackTypeOf(std::string_view text);

/// An item's interval on the timeline.
struct ItemSpan {
  int64_t start, end;
  size_t index;
};

/// Two items of one track that share a frame: the later in the track's
/// order first; nothing when none do.
struct ItemOverlap {
  ItemSpan later, earlier;
};
std::optional<ItemOverlap> FirstOverlap(std::vector<ItemSpan> spans);
