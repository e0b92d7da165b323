#pragma once
// The time texts of the EDL: 11 characters HH:MM:SS:FF and a NUL, with ";"
// before the frames in records whose time is drop-frame.

#include <cstdint>

#include "module/host/HostTypes.h"
#include "module/model/EditEvent.h"

/// Bytes of a time text buffer.
inline constexpr int32_t kTimeTextBytes = 12;

/// The time as the host formats it, with ";" as the 9th character when its
/// dropFrame byte is 1.
void TimeText(const TimeRecord* time, char* text);

/// Record time t: the start time plus t frames.
void RecordTimeText(const TimeRecord* startTime, int32_t t, char* text);

/// Source time t of `node`: from its reel's own time code when it has one;
/// otherwise from 00:00:00:00 at `base`, with the start time's drop frame.
void SourceTimeText(const EditEvent* node, const TimeRecord* startTime, int32_t t, int32_t base, char* text);

/// Time of sub-event `sub` at `eventStart`: from its reel's own time code, or
/// else the bare source frame count, never drop-frame and never rebased.
void SubEventTimeText(const EditEvent* sub, int32_t eventStart, const TimeRecord* startTime, char* text);

/// The start time plus t frames as the host formats it: the form of notes,
/// which never take ";".
void NoteTimeText(const TimeRecord* startTime, int32_t t, char* text);
