#pragma once
// The EDL's fixed-column event lines.

#include <cstdint>

#include "module/host/HostTypes.h"
#include "module/model/EdlContext.h"

inline constexpr int32_t kEventLineBytes = 82;

/// Reel text of a node: its reelName, "AUX" when empty; at most 6 characters
/// are written. `text` gets at most 15 characters and a NUL.
void ReelText(const EditEvent* node, char* text);

/// Record time t: the start time plus t frames, as 11 characters and a NUL,
/// ";" before the frames when the record is drop-frame.
void RecordTimeText(const TimeRecord* startTime, int32_t t, char* text);

/// Source time t of `node`; `base` rebases nodes without their own reel time code.
void SourceTimeText(const EditEvent* node, const TimeRecord* startTime, int32_t t, int32_t base, char* text);

/// The event line of an event, with the effects-name note after it when the
/// event has a transition.
void WriteEventLine(EditEvent* event, int16_t number, const TimeRecord* startTime, FileRef file);

/// The zero-length cut naming the source a transition comes from.
void WriteOutgoingLine(EditEvent* event, int16_t number, const TimeRecord* startTime, FileRef file, EventList* list);

/// The line of an event's key, with the key-type note after it.
void WriteKeyLine(EditEvent* key, int16_t number, const TimeRecord* startTime, int16_t channels, FileRef file);
