#include "module/edl/ReelLetters.h"

#include "module/edl/NodeTexts.h"
#include "module/edl/ReelLetterSearch.h"
#include "module/host/HostServices.h"
#include "module/model/RunStatus.h"

namespace {

constexpr int32_t kLetterCount = 6;  // A to F

/// The letter of the entry at `position` (from 0) in the list: A to F, then A again.
uint8_t LetterAt(int32_t position) { return static_cast<uint8_t>('A' + position % kLetterCount); }

/// A new entry for `name` at the end of the list with the next letter in
/// turn, so that no letter given out ever changes; null (the run marked out
/// of memory) when there is no memory for it.
ReelLetterEntry* AppendEntry(ReelLetterList letters, const char* name) {
  auto* entry = static_cast<ReelLetterEntry*>(Host().NewClearBlock(sizeof(ReelLetterEntry)));
  if (entry == nullptr) {
    MarkOutOfMemory();
    return nullptr;
  }
  Host().lstrcpy(entry->name, name);
  entry->letter = LetterAt(ReelEntryCount(letters));
  AppendReelEntry(letters, entry, name);
  return entry;
}

/// Adds `node`'s reel unless it is there; false when no entry could be had.
bool AddReel(ReelLetterList letters, const EditEvent* node) {
  char name[kReelTextBytes];
  ReelText(node, name);
  return FindReelEntry(letters, name) != nullptr || AppendEntry(letters, name) != nullptr;
}

/// Adds the reels of one main-list event; false when building must stop.
bool AddReelsOf(ReelLetterList letters, EditEvent* event) {
  if (event->clipRef != 0 && !AddReel(letters, event)) return false;
  const EditEvent* key = event->keyEvent;
  if (key != nullptr && key->sourceFile != 0 && !AddReel(letters, key)) return false;
  for (ListNode* node = event->subEvents.next; node != &event->subEvents; node = node->next) {
    const EditEvent* sub = AsEvent(node);
    if (sub->sourceFile != 0 && !AddReel(letters, sub)) return false;
  }
  return true;
}

}  // namespace

ReelLetterList BuildReelLetters(EventList* list) {
  ReelLetterList letters = NewReelLetterHead();
  if (letters == nullptr) {
    MarkOutOfMemory();
    return nullptr;
  }
  for (EditEvent* event = FirstEvent(list); event != nullptr; event = NextEvent(list, event)) {
    if (!AddReelsOf(letters, event)) break;
  }
  return letters;
}

char ReelLetterOf(ReelLetterList letters, const EditEvent* node) {
  if (letters == nullptr) return ' ';
  char name[kReelTextBytes];
  ReelText(node, name);
  ReelLetterEntry* entry = FindReelEntry(letters, name);
  if (entry == nullptr) entry = AppendEntry(letters, name);
  return entry == nullptr ? ' ' : static_cast<char>(entry->letter);
}

void FreeReelLetters(ReelLetterList letters) {
  if (letters == nullptr) return;
  while (ListNode* node = ListPopFirst(letters)) Host().FreeBlock(node);
  FreeReelLetterHead(letters);
}
