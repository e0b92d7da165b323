#pragma once
// Inserting a run of events into one list by their start, each in front of
// the first event of the list that starts later than it, or at the end: after
// every event that starts at or before it, as a search from the list's first
// event finds the place. This file's implementation keeps the place of the
// last insertion, so that events that come in time order are placed in
// constant time; it answers the same on any list that changes only by these
// insertions while the cursor is used.

#include "module/model/EdlContext.h"

struct StartCursor {
  EventList* list;
  EditEvent* last;  // the event inserted last, or null
};

inline StartCursor StartCursorOn(EventList* list) { return StartCursor{list, nullptr}; }

/// Links `event` into the cursor's list in front of the first event that
/// starts later than it, or at the end.
void InsertByStart(StartCursor* cursor, EditEvent* event);
