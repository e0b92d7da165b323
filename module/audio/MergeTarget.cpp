#include "module/audio/MergeTarget.h"

#include <initializer_list>

#include "module/host/HostServices.h"
#include "module/model/RunStatus.h"

// The target's events in list order as a treap (a binary search tree by
// position, balanced by random priorities), each subtree knowing the
// earliest and latest start, the latest end and every channel of its events,
// so that a search skips every subtree in which no event can answer. The
// events' times do not change while the target is open: MergeEvent changes
// only the event it merges, which is on no list until it is inserted.

namespace {

constexpr int32_t kNone = -1;

struct Node {
  EditEvent* event;
  int32_t start;
  int32_t end;
  int32_t minStart;  // of the subtree
  int32_t maxStart;
  int32_t maxEnd;
  int16_t channels;
  int16_t anyChannels;  // every channel of the subtree's events
  int32_t left;
  int32_t right;
  int32_t size;  // events in the subtree
  uint32_t priority;
};

}  // namespace

struct MergeTarget {
  EventList* list;
  Node* nodes;  // one host block
  int32_t count;
  int32_t capacity;
  int32_t root;
  uint32_t seed;
};

namespace {

int32_t SizeOf(const MergeTarget* t, int32_t n) { return n == kNone ? 0 : t->nodes[n].size; }

/// Recomputes node `n`'s subtree figures from its children.
void Update(MergeTarget* t, int32_t n) {
  Node& node = t->nodes[n];
  node.size = 1;
  node.minStart = node.start;
  node.maxStart = node.start;
  node.maxEnd = node.end;
  node.anyChannels = node.channels;
  for (int32_t child : {node.left, node.right}) {
    if (child == kNone) continue;
    const Node& c = t->nodes[child];
    node.size += c.size;
    if (c.minStart < node.minStart) node.minStart = c.minStart;
    if (c.maxStart > node.maxStart) node.maxStart = c.maxStart;
    if (c.maxEnd > node.maxEnd) node.maxEnd = c.maxEnd;
    node.anyChannels = static_cast<int16_t>(node.anyChannels | c.anyChannels);
  }
}

uint32_t NextPriority(MergeTarget* t) {
  // xorshift: the same tree shape on every run, though no answer depends on it.
  t->seed ^= t->seed << 13;
  t->seed ^= t->seed >> 17;
  t->seed ^= t->seed << 5;
  return t->seed;
}

/// A new node for `event`, or kNone without memory for more nodes.
int32_t NewNode(MergeTarget* t, EditEvent* event) {
  if (t->count == t->capacity) {
    int32_t capacity = t->capacity * 2;
    auto* nodes = static_cast<Node*>(Host().NewBlock(capacity * static_cast<int32_t>(sizeof(Node))));
    if (nodes == nullptr) return kNone;
    Host().CopyBytes(t->nodes, nodes, t->count * static_cast<int32_t>(sizeof(Node)));
    Host().FreeBlock(t->nodes);
    t->nodes = nodes;
    t->capacity = capacity;
  }
  int32_t n = t->count++;
  t->nodes[n] = Node{event, event->recordStart, event->recordEnd, 0, 0, 0, event->channels, 0, kNone, kNone,
                     1,     NextPriority(t)};
  Update(t, n);
  return n;
}

/// Figures of every subtree, children first.
void UpdateAll(MergeTarget* t, int32_t n) {
  if (n == kNone) return;
  UpdateAll(t, t->nodes[n].left);
  UpdateAll(t, t->nodes[n].right);
  Update(t, n);
}

/// Builds the tree of the list's events in list order (a Cartesian tree of
/// the priorities, made along its right spine); false without memory.
bool Build(MergeTarget* t) {
  int32_t n = 0;
  for (ListNode* node = t->list->next; node != t->list; node = node->next) ++n;
  t->capacity = n < 16 ? 32 : 2 * n;
  t->nodes = static_cast<Node*>(Host().NewBlock(t->capacity * static_cast<int32_t>(sizeof(Node))));
  auto* spine = static_cast<int32_t*>(Host().NewBlock((n + 1) * static_cast<int32_t>(sizeof(int32_t))));
  if (t->nodes == nullptr || spine == nullptr) {
    if (spine != nullptr) Host().FreeBlock(spine);
    return false;
  }
  int32_t depth = 0;
  for (ListNode* node = t->list->next; node != t->list; node = node->next) {
    int32_t i = NewNode(t, AsEvent(node));
    int32_t last = kNone;
    while (depth > 0 && t->nodes[spine[depth - 1]].priority < t->nodes[i].priority) last = spine[--depth];
    t->nodes[i].left = last;
    if (depth > 0) t->nodes[spine[depth - 1]].right = i;
    spine[depth++] = i;
  }
  t->root = depth > 0 ? spine[0] : kNone;
  Host().FreeBlock(spine);
  UpdateAll(t, t->root);
  return true;
}

/// Splits subtree `n` into its first `k` events (*a) and the rest (*b).
void Split(MergeTarget* t, int32_t n, int32_t k, int32_t* a, int32_t* b) {
  if (n == kNone) {
    *a = *b = kNone;
    return;
  }
  Node& node = t->nodes[n];
  int32_t leftSize = SizeOf(t, node.left);
  if (k <= leftSize) {
    Split(t, node.left, k, a, &t->nodes[n].left);
    *b = n;
  } else {
    Split(t, node.right, k - leftSize - 1, &t->nodes[n].right, b);
    *a = n;
  }
  Update(t, n);
}

/// The subtree of every event of `a` followed by every event of `b`.
int32_t Join(MergeTarget* t, int32_t a, int32_t b) {
  if (a == kNone) return b;
  if (b == kNone) return a;
  if (t->nodes[a].priority > t->nodes[b].priority) {
    t->nodes[a].right = Join(t, t->nodes[a].right, b);
    Update(t, a);
    return a;
  }
  t->nodes[b].left = Join(t, a, t->nodes[b].left);
  Update(t, b);
  return b;
}

/// True when no event of subtree `n` can absorb `event`.
bool NoneAbsorbs(const Node& n, const EditEvent* event) {
  return n.minStart >= event->recordEnd || n.maxEnd <= event->recordStart ||
         (n.anyChannels & event->channels) != event->channels;
}

/// The first event of subtree `n` (whose first event is at `offset`) at or
/// after `from` that absorbs `event`.
TargetEvent FindAbsorbing(MergeTarget* t, int32_t n, int32_t offset, int32_t from, const EditEvent* event) {
  if (n == kNone || offset + t->nodes[n].size <= from || NoneAbsorbs(t->nodes[n], event)) return {nullptr, 0};
  const Node& node = t->nodes[n];
  TargetEvent found = FindAbsorbing(t, node.left, offset, from, event);
  if (found.event != nullptr) return found;
  int32_t position = offset + SizeOf(t, node.left);
  if (position >= from && Absorbs(node.event, event)) return {node.event, position};
  return FindAbsorbing(t, node.right, position + 1, from, event);
}

/// The first event that starts after `start`, or {null, count}.
TargetEvent FirstStartingAfter(const MergeTarget* t, int32_t start) {
  int32_t position = 0;
  int32_t n = t->root;
  while (n != kNone && t->nodes[n].maxStart > start) {
    const Node& node = t->nodes[n];
    if (node.left != kNone && t->nodes[node.left].maxStart > start) {
      n = node.left;
      continue;
    }
    position += SizeOf(t, node.left);
    if (node.start > start) return {node.event, position};
    position += 1;
    n = node.right;
  }
  return {nullptr, t->count};
}

}  // namespace

