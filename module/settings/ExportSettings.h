#pragma once
// The run's choices and open output files, from the entry point through the
// dialog, the file selection and the conversion to the writer.

#include <cstdint>

#include "module/host/HostTypes.h"

/// A chosen output file: its NUL-terminated path (at most 259 characters).
struct OutputFileRecord {
  char path[260];
};

struct ExportSettings {
  const char* hostReference;  // the host's name for the project
  int16_t timebase;           // 1 = 30 fps, 0 = 25, 2 = 24, -1 = other
  FileRef edlFile;            // open EDL file
  char title[256];            // NUL-terminated, at most 255 characters
  TimeRecord startTime;       // record time code of timeline time 0
  int16_t levelNotes;         // 1 none, 2 audio, 3 keys, 4 audio and keys
  int16_t audioProcessing;    // 1 follows video, 2 separately, 3 at end
  OutputFileRecord edlFileRecord;
  uint8_t createBRoll;          // non-zero: build the B-reel list
  uint8_t bRollInSeparateFile;  // non-zero: in its own file
  FileRef bReelFile;            // open B-reel file (both flags set)
  OutputFileRecord bReelFileRecord;
};

/// Timebase code of a frame rate: 30 -> 1, 25 -> 0, 24 -> 2, else -1.
int16_t TimebaseOf(int16_t frameRate);
