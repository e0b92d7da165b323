#include <cassert>
#include <cstdint>

#include "module/model/AttachedBlocks.h"
#include "module/video/Keys.h"
#include "module/video/LevelCurves.h"
#include "module/video/SplitEvent.h"
#include "module/video/TimelineSearch.h"

// A main event's keyEvent is on no list: it is a key event taken off the key
// list, or a copy holding one part of it. Pieces of a key are cut with their
// curve (keyBand), pieces of a main event with its level curve (rubberBand).

namespace {

/// A superimposed event that can be written as a key: a clip with a curve.
bool IsKey(const EditEvent* event) { return event->clipRef != 0 && event->keyBand != nullptr; }

/// Keys `r` with `part`; a gap becomes black so that it is kept.
void GiveKeyPart(EditEvent* r, EditEvent* part) {
  r->keyEvent = part;
  if (r->clipRef == 0) r->clipRef = kBlackClip;
}

//   key over three:   | R1 | R2 | G |   keyed by   | K1 | K2 | K |
/// Gives each main event from `first` up to `last` the part of `key` over it,
/// cut off the key's front with its curve, and `last` what is left. False
/// without memory: `key` then holds the part not yet given.
bool HandOutKey(EditEvent* key, EditEvent* first, EditEvent* last, EventList* mainList, EdlContext* ctx) {
  for (EditEvent* r = first; r != last; r = NextEvent(mainList, r)) {
    EditEvent* part = NewEventCopy(ctx, key);
    if (part == nullptr) return false;
    if (!SplitEventBand(key, part, r->recordEnd, BandField::kKeyBand)) {
      ReleaseEvent(ctx, part);
      return false;
    }
    key->recordStart = r->recordEnd;
    part->recordEnd = r->recordEnd;
    GiveKeyPart(r, part);
  }
  GiveKeyPart(last, key);
  return true;
}

/// The next key still on `keys` (gaps are skipped, not removed), or null.
const EditEvent* NextKey(EventList* keys) {
  for (EditEvent* event = FirstEvent(keys); event != nullptr; event = NextEvent(keys, event)) {
    if (IsKey(event)) return event;
  }
  return nullptr;
}

/// Splits `r`, which just got the last part of `key`, at the key's end when
/// the next key starts within it, so that it finds an event of its own. The
/// part before keeps r's key and transition. False without memory.
bool MakeRoomForNextKey(EditEvent* r, const EditEvent* key, EventList* keys, TrackCursor* mainList,
                        EdlContext* ctx) {
  const EditEvent* next = NextKey(keys);
  if (next == nullptr || next->recordStart >= r->recordEnd) return true;
  EditEvent* front = SplitOffFront(r, key->recordEnd, ctx);
  if (front != nullptr) NoteChanged(mainList, front);
  if (front == nullptr) return false;
  r->keyEvent = nullptr;
  r->transition = nullptr;
  return true;
}

/// The main events from the first ending after the key's start to the first
/// ending at or after its end; false when the main list does not reach there.
bool FindEventsUnder(TrackCursor* cursor, const EditEvent* key, EditEvent** first, EditEvent** last) {
  EventList* mainList = cursor->list;
  EditEvent* r = FirstEndingAfter(cursor, key->recordStart);
  *first = r;
  while (r != nullptr && r->recordEnd < key->recordEnd) r = NextEvent(mainList, r);
  *last = r;
  return r != nullptr;
}

/// Takes the keys off `keys` one by one and attaches them. False without
/// memory: the key being attached goes back to the front of `keys`.
bool AttachEachKey(EventList* mainList, EventList* keys, EdlContext* ctx) {
  TrackCursor cursor = OpenTrackCursor(mainList);
  while (ListNode* node = ListPopFirst(keys)) {
    EditEvent* key = AsEvent(node);
    EditEvent* first = nullptr;
    EditEvent* last = nullptr;
    // A gap, a clip without a curve, or a key beyond the main list, which
    // tiles the whole timeline, is no key to attach.
    if (!IsKey(key) || !FindEventsUnder(&cursor, key, &first, &last)) {
      // Fitting and hiding gave every part of a superimposed clip a key curve of its own.
      FreeAttachedBlock(key->keyBand);
      key->keyBand = nullptr;
      ReleaseEvent(ctx, key);
      continue;
    }
    if (!HandOutKey(key, first, last, mainList, ctx)) {
      ListInsertAfter(key, keys);
      return false;
    }
    if (!MakeRoomForNextKey(last, key, keys, &cursor, ctx)) return false;
  }
  return true;
}

/// Keeps a transition and a key off one event: `r` is split at the key's
/// start, the part before keeps the transition. False without memory.
bool SeparateTransitionFromKey(EditEvent* r, const EditEvent* key, EdlContext* ctx) {
  EditEvent* front = SplitOffFront(r, key->recordStart, ctx);
  if (front == nullptr) return false;
  front->keyEvent = nullptr;
  r->transition = nullptr;
  return true;
}

//   fade-out longer:   | R    /'''''''''.. |   ->   | D    /''''''' | R ''.. |
/// For a key that fades in and out over unequal lengths, splits `r` and the
/// key where the fade-out begins. False without memory.
bool SplitAtFadeOut(EditEvent* r, EditEvent* key, EdlContext* ctx) {
  RubberBand* band = key->keyBand;
  int32_t n = band->count;
  int32_t fadeOut = BandPoint(band, n - 1)->time - BandPoint(band, n - 2)->time;
  if (fadeOut + BandPoint(band, 0)->time == BandPoint(band, 1)->time) return true;
  int32_t at = key->recordStart + BandPoint(band, n - 2)->time;
  EditEvent* front = SplitOffFront(r, at, ctx);
  if (front == nullptr) return false;
  EditEvent* head = NewEventCopy(ctx, key);
  if (head != nullptr && SplitBandAtIndex(band, &head->keyBand, n - 2)) {
    head->recordEnd = at;
    key->recordStart = at;
    front->keyEvent = head;
    return true;
  }
  // The key stays whole on r alone, so that no two events share one key.
  if (head != nullptr) ReleaseEvent(ctx, head);
  front->keyEvent = nullptr;
  return false;
}

/// Splits `r` so that its key's fades begin and end with events: where a key
/// fading in and out changes to its fade-out, before a key that only fades
/// out, after a key that only fades in. False without memory.
bool SplitAtFades(EditEvent* r, EditEvent* key, EdlContext* ctx) {
  RubberBand* band = key->keyBand;
  assert(band->count >= 2 && "a key curve has a first and a last point");
  bool fadesIn = BandPoint(band, 0)->level == 0;
  bool fadesOut = BandPoint(band, band->count - 1)->level == 0;
  if (fadesIn && fadesOut) return SplitAtFadeOut(r, key, ctx);
  if (fadesOut && r->recordStart != key->recordStart) {
    EditEvent* front = SplitOffFront(r, key->recordStart, ctx);
    if (front == nullptr) return false;
    front->keyEvent = nullptr;
  } else if (fadesIn && r->recordEnd != key->recordEnd) {
    if (SplitOffFront(r, key->recordEnd, ctx) == nullptr) return false;
    r->keyEvent = nullptr;
  }
  return true;
}

/// Visits every keyed main event once; events split off in front of the one
/// visited are not visited. False without memory.
bool FitEventsToKeys(EventList* mainList, EdlContext* ctx) {
  for (EditEvent* r = FirstEvent(mainList); r != nullptr; r = NextEvent(mainList, r)) {
    EditEvent* key = r->keyEvent;
    if (key == nullptr) continue;
    if (r->transition != nullptr && !SeparateTransitionFromKey(r, key, ctx)) return false;
    if (key->keyBand != nullptr && !SplitAtFades(r, key, ctx)) return false;
  }
  return true;
}

}  // namespace

void AttachKeys(EventList* mainList, EventList* keys, EdlContext* ctx) {
  if (AttachEachKey(mainList, keys, ctx)) FitEventsToKeys(mainList, ctx);
}