MergeTarget* OpenMergeTarget(EventList* list) {
  auto* t = static_cast<MergeTarget*>(Host().NewClearBlock(static_cast<int32_t>(sizeof(MergeTarget))));
  if (t != nullptr) {
    t->list = list;
    t->root = kNone;
    t->seed = 2463534242u;
    if (Build(t)) return t;
    CloseMergeTarget(t);
  }
  MarkOutOfMemory();
  return nullptr;
}

void CloseMergeTarget(MergeTarget* target) {
  if (target == nullptr) return;
  if (target->nodes != nullptr) Host().FreeBlock(target->nodes);
  Host().FreeBlock(target);
}

TargetEvent FirstAbsorbing(MergeTarget* target, int32_t position, const EditEvent* event) {
  return FindAbsorbing(target, target->root, 0, position, event);
}

int32_t TargetCount(const MergeTarget* target) { return target->count; }

bool InsertIntoTarget(MergeTarget* target, EditEvent* event) {
  TargetEvent before = FirstStartingAfter(target, event->recordStart);
  ListInsertAfter(event, before.event != nullptr ? before.event->prev : target->list->prev);
  int32_t n = NewNode(target, event);
  if (n == kNone) {
    MarkOutOfMemory();
    return false;
  }
  int32_t a = kNone;
  int32_t b = kNone;
  Split(target, target->root, before.position, &a, &b);
  target->root = Join(target, Join(target, a, n), b);
  return true;
}
