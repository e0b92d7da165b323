#pragma once
// The run's choices and open output files, from the entry point through the
// dialog, the file selection and the conversion to the writer.

#include <cstdint>

#include "module/host/HostTypes.h"
#include "module/host/Timebase.h"

// ExportSettings::audioProcessing: where the audio edits go. Stored as these
// values (the dialog's combo item, from 1).
inline constexpr int16_t kAudioFollowsVideo = 1;  // folded into the video events
inline constexpr int16_t kAudioSeparately = 2;    // events of their own, in record order
inline constexpr int16_t kAudioAtEnd = 3;         // after every video event

// ExportSettings::levelNotes: which level notes follow an event. Stored as
// these values (the dialog's combo item, from 1).
inline constexpr int16_t kLevelNotesNone = 1;
inline constexpr int16_t kLevelNotesAudio = 2;
inline constexpr int16_t kLevelNotesKeys = 3;
inline constexpr int16_t kLevelNotesAudioAndKeys = 4;

/// Whether the choice asks for the keys' level notes: the last two do.
constexpr bool WantsKeyLevelNotes(int16_t levelNotes) { return levelNotes >= kLevelNotesKeys; }

/// Whether the choice asks for the audio gain notes.
constexpr bool WantsAudioLevelNotes(int16_t levelNotes) {
  return levelNotes == kLevelNotesAudio || levelNotes == kLevelNotesAudioAndKeys;
}

/// A chosen output file: its NUL-terminated path (at most 259 characters).
struct OutputFileRecord {
  char path[260];
};

struct ExportSettings {
  const char* hostReference;  // the host's name for the project
  int16_t timebase;           // kTimebase30, kTimebase25, kTimebase24 or kTimebaseOther
  FileRef edlFile;            // open EDL file
  char title[256];            // NUL-terminated, at most 255 characters
  TimeRecord startTime;       // record time code of timeline time 0
  int16_t levelNotes;         // kLevelNotesNone to kLevelNotesAudioAndKeys
  int16_t audioProcessing;    // kAudioFollowsVideo, kAudioSeparately or kAudioAtEnd
  OutputFileRecord edlFileRecord;
  uint8_t createBRoll;          // non-zero: build the B-reel list
  uint8_t bRollInSeparateFile;  // non-zero: in its own file
  FileRef bReelFile;            // open B-reel file (both flags set)
  OutputFileRecord bReelFileRecord;
};
