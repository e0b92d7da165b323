// The reference for the differential test: every event of the main list, as
// the literal walk visits them, for every clip.
#include "module/audio/ClipUsers.h"

#include "module/host/HostServices.h"
#include "module/model/RunStatus.h"

struct ClipUsers {
  EventList* list;
};

ClipUsers* OpenClipUsers(EventList* mainList) {
  auto* users = static_cast<ClipUsers*>(Host().NewBlock(static_cast<int32_t>(sizeof(ClipUsers))));
  if (users == nullptr) {
    MarkOutOfMemory();
    return nullptr;
  }
  users->list = mainList;
  return users;
}

void CloseClipUsers(ClipUsers* users) {
  if (users != nullptr) Host().FreeBlock(users);
}

ClipUserWalk WalkClipUsers(const ClipUsers* users, int16_t) {
  return ClipUserWalk{users, users->list, nullptr, 0, 0};
}

EditEvent* NextClipUser(ClipUserWalk* walk) {
  walk->at = walk->at == nullptr ? FirstEvent(walk->list) : NextEvent(walk->list, walk->at);
  return walk->at;
}
