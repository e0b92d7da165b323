#pragma once
// The EDL's fixed-column event lines: 80 columns and CR LF, one write each.
//
//   0002 TAPE02 V      D    030 00:20:00:00 00:20:05:00  01:00:05:00 01:00:10:00
//   number reel  channels code dur source in  source out   record in   record out

#include <cstdint>

#include "module/edl/EventLineLayout.h"
#include "module/host/HostTypes.h"
#include "module/model/EdlContext.h"

/// The event line of an event (BLK for a gap or black event), followed by
/// the effects-name note when the event has a transition.
void WriteEventLine(EditEvent* event, int16_t number, const TimeRecord* startTime, FileRef file);

/// The zero-length cut before a dissolve or wipe, naming the source it comes
/// from (BLK from black) at the transition's start; `list` holds `event`.
void WriteOutgoingLine(EditEvent* event, int16_t number, const TimeRecord* startTime, FileRef file,
                       EventList* list);

/// The line of an event's key with the carrying event's `channels`,
/// followed by the key-type note.
void WriteKeyLine(EditEvent* key, int16_t number, const TimeRecord* startTime, int16_t channels,
                  FileRef file);
