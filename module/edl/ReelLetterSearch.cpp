#include "module/edl/ReelLetterSearch.h"

#include "module/edl/NodeTexts.h"
#include "module/host/HostServices.h"

namespace {

// Up to this many entries a walk is quick: texts are kept from then on.
constexpr int32_t kWalkedEntries = 8;

/// A text looked up before, and the entry the walk found for it.
struct KnownText {
  char text[kReelTextBytes];
  ReelLetterEntry* entry;  // null: a free slot
};

/// The head: the list's two links first, so that the list is the head's address.
struct LetterHead {
  ListNode links;
  int32_t count;
  KnownText* known;  // open addressing, a power of two of slots, or null
  int32_t capacity;
  int32_t used;
};

LetterHead* HeadOf(ReelLetterList letters) { return reinterpret_cast<LetterHead*>(letters); }

ReelLetterEntry* AsEntry(ListNode* node) { return static_cast<ReelLetterEntry*>(node); }

uint32_t HashOf(const char* text) {
  uint32_t hash = 2166136261u;
  for (int32_t k = 0; k < kReelTextBytes && text[k] != '\0'; ++k) {
    hash = (hash ^ static_cast<uint8_t>(text[k])) * 16777619u;
  }
  return hash;
}

bool SameText(const char* a, const char* b) {
  for (int32_t k = 0; k < kReelTextBytes; ++k) {
    if (a[k] != b[k]) return false;
    if (a[k] == '\0') return true;
  }
  return true;
}

/// The slot of `text`, or the free slot where it belongs.
KnownText* SlotOf(LetterHead* head, const char* text) {
  auto mask = static_cast<uint32_t>(head->capacity - 1);
  for (uint32_t i = HashOf(text) & mask;; i = (i + 1) & mask) {
    KnownText* slot = &head->known[i];
    if (slot->entry == nullptr || SameText(slot->text, text)) return slot;
  }
}

/// Room for one more text at half load. Without memory the texts are just not
/// kept: every search then walks, with the same answers.
bool Reserve(LetterHead* head) {
  if (2 * (head->used + 1) <= head->capacity) return true;
  int32_t capacity = head->capacity == 0 ? 64 : 2 * head->capacity;
  auto* known =
      static_cast<KnownText*>(Host().NewClearBlock(capacity * static_cast<int32_t>(sizeof(KnownText))));
  if (known == nullptr) return false;
  KnownText* old = head->known;
  int32_t oldCapacity = head->capacity;
  head->known = known;
  head->capacity = capacity;
  for (int32_t i = 0; i < oldCapacity; ++i) {
    if (old[i].entry != nullptr) *SlotOf(head, old[i].text) = old[i];
  }
  if (old != nullptr) Host().FreeBlock(old);
  return true;
}

void Remember(LetterHead* head, const char* text, ReelLetterEntry* entry) {
  if (head->capacity == 0 && head->count < kWalkedEntries) return;
  if (!Reserve(head)) return;
  KnownText* slot = SlotOf(head, text);
  if (slot->entry != nullptr) return;
  Host().lstrcpy(slot->text, text);
  slot->entry = entry;
  ++head->used;
}

}  // namespace

ReelLetterList NewReelLetterHead() {
  auto* head = static_cast<LetterHead*>(Host().NewClearBlock(static_cast<int32_t>(sizeof(LetterHead))));
  if (head == nullptr) return nullptr;
  ListInit(&head->links);
  return &head->links;
}

void FreeReelLetterHead(ReelLetterList letters) {
  LetterHead* head = HeadOf(letters);
  if (head->known != nullptr) Host().FreeBlock(head->known);
  Host().FreeBlock(head);
}

ReelLetterEntry* FindReelEntry(ReelLetterList letters, const char* name) {
  LetterHead* head = HeadOf(letters);
  if (head->capacity != 0) {
    KnownText* slot = SlotOf(head, name);
    if (slot->entry != nullptr) return slot->entry;
  }
  for (ListNode* node = letters->next; node != letters; node = node->next) {
    if (Host().lstrcmpi(AsEntry(node)->name, name) == 0) {
      Remember(head, name, AsEntry(node));
      return AsEntry(node);
    }
  }
  return nullptr;
}

void AppendReelEntry(ReelLetterList letters, ReelLetterEntry* entry, const char* name) {
  LetterHead* head = HeadOf(letters);
  ListInsertAfter(entry, letters->prev);
  ++head->count;
  // A text with no equal entry before has this one as its first from now on.
  Remember(head, name, entry);
}

int32_t ReelEntryCount(ReelLetterList letters) { return HeadOf(letters)->count; }
