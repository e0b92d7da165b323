#pragma once
// One entry of the reel table: a FILE chunk's reel name and time code.

#include <cstdint>

#include "module/host/HostTypes.h"
#include "module/model/EventList.h"

struct ReelEntry : ListNode {
  int16_t fileId;       // low 16 bits of the FILE header id
  ChunkRef file;        // the FILE chunk
  char name[16];        // NUL-terminated, at most 15 characters
  TimeRecord reelTime;  // TIMB payload; frames -1 when the file has none
};
