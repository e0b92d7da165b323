#pragma once
// Circular doubly linked lists with a sentinel head. The head and every
// element begin with the same two links, prev then next; an empty head points
// to itself, an element on no list has both links null. Operations only link
// and unlink: they never copy or free. Nothing else writes the links.

/// The two links every list element and every head begins with.
struct ListNode {
  ListNode* prev;  // the last element, for a head
  ListNode* next;  // the first element, for a head
};

/// A list is its head.
using EventList = ListNode;

/// Makes `head` an empty list.
void ListInit(ListNode* head);

/// True when the list holds no element.
bool ListIsEmpty(const ListNode* head);

/// Links `element` directly after `position` (an element or a head): after a
/// head it becomes the first element; after head->prev, the last.
void ListInsertAfter(ListNode* element, ListNode* position);

/// Unlinks `element` and returns it, on no list now; null (and nothing
/// changes) when `element` is the head itself. Never frees.
ListNode* ListUnlink(ListNode* head, ListNode* element);

/// Marks `element` as on no list without touching any list: for a record
/// whose links were copied from another's.
void ListMarkUnlinked(ListNode* element);

/// True when `element` is on no list (unlinked, or cleared and never linked).
bool ListIsUnlinked(const ListNode* element);

/// Unlinks and returns the first element, or null when the list is empty.
ListNode* ListPopFirst(ListNode* head);

/// Moves every element of `from`, in order, to the end of `to`; `from` ends empty.
void ListAppendAll(ListNode* to, ListNode* from);

/// Hands all of `from`'s elements to `to` at once, relinking only the two
/// ends; `from` ends empty. `to` must be an empty list. Relinks, never frees.
void ListMoveContents(ListNode* to, ListNode* from);
