#pragma once
// The reel letters of the PEG records: A to F in the order the reels first
// appear in the main list, then A again.

#include <cstdint>

#include "module/model/EdlContext.h"

/// One reel of the letter list.
struct ReelLetterEntry : ListNode {
  char name[16];   // NUL-terminated reel text; compared without regard to case
  uint8_t letter;  // 'A' to 'F'
};

/// The letter list: the address of its head (a block of two links), or null
/// when the head could not be had.
using ReelLetterList = ListNode*;

/// The reels of the main list (events with a clip, keys and sub-events with
/// a source file) with their letters. Null, and the run marked out of
/// memory, when the head cannot be had; without memory for an entry the
/// list keeps the reels found so far.
ReelLetterList BuildReelLetters(EventList* list);

/// The letter of `node`'s reel. A reel not yet in the list is appended and
/// takes the next letter in turn; blank when it cannot be (no head, or no
/// memory for the entry: the run is then marked out of memory).
char ReelLetterOf(ReelLetterList letters, const EditEvent* node);

/// Takes off and frees every entry, then frees the head (nothing for null).
void FreeReelLetters(ReelLetterList letters);
