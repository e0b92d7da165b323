#pragma once
// One event of the edit lists: a clip instance, a gap, or a part of either.

#include <cstdint>

#include "module/host/HostTypes.h"
#include "module/model/EventList.h"

struct TransitionInfo;
struct RubberBand;

/// clipRef of a black event: a gap that carries a transition or a key.
inline constexpr ChunkRef kBlackClip = -1;

// Channel masks: bits 0 to 3 are audio channels 1 to 4, bit 4 is video.
inline constexpr int16_t kVideoChannel = 16;
inline constexpr int16_t kAudioChannels = 15;

struct EditEvent : ListNode {
  ChunkRef clipRef;            // TREC chunk; 0 = gap; kBlackClip = black event
  ChunkRef sourceFile;         // FILE chunk of the clip, 0 if none
  int32_t recordStart;         // timeline frames, inclusive
  int32_t recordEnd;           // timeline frames, exclusive
  int32_t sourceOffset;        // record time minus source time
  int16_t channels;            // channel mask
  TransitionInfo* transition;  // dissolve or wipe this event goes to, or null
  EditEvent* keyEvent;         // key keyed over this event (a reference), or null
  RubberBand* keyBand;         // opacity curve of a superimposed clip, or null
  RubberBand* rubberBand;      // audio level curve, or null
  uint8_t effectOptions[6];    // FXOP payload; byte 1 non-zero: goes to video A
  char effectCode[4];          // FXDF payload, e.g. "DISS"
  int16_t keyType;             // OVER payload, 0 = none
  int16_t speed;               // percent; 0 = no RATE chunk
  int32_t clipIn;              // clip in point, only with a RATE chunk
  TimeRecord reelStart;        // reel time code; frames -1 when there is none
  char reelName[16];           // NUL-terminated, at most 15 characters
  int32_t trackId;             // TRAK header id
  int16_t clipId;              // clip id of the TREC
  EventList subEvents;         // owned sub-events; empty in every copy
  int16_t bReelDone;           // 1 once the B-reel pass handled the event
};

/// The event behind a list node (the node must not be a head).
inline EditEvent* AsEvent(ListNode* node) { return static_cast<EditEvent*>(node); }

/// The first event of `list`, or null when it is empty.
inline EditEvent* FirstEvent(EventList* list) { return list->next == list ? nullptr : AsEvent(list->next); }

/// The event after `event` in `list`, or null at the end.
inline EditEvent* NextEvent(EventList* list, EditEvent* event) {
  return event->next == list ? nullptr : AsEvent(event->next);
}

/// The event before `event` in `list`, or null at the start.
inline EditEvent* PrevEvent(EventList* list, EditEvent* event) {
  return event->prev == list ? nullptr : AsEvent(event->prev);
}

/// The last event of `list`, or null when it is empty.
inline EditEvent* LastEvent(EventList* list) { return list->prev == list ? nullptr : AsEvent(list->prev); }

/// Copies every field of `source` into `copy` and gives the copy its own
/// empty subEvents; the copy is on no list.
void CopyEvent(EditEvent* copy, const EditEvent* source);
