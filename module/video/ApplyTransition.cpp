#include "module/video/ApplyTransition.h"

#include "module/model/AttachedBlocks.h"
#include "module/video/InsertEvent.h"
#include "module/video/LevelCurves.h"
#include "module/video/SplitEvent.h"
#include "module/video/TimelineSearch.h"
#include "module/video/TransitionInfo.h"

namespace {

/// True for a dissolve ("DISS") or a wipe ("WI.."); every other code is a cut.
bool IsDissolveOrWipe(const char* code) {
  bool dissolve = code[0] == 'D' && code[1] == 'I' && code[2] == 'S' && code[3] == 'S';
  return dissolve || (code[0] == 'W' && code[1] == 'I');
}

/// The event of `list` with the longest share of [start, end), the earliest
/// on a tie; null when nothing reaches the interval.
EditEvent* ChooseTarget(TrackCursor* target, int32_t start, int32_t end) {
  EventList* list = target->list;
  EditEvent* first = FirstEndingAfter(target, start);
  if (first == nullptr || first->recordEnd >= end) return first;
  EditEvent* best = first;
  int32_t bestShare = first->recordEnd - start;
  for (ListNode* node = first->next; node != list; node = node->next) {
    EditEvent* event = AsEvent(node);
    bool last = event->recordEnd >= end;
    int32_t share = last ? end - event->recordStart : event->recordEnd - event->recordStart;
    if (share > bestShare) {
      best = event;
      bestShare = share;
    }
    if (last) break;
  }
  return best;
}

//   | R ....S.... |   ->   | copy | R |
/// The TransitionInfo of `transition` with a copy of the event playing on
/// `other` at its start; null (nothing left behind) without memory.
TransitionInfo* NewTransitionInfo(EditEvent* transition, TrackCursor* other, EdlContext* ctx) {
  auto* info = static_cast<TransitionInfo*>(NewAttachedBlock(sizeof(TransitionInfo), true));
  if (info == nullptr) return nullptr;
  info->effectClip = transition->clipRef;
  info->effectFile = transition->sourceFile;
  info->start = transition->recordStart;
  info->end = transition->recordEnd;
  info->effectSourceOffset = transition->sourceOffset;
  for (int k = 0; k < 4; ++k) info->code[k] = transition->effectCode[k];
  info->outgoing = NewEvent(ctx);
  if (info->outgoing == nullptr) {
    FreeAttachedBlock(info);  // made just above; no event has it yet
    return nullptr;
  }
  // A track that does not reach the start leaves a cleared copy: from black.
  if (EditEvent* outgoing = FirstEndingAfter(other, transition->recordStart))
    CopyEvent(info->outgoing, outgoing);
  return info;
}

//   | R (gap) ...T... |   ->   | R (black) | gap |
/// Makes the gap `target` a black event ending at `end`; false (target still a
/// gap) when no event was to be had for the part behind.
bool GoToBlack(EditEvent* target, int32_t end, EdlContext* ctx) {
  if (target->recordEnd > end) {
    EditEvent* rest = NewEventCopy(ctx, target);
    if (rest == nullptr) return false;
    rest->transition = nullptr;
    rest->recordStart = end;
    ListInsertAfter(rest, target);
    target->recordEnd = end;
  }
  target->clipRef = kBlackClip;
  return true;
}

/// Attaches the dissolve or wipe to its target event on `target`; false when
/// the pool or the host ran out (lists consistent, nothing left half made).
bool AttachToTarget(EditEvent* transition, EditEvent* to, TrackCursor* other, EdlContext* ctx) {
  if (to->recordStart > transition->recordStart) transition->recordStart = to->recordStart;
  if (to->recordEnd < transition->recordEnd) transition->recordEnd = to->recordEnd;
  if (to->recordStart < transition->recordStart && SplitOffFront(to, transition->recordStart, ctx) == nullptr)
    return false;
  TransitionInfo* info = NewTransitionInfo(transition, other, ctx);
  if (info == nullptr) return false;
  to->transition = info;
  return to->clipRef != 0 || GoToBlack(to, transition->recordEnd, ctx);
}

}  // namespace

void ApplyTransition(EditEvent* transition, TrackCursor* videoA, TrackCursor* mainList, EdlContext* ctx) {
  bool toVideoA = transition->effectOptions[1] != 0;
  TrackCursor* target = toVideoA ? videoA : mainList;
  TrackCursor* other = toVideoA ? mainList : videoA;
  if (IsDissolveOrWipe(transition->effectCode)) {
    EditEvent* to = ChooseTarget(target, transition->recordStart, transition->recordEnd);
    // Nothing on the track there: a cut.
    bool attached = to == nullptr || AttachToTarget(transition, to, other, ctx);
    if (to != nullptr) NoteChanged(target, to);  // split around it
    if (!attached) {
      // The run is marked out of memory and stops; the event goes back to the pool.
      ReleaseEvent(ctx, transition);
      return;
    }
  }
  // Blank the track the transition leaves, so the target shows from its start.
  transition->clipRef = 0;
  if (InsertEventNear(transition, other, ctx) != 0) ReleaseEvent(ctx, transition);
  MergeGapsNear(other, ctx);
}
