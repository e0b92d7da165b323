#pragma once
// The workspace of one conversion run: every list it builds, the event pool
// and the reel table. The workspace owns the event blocks and the reel entries.

#include <cstdint>

#include "module/model/EditEvent.h"
#include "module/model/EventList.h"

inline constexpr int kMaxSuperimposeTracks = 100;
inline constexpr int kMaxAudioTracks = 102;
/// Event blocks the workspace has room for in itself; a run that needs more
/// moves the table into a host block twice as large, as often as needed.
inline constexpr int32_t kFirstEventBlocks = 10;

struct EdlContext {
  EventList videoA;       // video track A; emptied into mainList
  EventList mainList;     // video track B, then the main edit list
  EventList transitions;  // transition-track events
  EventList bReel;        // B-reel events
  EventList reels;        // the reel table (ReelEntry elements)
  EventList superimpose[kMaxSuperimposeTracks];
  EventList audio[kMaxAudioTracks];
  EventList pendingEvents;  // hidden superimpose parts, merged after audio
  EventList freeEvents;     // released events, handed out again first
  int32_t blockCount;       // event blocks obtained, 0 to blockCapacity
  int32_t eventsPerBlock;   // size of the next block, halved after a failure
  EditEvent** blocks;       // the event blocks in the order obtained: firstBlocks, or a host block
  int32_t blockCapacity;    // room in blocks
  int32_t untouchedEvents;  // events of the newest block never handed out: its first ones
  EditEvent* firstBlocks[kFirstEventBlocks];
};

/// A zero-filled workspace with empty pendingEvents and freeEvents, or null
/// when the host has no memory (nothing is shown then).
EdlContext* NewWorkspace();

/// Frees the event blocks and their table, then every reel entry, then the
/// workspace.
void FreeWorkspace(EdlContext* ctx);

/// A cleared event with empty subEvents, from the free list, else the newest
/// block's events never handed out (from its last), else a new block;
/// null when the host has no memory for a block even at half size, or for
/// a larger block table ("Out of Memory" is shown), and, silently, once
/// eventsPerBlock has come down to 0. The pool has no limit of its own.
EditEvent* NewEvent(EdlContext* ctx);

/// A new event holding a full copy of `source` with its own empty subEvents,
/// on no list; null when the pool has none.
EditEvent* NewEventCopy(EdlContext* ctx, const EditEvent* source);

/// Puts `event`, which must be on no list, at the front of freeEvents; its
/// attached blocks are untouched. Debug and sanitizer builds poison its fields.
void ReleaseEvent(EdlContext* ctx, EditEvent* event);
