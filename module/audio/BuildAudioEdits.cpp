#include <cstdint>

#include "module/audio/AudioEdits.h"
#include "module/audio/AudioLevelCurves.h"
#include "module/audio/InsertByStart.h"
#include "module/audio/MergeEvent.h"
#include "module/audio/SameChannelTracks.h"
#include "module/model/AttachedBlocks.h"
#include "module/model/RunStatus.h"
#include "module/settings/ExportSettings.h"
#include "module/video/RubberBand.h"
#include "module/video/TransitionInfo.h"

namespace {

/// Drops the gaps and the end marker, reads every clip's curve and cuts the
/// clip at its silences; false without memory.
bool PrepareList(EventList* list, EdlContext* ctx) {
  EditEvent* next = nullptr;
  for (EditEvent* event = FirstEvent(list); event != nullptr; event = next) {
    next = NextEvent(list, event);
    if (event->clipRef <= 0) {
      ListUnlink(list, event);
      ReleaseEvent(ctx, event);
      continue;
    }
    ReadLevelCurve(event);
    if (RunOutOfMemory()) return false;
    CutAtSilence(event, list, ctx);
    if (RunOutOfMemory()) return false;
  }
  return true;
}

void ExchangeContents(EventList* a, EventList* b) {
  EventList held;
  ListInit(&held);
  ListMoveContents(&held, a);
  ListMoveContents(a, b);
  ListMoveContents(b, &held);
}

/// True when list `later`'s events belong before list `earlier`'s: a lower
/// channel mask, or the same mask and a lower track id (unsigned).
bool GoesBefore(const EditEvent* later, const EditEvent* earlier) {
  if (later->channels != earlier->channels) return later->channels < earlier->channels;
  return static_cast<uint32_t>(earlier->trackId) > static_cast<uint32_t>(later->trackId);
}

/// Non-empty lists first, in ascending channel mask, then ascending track id.
void SortLists(EventList* audio, int16_t count) {
  for (int32_t i = 0; i + 1 < count; ++i) {
    for (int32_t j = i + 1; j < count; ++j) {
      EditEvent* fi = FirstEvent(&audio[i]);
      EditEvent* fj = FirstEvent(&audio[j]);
      if (fj == nullptr) continue;
      if (fi == nullptr) {
        ListMoveContents(&audio[i], &audio[j]);
      } else if (GoesBefore(fj, fi)) {
        ExchangeContents(&audio[i], &audio[j]);
      }
    }
  }
}

/// Number of non-empty lists before the first empty one.
int32_t CountFilled(EventList* audio, int16_t count) {
  int32_t k = 0;
  while (k < count && !ListIsEmpty(&audio[k])) ++k;
  return k;
}

/// Hands every event of `from`, first to last, to MergeEvent into `target`;
/// false without memory.
bool MergeAllInto(EventList* from, MergeTarget* target, EdlContext* ctx) {
  while (ListNode* node = ListPopFirst(from)) {
    MergeEvent(AsEvent(node), target, ctx);
    if (RunOutOfMemory()) return false;
  }
  return true;
}

/// Hands every event of lists `first` up to `end` (excluded), list by list,
/// to MergeEvent into `target`; false without memory.
bool MergeListsInto(EventList* audio, int32_t first, int32_t end, EventList* target, EdlContext* ctx) {
  if (first >= end) return true;
  MergeTarget* merged = OpenMergeTarget(target);
  bool done = merged != nullptr;
  for (int32_t j = first; j < end && done; ++j) done = MergeAllInto(&audio[j], merged, ctx);
  CloseMergeTarget(merged);
  return done;
}

/// Number of lists from `i` on (below `k`) whose first events have list i's mask.
int32_t GroupSize(EventList* audio, int32_t i, int32_t k) {
  int16_t mask = FirstEvent(&audio[i])->channels;
  int32_t r = 1;
  while (i + r < k && FirstEvent(&audio[i + r])->channels == mask) ++r;
  return r;
}

/// Resolves each group of lists with one channel mask into its first list and
/// gathers everything on list 0 by start; false without memory.
bool MergeGroups(EventList* audio, int32_t k, EdlContext* ctx) {
  for (int32_t i = 0; i < k;) {
    int32_t r = GroupSize(audio, i, k);
    if (r >= 2) {
      MergeSameChannelTracks(&audio[i], &audio[i + 1], ctx);
      if (RunOutOfMemory()) return false;
      if (!MergeListsInto(audio, i + 2, i + r, &audio[i], ctx)) return false;
    }
    if (i > 0) {
      StartCursor cursor = StartCursorOn(&audio[0]);
      while (ListNode* node = ListPopFirst(&audio[i])) InsertByStart(&cursor, AsEvent(node));
    }
    i += r;
  }
  return true;
}

//   fade-in:   black ~~ E [ 0 /‾‾‾ ...      ~~ = DISS over E's start up to its second point
/// A dissolve from black into `event` up to its curve's second point; false
/// without memory (nothing changed).
bool AddFadeIn(EditEvent* event, EdlContext* ctx) {
  RubberBand* band = event->rubberBand;
  EditEvent* black = NewEvent(ctx);
  if (black == nullptr) return false;
  TransitionInfo* dissolve =
      NewDissolve(event->recordStart, event->recordStart + BandPoint(band, 1)->time, black);
  if (dissolve == nullptr) {
    ReleaseEvent(ctx, black);
    return false;
  }
  black->channels = event->channels;
  event->transition = dissolve;
  return true;
}

/// Gives the gap after a faded-out event copies of the event's sub-events;
/// false without memory.
bool CopySubEvents(EditEvent* event, EditEvent* gap, EdlContext* ctx) {
  for (ListNode* node = event->subEvents.next; node != &event->subEvents; node = node->next) {
    EditEvent* copy = NewEventCopy(ctx, AsEvent(node));
    if (copy == nullptr) return false;
    ListInsertAfter(copy, gap->subEvents.prev);
  }
  return true;
}

/// The faded-out event itself, with no length left, becomes the dissolve's
/// outgoing event; its sub-events go to the gap.
void HandOverEmptied(EditEvent* event, EditEvent* gap, EventList* list) {
  ListAppendAll(&gap->subEvents, &event->subEvents);
  // Audio sub-events carry no curve, and a copy sharing it is an outgoing event, whose curve nothing reads.
  FreeAttachedBlock(event->rubberBand);
  event->rubberBand = nullptr;
  ListUnlink(list, event);
  gap->transition->outgoing = event;
}

//   fade-out:   E [ ...‾‾‾\ 0 )   ->   E [ ...‾‾‾ )  N [ ~~ )   ~~ = DISS from E's clip to black
/// Ends `event` where its last fall to silence begins and links after it a gap
/// that carries a dissolve to black over the rest; the gap, or null without memory.
EditEvent* AddFadeOut(EditEvent* event, EventList* list, EdlContext* ctx) {
  RubberBand* band = event->rubberBand;
  int32_t fadeStart = event->recordStart + BandPoint(band, band->count - 2)->time;
  bool keepsLength = event->recordStart < fadeStart;
  EditEvent* gap = NewEvent(ctx);
  if (gap == nullptr) return nullptr;
  EditEvent* from = keepsLength ? NewEvent(ctx) : nullptr;
  if (keepsLength && from == nullptr) {
    ReleaseEvent(ctx, gap);
    return nullptr;
  }
  TransitionInfo* dissolve = NewDissolve(fadeStart, event->recordEnd, from);
  if (dissolve == nullptr) {
    if (from != nullptr) ReleaseEvent(ctx, from);
    ReleaseEvent(ctx, gap);
    return nullptr;
  }
  gap->recordEnd = event->recordEnd;
  event->recordEnd = fadeStart;
  gap->recordStart = fadeStart;
  gap->channels = event->channels;
  band->count -= 1;
  ListInsertAfter(gap, event);
  gap->transition = dissolve;
  if (!keepsLength) {
    HandOverEmptied(event, gap, list);
    return gap;
  }
  // The copy shares the event's curve, which stays the event's.
  CopyEvent(from, event);
  return CopySubEvents(event, gap, ctx) ? gap : nullptr;
}

/// Fade-ins and fade-outs of every event with a curve on `list`; false
/// without memory.
bool MakeFades(EventList* list, EdlContext* ctx) {
  for (EditEvent* event = FirstEvent(list); event != nullptr; event = NextEvent(list, event)) {
    RubberBand* band = event->rubberBand;
    if (band == nullptr || band->count < 2) continue;
    bool fadesIn = event->transition == nullptr && BandPoint(band, 0)->level == 0;
    if (fadesIn && !AddFadeIn(event, ctx)) return false;
    if (BandPoint(band, band->count - 1)->level != 0) continue;
    event = AddFadeOut(event, list, ctx);  // the walk goes on after the gap
    if (event == nullptr) return false;
  }
  return true;
}

/// Each audio event in front of the first main event that does not start
/// before it; the cursor never moves back.
void PlaceSeparately(EventList* audio, EventList* mainList) {
  EditEvent* cursor = FirstEvent(mainList);
  while (ListNode* node = ListPopFirst(audio)) {
    EditEvent* event = AsEvent(node);
    while (cursor != nullptr && event->recordStart > cursor->recordStart) {
      cursor = NextEvent(mainList, cursor);
    }
    ListInsertAfter(event, cursor != nullptr ? cursor->prev : mainList->prev);
  }
}

}  // namespace

void BuildAudioEdits(EventList* audio, EventList* mainList, EdlContext* ctx, int16_t mode, int16_t count) {
  for (int32_t i = 0; i < count; ++i) {
    if (!PrepareList(&audio[i], ctx)) return;
  }
  SortLists(audio, count);
  int32_t k = CountFilled(audio, count);
  if (k == 0) return;  // no clip left: the main list stays as it was
  if (mode == kAudioFollowsVideo) {
    MergeListsInto(audio, 0, k, mainList, ctx);
    return;
  }
  if (!MergeGroups(audio, k, ctx)) return;
  if (!MakeFades(&audio[0], ctx)) return;
  if (mode == kAudioAtEnd) ListAppendAll(mainList, &audio[0]);
  if (mode == kAudioSeparately) PlaceSeparately(&audio[0], mainList);
}
