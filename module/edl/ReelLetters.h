#pragma once
// Sub-event (SLV) and PEG records, with the reel letters A to F.

#include <cstdint>

#include "module/host/HostTypes.h"
#include "module/model/EdlContext.h"

/// One reel of the letter list.
struct ReelLetterEntry : ListNode {
  char name[16];   // NUL-terminated reel text
  uint8_t letter;  // 'A' to 'F'
};

/// The letter list: a head block of two links and its entries.
using ReelLetterList = ListNode*;

/// The reels of the main list with their letters; null without memory.
ReelLetterList BuildReelLetters(EventList* list);

/// Frees every entry, then the head (nothing for null).
void FreeReelLetters(ReelLetterList letters);

void WriteSubEventLines(EditEvent* event, const TimeRecord* startTime, FileRef file);
void WritePegRecords(EditEvent* event, FileRef file, ReelLetterList letters);
