#pragma once
// The searches by time that the video and key phases make in a track list,
// for runs of operations that come in time order. Each answers what the walk
// it names would find (from the list's first event, or back from its last).
//
// This file's implementation keeps the place of the last search, and checks
// once, when the cursor is opened, what makes a nearby answer the walk's
// answer: that every event ends no earlier than the one before it (so the
// events ending by a time come first). Every change a phase makes to the list
// while the cursor is open goes through here or is reported with
// NoteChanged, which checks the property again where the list changed; a list
// without it is searched by the walks themselves.

#include <cstdint>

#include "module/model/EdlContext.h"

struct TrackCursor {
  EventList* list;
  EditEvent* at;          // an event of the list near the last search, or null
  bool endsInOrder;       // checked: no event ends before the one in front of it
  bool gapsMerged;        // checked: no gap directly follows a gap
  ListNode* changedFrom;  // with changedTo: the stretch the last insertion changed, or null
  ListNode* changedTo;
};

/// A cursor over `list` as it stands.
TrackCursor OpenTrackCursor(EventList* list);

/// The first event of the list (from its first) that ends after `t`, or null.
EditEvent* FirstEndingAfter(TrackCursor* cursor, int32_t t);

/// The last event of the list (walking back from its last) that ends at or
/// before `t`, or the list's head when there is none.
ListNode* LastEndingBy(TrackCursor* cursor, int32_t t);

/// Reports that the list changed around `event` (an event of the list):
/// events were linked, or times changed, at most three events away from it.
void NoteChanged(TrackCursor* cursor, EditEvent* event);

/// Reports that the list changed between `from` and `to` (events of the list
/// or its head, `from` first), neither of them removed.
void NoteChangedBetween(TrackCursor* cursor, ListNode* from, ListNode* to);

/// InsertEvent on the cursor's list.
int16_t InsertEventNear(EditEvent* event, TrackCursor* cursor, EdlContext* ctx);

/// MergeGaps on the cursor's list.
void MergeGapsNear(TrackCursor* cursor, EdlContext* ctx);

/// A search, over a list whose events keep their places and times, for the
/// first event from the list's first that starts at or after a time.
struct StartSearch {
  EventList* list;
  bool searched;    // once there is a last answer
  EditEvent* from;  // the last answer (null: none): every event before it starts before `before`
  int32_t before;
};

inline StartSearch OpenStartSearch(EventList* list) { return StartSearch{list, false, nullptr, 0}; }

/// The first event of the list that starts at or after `t`, or null.
EditEvent* FirstStartingFrom(StartSearch* search, int32_t t);
