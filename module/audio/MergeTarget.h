#pragma once
// The list that MergeEvent lays events over, with the searches it makes in
// it: the first event that absorbs a part of the event, and the place of an
// event by its start. Both answer what a walk from the list's first event
// would find, on any list; this file's implementation answers in
// logarithmic time, for a target that changes only by MergeEvent's own
// insertions while it is open.

#include <cstdint>

#include "module/model/EdlContext.h"

struct MergeTarget;

/// True when `target` overlaps `event` (touching ends do not count) and
/// carries every channel of it.
inline bool Absorbs(const EditEvent* target, const EditEvent* event) {
  return target->recordStart < event->recordEnd && target->recordEnd > event->recordStart &&
         (target->channels & event->channels) == event->channels;
}

/// The searches over `list` as it stands; null, and the run marked out of
/// memory, when there is no memory for them.
MergeTarget* OpenMergeTarget(EventList* list);

/// Frees what OpenMergeTarget made (nothing for null); the list stays.
void CloseMergeTarget(MergeTarget* target);

/// An event of the target and its position in the list, from 0.
struct TargetEvent {
  EditEvent* event;  // null when there is none
  int32_t position;
};

/// The first event at or after `position` that absorbs `event`.
TargetEvent FirstAbsorbing(MergeTarget* target, int32_t position, const EditEvent* event);

/// Number of events on the target list.
int32_t TargetCount(const MergeTarget* target);

/// Links `event` in front of the first event of the list that starts later
/// than it, or at the end. False (the event linked, the run marked out of
/// memory) when the searches could not keep up.
bool InsertIntoTarget(MergeTarget* target, EditEvent* event);
