#include "module/model/EventList.h"

void ListInit(ListNode* head) {
  head->prev = head;
  head->next = head;
}

bool ListIsEmpty(const ListNode* head) { return head->next == head; }

void ListInsertAfter(ListNode* element, ListNode* position) {
  element->prev = position;
  element->next = position->next;
  position->next->prev = element;
  position->next = element;
}

ListNode* ListUnlink(ListNode* head, ListNode* element) {
  if (element == head) return nullptr;
  element->prev->next = element->next;
  element->next->prev = element->prev;
  return element;
}

ListNode* ListPopFirst(ListNode* head) {
  if (ListIsEmpty(head)) return nullptr;
  return ListUnlink(head, head->next);
}

void ListAppendAll(ListNode* to, ListNode* from) {
  while (ListNode* element = ListPopFirst(from)) ListInsertAfter(element, to->prev);
}
