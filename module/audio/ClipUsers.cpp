#include "module/audio/ClipUsers.h"

#include "module/host/HostServices.h"
#include "module/model/RunStatus.h"
#include "module/video/TransitionInfo.h"

// One block of the events by clip id (every id's events together, in list
// order) and one of where each id's events begin: 65,536 ids and an end.

namespace {

constexpr int32_t kClipIds = 65536;

int32_t Slot(int16_t clip) { return static_cast<int32_t>(static_cast<uint16_t>(clip)); }

/// Calls `visit` with the clip id of each of `m`'s elements, in order:
/// itself, its transition's outgoing event, its key, its sub-events.
template <typename Visit>
void ForEachElementClip(EditEvent* m, Visit visit) {
  visit(m->clipId);
  if (m->transition != nullptr && m->transition->outgoing != nullptr) visit(m->transition->outgoing->clipId);
  if (m->keyEvent != nullptr) visit(m->keyEvent->clipId);
  for (ListNode* s = m->subEvents.next; s != &m->subEvents; s = s->next) visit(AsEvent(s)->clipId);
}

/// Calls `visit` once with each clip id that `m`'s elements have. An event
/// must be listed once for each of its clips, as the walk over the main list
/// meets it once: the B-reel pass measures a clip's uses event by event. An
/// event has a handful of elements, so the earlier ones are simply looked at
/// again.
template <typename Visit>
void ForEachClipId(EditEvent* m, Visit visit) {
  int32_t index = 0;
  ForEachElementClip(m, [&](int16_t clip) {
    int32_t earlier = 0;
    bool seen = false;
    ForEachElementClip(m, [&](int16_t other) {
      seen = seen || (earlier < index && Slot(other) == Slot(clip));
      ++earlier;
    });
    if (!seen) visit(Slot(clip));
    ++index;
  });
}

}  // namespace

struct ClipUsers {
  EventList* list;
  int32_t* begins;     // kClipIds + 1 places
  EditEvent** events;  // by clip id
};

ClipUsers* OpenClipUsers(EventList* mainList) {
  auto* users = static_cast<ClipUsers*>(Host().NewClearBlock(static_cast<int32_t>(sizeof(ClipUsers))));
  if (users != nullptr) {
    users->list = mainList;
    users->begins =
        static_cast<int32_t*>(Host().NewClearBlock((kClipIds + 1) * static_cast<int32_t>(sizeof(int32_t))));
  }
  if (users == nullptr || users->begins == nullptr) {
    CloseClipUsers(users);
    MarkOutOfMemory();
    return nullptr;
  }
  int32_t* begins = users->begins;
  int32_t total = 0;
  for (ListNode* m = mainList->next; m != mainList; m = m->next) {
    ForEachClipId(AsEvent(m), [&](int32_t slot) {
      ++begins[slot + 1];
      ++total;
    });
  }
  for (int32_t k = 0; k < kClipIds; ++k) begins[k + 1] += begins[k];
  // An array of event pointers, one for each use and an end marker.
  const auto kSlotBytes = static_cast<int32_t>(sizeof(EditEvent*));  // NOLINT(bugprone-sizeof-expression)
  users->events = static_cast<EditEvent**>(Host().NewBlock((total + 1) * kSlotBytes));
  if (users->events == nullptr) {
    CloseClipUsers(users);
    MarkOutOfMemory();
    return nullptr;
  }
  // Filled from each id's begin on; the begins are then back where they were.
  for (ListNode* m = mainList->next; m != mainList; m = m->next) {
    ForEachClipId(AsEvent(m), [&](int32_t slot) { users->events[begins[slot]++] = AsEvent(m); });
  }
  for (int32_t k = kClipIds; k > 0; --k) begins[k] = begins[k - 1];
  begins[0] = 0;
  return users;
}

void CloseClipUsers(ClipUsers* users) {
  if (users == nullptr) return;
  if (users->begins != nullptr) Host().FreeBlock(users->begins);
  if (users->events != nullptr) Host().FreeBlock(users->events);
  Host().FreeBlock(users);
}

ClipUserWalk WalkClipUsers(const ClipUsers* users, int16_t clip) {
  return ClipUserWalk{users, users->list, nullptr, users->begins[Slot(clip)], users->begins[Slot(clip) + 1]};
}

EditEvent* NextClipUser(ClipUserWalk* walk) {
  if (walk->next >= walk->end) return nullptr;
  walk->at = walk->users->events[walk->next++];
  return walk->at;
}
