/*
 * Keeps each list as a ring through its head, so linking and unlinking at either end need no null
 * checks; popping and appending are built from those two steps.
 */
#include "module/model/EventList.h"

#include <cassert>

void ListInit(ListNode* head) {
  head->prev = head;
  head->next = head;
}

bool ListIsEmpty(const ListNode* head) { return head->next == head; }

void ListInsertAfter(ListNode* element, ListNode* position) {
  element->prev = position;
  element->next = position->next;
  // Must run before position->next changes: it still names the old successor, whose prev has to
  // turn to element.
  position->next->prev = element;
  position->next = element;
}

ListNode* ListUnlink(ListNode* head, ListNode* element) {
  if (element == head) return nullptr;
  element->prev->next = element->next;
  element->next->prev = element->prev;
  ListMarkUnlinked(element);
  return element;
}

void ListMarkUnlinked(ListNode* element) {
  element->prev = nullptr;
  element->next = nullptr;
}

bool ListIsUnlinked(const ListNode* element) { return element->prev == nullptr && element->next == nullptr; }

ListNode* ListPopFirst(ListNode* head) {
  if (ListIsEmpty(head)) return nullptr;
  return ListUnlink(head, head->next);
}

void ListAppendAll(ListNode* to, ListNode* from) {
  while (ListNode* element = ListPopFirst(from)) ListInsertAfter(element, to->prev);
}

void ListMoveContents(ListNode* to, ListNode* from) {
  assert(ListIsEmpty(to) && "the elements `to` holds would be lost");
  if (ListIsEmpty(from)) return;
  to->next = from->next;
  to->prev = from->prev;
  // The outer elements still point at `from`; without these two writes a walk would run into
  // `from` and never end at `to`.
  to->next->prev = to;
  to->prev->next = to;
  ListInit(from);
}
