/*
 * Sends text to the file in upper-case, 7-bit form and builds the heading block from such writes.
 * WriteLineEnd and WriteHeading go through WriteText, so its 256-byte limit and character changes
 * apply to titles and literals alike.
 */
#include "module/edl/TextOutput.h"

#include <cassert>

#include "module/host/HostServices.h"

namespace {

// Two lines with their own line ends, written in one call.
constexpr char kHeaderLiteral[] =
    "GVG SUPER EDIT V4.x - V7.x FROM TALVO VELDRANE V4.01\r\nSMPTE FRAME CODE\r\n";
constexpr int32_t kHeaderBytes = sizeof kHeaderLiteral - 1;
static_assert(kHeaderBytes == 72, "the header literal is two lines of 72 bytes in all");

constexpr char kUntitled[] = "UNTITLED";

}  // namespace

void WriteText(FileRef file, int32_t count, const char* text) {
  assert(count >= 0 && "a text has 0 or more bytes");
  HostServices& host = Host();
  char buffer[kMaxTextWrite];
  int32_t n = count > kMaxTextWrite ? kMaxTextWrite : count;
  // Upper-casing works in place, so it needs a copy: callers also pass constant literals.
  host.CopyBytes(text, buffer, n);
  host.AnsiUpperBuff(buffer, static_cast<uint32_t>(n));
  // Edit controllers read 7-bit text only.
  for (int32_t i = 0; i < n; ++i) {
    // Without the cast, a signed char would be negative here and never reach 0x80.
    if (static_cast<uint8_t>(buffer[i]) >= 0x80) buffer[i] = '*';
  }
  host.WriteFileBytes(file, &n, buffer);
}

void WriteLineEnd(FileRef file) { WriteText(file, 2, "\r\n"); }

void WriteHeading(FileRef file, const char* title, int32_t limit, const char* suffix) {
  HostServices& host = Host();
  WriteLineEnd(file);
  int32_t length = host.lstrlen(title);
  if (length == 0) {
    WriteText(file, sizeof kUntitled - 1, kUntitled);
  } else {
    WriteText(file, length > limit ? limit : length, title);
  }
  int32_t suffixLength = host.lstrlen(suffix);
  // The limit covers the title alone: 60 title bytes and the 8-byte B-reel suffix make 68.
  if (suffixLength > 0) WriteText(file, suffixLength, suffix);
  WriteLineEnd(file);
  WriteText(file, kHeaderBytes, kHeaderLiteral);
  WriteLineEnd(file);
}
