/*
 * Checks the circular doubly linked list whose head is a node without data: an empty list is a
 * head linked to itself. The tests build small lists from nodes on the stack, change them, and
 * compare the order read in both directions. Every head is initialised before use, since the
 * operations follow its links.
 */
#include <gtest/gtest.h>

#include <vector>

#include "module/model/EventList.h"

namespace {

/// The elements of `head` first to last; fails the test when the prev links
/// do not give the same order backwards.
std::vector<ListNode*> Order(ListNode* head) {
  std::vector<ListNode*> forward, backward;
  // The limit of 10 ends the walk when broken links never lead back to the head; the lists here
  // hold at most four elements.
  for (ListNode* n = head->next; n != head && forward.size() < 10; n = n->next) forward.push_back(n);
  for (ListNode* n = head->prev; n != head && backward.size() < 10; n = n->prev)
    backward.insert(backward.begin(), n);
  EXPECT_EQ(forward, backward) << "prev and next links disagree";
  return forward;
}

using Nodes = std::vector<ListNode*>;

}  // namespace

TEST(ListInsertAfter, LinksAtTheFrontTheEndAndBetween) {
  ListNode head, a, b, c, d;
  ListInit(&head);
  EXPECT_TRUE(ListIsEmpty(&head));
  ListInsertAfter(&a, &head);  // into an empty list: first and last
  EXPECT_EQ(Order(&head), (Nodes{&a}));
  EXPECT_EQ(head.next, &a);
  EXPECT_EQ(head.prev, &a);
  // The head's prev is the last element, so inserting after it appends. On an empty list it is the
  // head itself, and the same call still works.
  ListInsertAfter(&b, head.prev);  // append
  EXPECT_EQ(Order(&head), (Nodes{&a, &b}));
  ListInsertAfter(&c, &head);  // new first
  EXPECT_EQ(Order(&head), (Nodes{&c, &a, &b}));
  ListInsertAfter(&d, &a);  // between
  EXPECT_EQ(Order(&head), (Nodes{&c, &a, &d, &b}));
  EXPECT_EQ(head.next, &c);
  EXPECT_EQ(head.prev, &b);
  EXPECT_EQ(c.prev, &head);
  EXPECT_EQ(b.next, &head);
}

TEST(ListUnlink, TakesOutAnyElementButNeverTheHead) {
  ListNode head, a, b, c;
  ListInit(&head);
  for (ListNode* n : {&a, &b, &c}) ListInsertAfter(n, head.prev);
  // Asking for the head gives null and changes nothing, so a caller that walked round to the head
  // cannot break the ring.
  EXPECT_EQ(ListUnlink(&head, &head), nullptr);
  EXPECT_EQ(Order(&head), (Nodes{&a, &b, &c}));
  EXPECT_EQ(ListUnlink(&head, &b), &b);  // middle
  EXPECT_EQ(Order(&head), (Nodes{&a, &c}));
  EXPECT_EQ(ListUnlink(&head, &c), &c);  // last
  EXPECT_EQ(Order(&head), (Nodes{&a}));
  EXPECT_EQ(head.prev, &a);
  EXPECT_EQ(ListUnlink(&head, &a), &a);  // only
  EXPECT_TRUE(ListIsEmpty(&head));
  EXPECT_EQ(head.prev, &head);
  // The same holds when the head is all there is.
  EXPECT_EQ(ListUnlink(&head, &head), nullptr);
  EXPECT_EQ(head.next, &head);
}

TEST(ListPopFirst, TakesTheFirstUntilEmpty) {
  ListNode head, a, b;
  ListInit(&head);
  EXPECT_EQ(ListPopFirst(&head), nullptr);
  // A pop from an empty list must leave the head linked to itself, or later inserts would follow
  // bad links.
  EXPECT_EQ(head.next, &head);
  EXPECT_EQ(head.prev, &head);
  ListInsertAfter(&a, &head);
  ListInsertAfter(&b, &a);
  EXPECT_EQ(ListPopFirst(&head), &a);
  EXPECT_EQ(Order(&head), (Nodes{&b}));
  EXPECT_EQ(ListPopFirst(&head), &b);
  EXPECT_TRUE(ListIsEmpty(&head));
  EXPECT_EQ(ListPopFirst(&head), nullptr);
}

TEST(ListAppendAll, MovesEveryElementInOrder) {
  ListNode to, from, a, b, c, d;
  ListInit(&to);
  ListInit(&from);
  ListInsertAfter(&a, &to);
  // The tail is read again for each node, which keeps b, c, d in order; inserting after the head
  // would reverse them.
  for (ListNode* n : {&b, &c, &d}) ListInsertAfter(n, from.prev);
  ListAppendAll(&to, &from);
  EXPECT_EQ(Order(&to), (Nodes{&a, &b, &c, &d}));
  EXPECT_TRUE(ListIsEmpty(&from));
  ListAppendAll(&to, &from);  // from an empty list: nothing changes
  EXPECT_EQ(Order(&to), (Nodes{&a, &b, &c, &d}));
}

TEST(ListUnlink, LeavesTheElementOnNoList) {
  ListNode head, a;
  ListInit(&head);
  ListInsertAfter(&a, &head);
  EXPECT_FALSE(ListIsUnlinked(&a));
  ListUnlink(&head, &a);
  EXPECT_TRUE(ListIsUnlinked(&a));
  // An unlinked node can go straight back on a list; here it does so to check that a pop, too,
  // leaves it on none.
  ListInsertAfter(&a, &head);
  ListPopFirst(&head);
  EXPECT_TRUE(ListIsUnlinked(&a));
}

TEST(ListMoveContents, HandsOverEveryElementInOrder) {
  ListNode to, from, a, b, c;
  ListInit(&to);
  ListInit(&from);
  ListMoveContents(&to, &from);  // from an empty list: both stay empty
  EXPECT_TRUE(ListIsEmpty(&to));
  EXPECT_TRUE(ListIsEmpty(&from));
  ListInsertAfter(&a, &from);
  ListMoveContents(&to, &from);  // one element: it is first and last of `to`
  EXPECT_EQ(Order(&to), (Nodes{&a}));
  // The element's own links must now name the new head. Were they still pointing at the old one, a
  // walk of the new list would never end at its head.
  EXPECT_EQ(a.prev, &to);
  EXPECT_EQ(a.next, &to);
  EXPECT_TRUE(ListIsEmpty(&from));
  for (ListNode* n : {&b, &c}) ListInsertAfter(n, to.prev);
  // Both calls so far moved into an empty list, and so does this one: the first move left `from`
  // empty.
  ListMoveContents(&from, &to);  // and back, three of them
  EXPECT_EQ(Order(&from), (Nodes{&a, &b, &c}));
  EXPECT_EQ(from.next, &a);
  EXPECT_EQ(from.prev, &c);
  EXPECT_TRUE(ListIsEmpty(&to));
}
