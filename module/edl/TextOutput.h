#pragma once
// The one way text reaches an EDL file, and the heading block.

#include <cstdint>

#include "module/host/HostTypes.h"

/// Writes at most 256 bytes of `text`, upper-cased, bytes of 0x80 and above
/// as "*". Write errors are the host's to record.
void WriteText(FileRef file, int32_t count, const char* text);

/// CR LF.
void WriteLineEnd(FileRef file);

/// Empty line, title (at most `limit` bytes, "UNTITLED" when empty) and
/// `suffix`, the header literal, empty line.
void WriteHeading(FileRef file, const char* title, int32_t limit, const char* suffix);
