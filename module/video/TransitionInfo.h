#pragma once
// A dissolve or wipe, attached to the event it goes to. A zero-filled host block.

#include <cstdint>

#include "module/host/HostTypes.h"
#include "module/model/EditEvent.h"

struct TransitionInfo {
  ChunkRef effectClip;         // the transition event's TREC
  ChunkRef effectFile;         // the transition clip's FILE chunk
  int32_t start;               // after trimming, inclusive
  int32_t end;                 // after trimming, exclusive
  int32_t effectSourceOffset;  // the transition event's sourceOffset
  char code[4];                // "DISS" or a code beginning with "WI"
  EditEvent* outgoing;         // copy of the event it comes from, on no list
};
