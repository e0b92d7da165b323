#include "module/audio/BReel.h"
#include "module/audio/ClipUsers.h"
#include "module/host/HostServices.h"
#include "module/video/TransitionInfo.h"

namespace {

/// Frames of source dubbed before and after the used range.
constexpr int32_t kHandleFrames = 10;

/// True when both reel names are set and equal, case ignored: a clip without
/// a reel never conflicts.
bool SameReel(const char* a, const char* b) {
  return a[0] != '\0' && b[0] != '\0' && Host().lstrcmpi(a, b) == 0;
}

/// The outgoing event of `event`'s transition, or null.
EditEvent* OutgoingOf(const EditEvent* event) {
  return event->transition == nullptr ? nullptr : event->transition->outgoing;
}

/// True when `event` is present and on the reel `name`.
bool OnReel(const EditEvent* event, const char* name) {
  return event != nullptr && SameReel(event->reelName, name);
}

/// The first sub-event of `e` on the reel of e, of its outgoing event or of
/// its key; null if none.
EditEvent* SubEventOnEventsReel(EditEvent* e) {
  EditEvent* outgoing = OutgoingOf(e);
  for (EditEvent* s = FirstEvent(&e->subEvents); s != nullptr; s = NextEvent(&e->subEvents, s)) {
    if (OnReel(e, s->reelName) || OnReel(outgoing, s->reelName) || OnReel(e->keyEvent, s->reelName)) return s;
  }
  return nullptr;
}

/// The later sub-event of the first pair of `e`'s sub-events on one reel
/// (earlier one in list order, then every later one); null if none.
EditEvent* SubEventSharingReel(EditEvent* e) {
  EventList* subs = &e->subEvents;
  for (EditEvent* s1 = FirstEvent(subs); s1 != nullptr; s1 = NextEvent(subs, s1)) {
    for (EditEvent* s2 = NextEvent(subs, s1); s2 != nullptr; s2 = NextEvent(subs, s2)) {
      if (SameReel(s1->reelName, s2->reelName)) return s2;
    }
  }
  return nullptr;
}

/// The clip that `e`'s reel conflict needs dubbed, in *clip; false when `e`
/// needs no two sources from one reel. An event of track 1 (or 5, against
/// its outgoing event) dubs its own clip; any other dubs the other side's.
bool FindClipToDub(EditEvent* e, int16_t* clip) {
  EditEvent* outgoing = OutgoingOf(e);
  if (OnReel(outgoing, e->reelName)) {
    *clip = (e->trackId == 1 || e->trackId == 5) ? e->clipId : outgoing->clipId;
    return true;
  }
  if (OnReel(e->keyEvent, e->reelName)) {
    *clip = e->trackId == 1 ? e->clipId : e->keyEvent->clipId;
    return true;
  }
  EditEvent* sub = SubEventOnEventsReel(e);
  if (sub == nullptr) sub = SubEventSharingReel(e);
  if (sub == nullptr) return false;
  *clip = sub->clipId;
  return true;
}

/// One element of a main-list event playing a clip, and the source it plays.
struct ClipUse {
  EditEvent* element;   // null when the event does not use the clip
  int32_t sourceStart;  // on the clip's own reel
  int32_t duration;     // record frames
};

/// The first element of `m` that uses `clip`: m itself (a real clip), the
/// outgoing event of its transition, its key, then its first such sub-event.
ClipUse FindClipUse(EditEvent* m, int16_t clip) {
  if (m->clipRef > 0 && m->clipId == clip) {
    return {m, m->recordStart - m->sourceOffset, m->recordEnd - m->recordStart};
  }
  EditEvent* outgoing = OutgoingOf(m);
  if (outgoing != nullptr && outgoing->clipId == clip) {
    const TransitionInfo* t = m->transition;
    return {outgoing, t->start - outgoing->sourceOffset, t->end - t->start};
  }
  EditEvent* key = m->keyEvent;
  if (key != nullptr && key->clipId == clip) {
    return {key, key->recordStart - key->sourceOffset, key->recordEnd - key->recordStart};
  }
  for (EditEvent* s = FirstEvent(&m->subEvents); s != nullptr; s = NextEvent(&m->subEvents, s)) {
    if (s->clipId == clip) return {s, m->recordStart - s->sourceOffset, m->recordEnd - m->recordStart};
  }
  return {nullptr, 0, 0};
}

/// Source frames a use plays: its duration scaled by its speed, if it has one.
int32_t SourceFrames(const ClipUse& use) {
  int16_t speed = use.element->speed;
  if (speed == 0) return use.duration;
  // Taken in 64 bits and cut to 32, so an overflow wraps as 32-bit arithmetic does.
  auto product = static_cast<int32_t>(static_cast<int64_t>(use.duration) * speed);
  return product / 100;
}

/// The source range of one dubbed clip over the main list, handles included.
struct SourceRange {
  int32_t lo = -1;             // first source frame; negative while unset
  int32_t hi = -1;             // after the last source frame
  EditEvent* first = nullptr;  // the first use, even one of no frames
};

/// Measures every use of `clip` in the events not yet moved to the B-reel.
SourceRange MeasureSource(const ClipUsers* users, int16_t clip) {
  SourceRange range;
  ClipUserWalk walk = WalkClipUsers(users, clip);
  while (EditEvent* m = NextClipUser(&walk)) {
    if (m->bReelDone != 0) continue;
    ClipUse use = FindClipUse(m, clip);
    if (use.element == nullptr) continue;
    int32_t frames = SourceFrames(use);
    if (range.first == nullptr) range.first = use.element;
    if (frames == 0) continue;
    int32_t start = use.sourceStart;
    int32_t end = start + frames;
    if (range.lo < 0) {
      range.lo = start;
      range.hi = end;
    } else {
      if (start < range.lo) range.lo = start;
      if (end > range.hi) range.hi = end;
    }
  }
  range.lo -= kHandleFrames;
  range.hi += kHandleFrames;
  return range;
}

/// Appends to the B-reel, end to end after its last event, a copy of the
/// range's first use recording source lo to hi, with nothing attached; null
/// when the pool has no event.
EditEvent* AppendBReelEvent(EdlContext* ctx, const SourceRange& range) {
  EditEvent* b = NewEventCopy(ctx, range.first);
  if (b == nullptr) return nullptr;
  b->transition = nullptr;
  b->keyEvent = nullptr;
  b->speed = 0;
  b->keyBand = nullptr;
  b->rubberBand = nullptr;
  EditEvent* last = LastEvent(&ctx->bReel);
  int32_t t0 = last == nullptr ? 0 : last->recordEnd;
  b->recordStart = t0;
  b->recordEnd = t0 + range.hi - range.lo;
  b->sourceOffset = t0 - range.lo;
  ListInsertAfter(b, ctx->bReel.prev);
  return b;
}

/// Moves the first use of `clip` in every event not yet moved into `b`, and
/// marks those events.
void MoveUses(const ClipUsers* users, int16_t clip, EditEvent* b, int32_t lo, const TimeRecord* startTime) {
  ClipUserWalk walk = WalkClipUsers(users, clip);
  while (EditEvent* m = NextClipUser(&walk)) {
    if (m->bReelDone != 0) continue;
    ClipUse use = FindClipUse(m, clip);
    if (use.element == nullptr) continue;
    MoveToBReel(b, lo, use.element, startTime);
    m->bReelDone = 1;
  }
}

}  // namespace

void BuildBReel(EdlContext* ctx, const TimeRecord* startTime) {
  // The pass changes no event's place, elements or clip ids: only reels,
  // source offsets and marks.
  ClipUsers* users = nullptr;
  for (EditEvent* e = FirstEvent(&ctx->mainList); e != nullptr; e = NextEvent(&ctx->mainList, e)) {
    int16_t clip = 0;
    if (e->bReelDone != 0 || !FindClipToDub(e, &clip)) continue;
    if (users == nullptr && (users = OpenClipUsers(&ctx->mainList)) == nullptr) return;
    SourceRange range = MeasureSource(users, clip);
    if (range.first == nullptr) continue;
    EditEvent* b = AppendBReelEvent(ctx, range);
    if (b == nullptr) break;  // the pool has marked the run out of memory
    MoveUses(users, clip, b, range.lo, startTime);
  }
  CloseClipUsers(users);
}
