#pragma once
// The records that follow an event's lines: one SLV line per sub-event, and
// the PEG lines of the sources that play at a speed, closed by a count line.
//
//   SLV TAPE07 00:12:00:00 0
//   PEG A  050 00:00:00  TAPE01
//   * 002 PEGS, 001 SLVS

#include "module/edl/ReelLetters.h"
#include "module/host/HostTypes.h"
#include "module/model/EdlContext.h"

/// One SLV line per sub-event of `event`, with its source time at the event's start.
void WriteSubEventLines(EditEvent* event, const TimeRecord* startTime, FileRef file);

/// PEG lines for the event's outgoing transition clip, the event and its
/// key when they have a speed, and every sub-event; then the count line
/// when anything was counted.
void WritePegRecords(EditEvent* event, FileRef file, ReelLetterList letters);
