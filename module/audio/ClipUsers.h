#pragma once
// The main-list events that may use a clip, for the B-reel pass: each event
// any of whose elements (itself, its transition's outgoing event, its key,
// its sub-events) has the clip's id, in list order. A walk over them finds
// every use that a walk over the whole main list finds; this file's
// implementation lists them by clip id once, when the pass begins, for a
// main list whose events, elements and clip ids stay as they are.

#include <cstdint>

#include "module/model/EdlContext.h"

struct ClipUsers;

/// The lists of `mainList`; null, and the run marked out of memory, without
/// memory for them.
ClipUsers* OpenClipUsers(EventList* mainList);

/// Frees what OpenClipUsers made (nothing for null).
void CloseClipUsers(ClipUsers* users);

/// A walk over the events that may use one clip.
struct ClipUserWalk {
  const ClipUsers* users;
  EventList* list;
  EditEvent* at;  // the last event given, or null before the first
  int32_t next;   // the place of the next one in the lists
  int32_t end;
};

ClipUserWalk WalkClipUsers(const ClipUsers* users, int16_t clip);

/// The next event that may use the walk's clip, in list order, or null.
EditEvent* NextClipUser(ClipUserWalk* walk);
