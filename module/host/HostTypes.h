#pragma once
// Plain types that cross the line between the module and its host.

#include <cstdint>

/// Handle of one chunk of the host's project tree. 0 is none; real chunks are
/// positive, so the all-ones black marker (-1) never names a chunk.
using ChunkRef = int32_t;

/// A chunk's four-character kind, first character first in memory.
struct ChunkTag {
  char chars[4];
};

/// Builds a tag from a four-character literal: MakeTag("BLOK").
constexpr ChunkTag MakeTag(const char (&text)[5]) { return ChunkTag{{text[0], text[1], text[2], text[3]}}; }

/// A 32-bit four-character code held with its first character in the most
/// significant byte (the host's convention for type codes).
constexpr uint32_t FourCharCode(const char (&text)[5]) {
  return (static_cast<uint32_t>(static_cast<uint8_t>(text[0])) << 24) |
         (static_cast<uint32_t>(static_cast<uint8_t>(text[1])) << 16) |
         (static_cast<uint32_t>(static_cast<uint8_t>(text[2])) << 8) |
         static_cast<uint32_t>(static_cast<uint8_t>(text[3]));
}

/// 16-bit handle of an open output file; negative when a create failed.
using FileRef = int16_t;

/// 16-bit instance handle of a loaded module (its resources).
using ModuleInstance = int16_t;

/// 16-bit handle of an opened effect module file.
using ModuleFileRef = int16_t;

/// The project handle of an export request: dereferenced once (while the
/// project is locked) it yields the root chunk.
using ProjectHandle = ChunkRef*;

/// Opaque window of the host's window system.
struct HostWindow;
using WindowRef = HostWindow*;

/// A time as the host's time-code operations take and give it.
struct TimeRecord {
  int32_t frames;     // frame count
  uint8_t dropFrame;  // 1 = drop-frame time code; anything else = non-drop
  uint8_t timebase;   // the host's coding (ours: frames per second, 0 = project rate)
};

/// Size of a TimeRecord as stored in chunks and copied between records.
inline constexpr int32_t kTimeRecordBytes = 6;

/// The host's global record; the dialog takes the main window from it.
struct HostGlobals {
  WindowRef mainWindow;
};

/// Request record of ReadHostTable.
struct HostTableRequest {
  int32_t selector;  // 18300 for the wipe-code table
  void* buffer;      // receives the table
};

/// A resource handed out by GetResourceData: the address of its text.
struct ResourceData {
  char* text;
};

/// Dialog procedure as the host's RunModalDialog calls it.
using DialogProc = intptr_t (*)(WindowRef dialog, uint16_t message, uint16_t wParam, intptr_t lParam);
