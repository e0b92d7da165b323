#pragma once
// The one way text reaches an EDL file, and the heading block.

#include <cstdint>

#include "module/host/HostTypes.h"

/// Most bytes one WriteText call writes; the rest of a longer text is dropped.
inline constexpr int32_t kMaxTextWrite = 256;

/// Title limits of the heading: the EDL's and the B-reel section's.
inline constexpr int32_t kEdlTitleLimit = 70;
inline constexpr int32_t kBReelTitleLimit = 60;

/// Suffix of the B-reel section's title line.
inline constexpr char kBReelSuffix[] = "  B-REEL";

/// Writes the first min(count, 256) bytes of `text` (no NUL needed),
/// upper-cased, with every byte of 0x80 or above as "*". Write errors are
/// the host's to record.
void WriteText(FileRef file, int32_t count, const char* text);

/// CR LF.
void WriteLineEnd(FileRef file);

/// Empty line; the title (its first `limit` bytes, "UNTITLED" when empty)
/// directly followed by `suffix`; the header literal; empty line.
void WriteHeading(FileRef file, const char* title, int32_t limit, const char* suffix);
