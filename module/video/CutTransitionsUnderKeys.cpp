#include <cstdint>

#include "module/video/Keys.h"
#include "module/video/TimelineSearch.h"

namespace {

constexpr char kTake[4] = {'T', 'A', 'K', 'E'};

bool IsTake(const char* code) {
  for (int i = 0; i < 4; ++i) {
    if (code[i] != kTake[i]) return false;
  }
  return true;
}

void SetTake(char* code) {
  for (int i = 0; i < 4; ++i) code[i] = kTake[i];
}

/// The first event after `node` that starts at or after `t`, or the head.
ListNode* FirstStartingAfterNode(EventList* list, ListNode* node, int32_t t) {
  node = node->next;
  while (node != list && AsEvent(node)->recordStart < t) node = node->next;
  return node;
}

enum class Cut { kGoOn, kKeyDone, kNoMemory };

//   key inside x:   | x DISS ........ |   ->   | x DISS | d TAKE | d2 DISS |
/// Cuts the part of transition `x` (not wholly under `key`) that lies under it
/// out as a "TAKE". kGoOn when x begins before the key and ends within it,
/// so the events after it may reach under the key too.
Cut CutPartUnderKey(EditEvent* x, const EditEvent* key, EdlContext* ctx) {
  EditEvent* take = NewEventCopy(ctx, x);
  if (take == nullptr) return Cut::kNoMemory;
  SetTake(take->effectCode);
  if (x->recordStart >= key->recordStart) {  // x reaches past the key's end
    take->recordEnd = key->recordEnd;
    ListInsertAfter(take, x->prev);
    x->recordStart = key->recordEnd;
    return Cut::kKeyDone;
  }
  if (x->recordEnd > key->recordEnd) {  // the key lies inside x
    EditEvent* rest = NewEventCopy(ctx, x);
    if (rest == nullptr) {
      ReleaseEvent(ctx, take);
      return Cut::kNoMemory;
    }
    ListInsertAfter(take, x);
    ListInsertAfter(rest, take);
    take->recordStart = key->recordStart;
    take->recordEnd = key->recordEnd;
    rest->recordStart = key->recordEnd;
    x->recordEnd = key->recordStart;
    return Cut::kKeyDone;
  }
  take->recordStart = key->recordStart;  // x ends within the key
  ListInsertAfter(take, x);
  x->recordEnd = key->recordStart;
  return Cut::kGoOn;
}

/// Makes the dissolves and wipes under `key` cuts; false without memory.
bool CutUnderKey(const EditEvent* key, TrackCursor* cursor, EdlContext* ctx) {
  EventList* transitions = cursor->list;
  EditEvent* first = FirstEndingAfter(cursor, key->recordStart);
  if (first == nullptr) return true;
  ListNode* end = FirstStartingAfterNode(transitions, first, key->recordEnd);
  for (ListNode* node = first; node != end; node = node->next) {
    EditEvent* x = AsEvent(node);
    if (x->clipRef == 0 || IsTake(x->effectCode)) continue;
    if (x->recordStart >= key->recordStart && x->recordEnd <= key->recordEnd) {
      SetTake(x->effectCode);
      continue;
    }
    Cut cut = CutPartUnderKey(x, key, ctx);
    NoteChanged(cursor, x);  // a "TAKE" linked next to x, and maybe the rest of x after it
    if (cut == Cut::kNoMemory) return false;
    if (cut == Cut::kKeyDone) return true;
    node = node->next;  // past the new "TAKE" behind x
  }
  return true;
}

}  // namespace

void CutTransitionsUnderKeys(EventList* keys, EventList* transitions, EdlContext* ctx) {
  TrackCursor cursor = OpenTrackCursor(transitions);
  for (EditEvent* key = FirstEvent(keys); key != nullptr; key = NextEvent(keys, key)) {
    // A clip without a curve is never written as a key, so it cuts nothing.
    if (key->clipRef == 0 || key->keyBand == nullptr) continue;
    if (!CutUnderKey(key, &cursor, ctx)) return;
  }
}
