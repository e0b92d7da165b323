/*
 * Keeps a tree of tagged chunks in flat arrays whose entries refer to each other by positions
 * counted from 1, so handles survive the arrays' growth and 0 can stand for none. Add appends a
 * chunk and its payload, then links it into its parent's list for that tag; Find and Count start
 * from that list, and Read copies a payload out. Chunks are only ever appended, which keeps
 * handles and payload offsets valid. A long list gets an index at its first lookup, and later
 * calls of Add keep that index current.
 */
#include "app/chunks/ChunkStore.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

namespace {
// Up to this many children a lookup walks them; beyond, it uses their index.
constexpr int32_t kWalkedChildren = 8;

using IdEntry = std::pair<int32_t, ChunkRef>;

bool IdBefore(const IdEntry& entry, int32_t id) { return entry.first < id; }
bool IdAfter(int32_t id, const IdEntry& entry) { return id < entry.first; }
bool IdLess(const IdEntry& a, const IdEntry& b) { return a.first < b.first; }

// Turns the tag's four bytes into one integer so that tags compare in one step. The value depends
// on the machine's byte order, so it serves for equality only.
uint32_t TagKey(ChunkTag tag) {
  uint32_t key = 0;
  std::memcpy(&key, tag.chars, sizeof key);
  return key;
}
}  // namespace

void ChunkStore::Reserve(size_t chunks, size_t payloadBytes, size_t groups) {
  try {
    chunks_.reserve(chunks);
    payloads_.reserve(payloadBytes);
    groups_.reserve(groups);
  } catch (const std::bad_alloc&) {
    // Asked before any chunk is made: the store starts small instead.
  }
}

ChunkRef ChunkStore::Add(ChunkRef parent, ChunkTag tag, int32_t id, std::span<const uint8_t> payload) {
  // The offset must be taken before the bytes are appended. A payload's end is read from the next
  // chunk's offset, so payloads and chunks have to grow in the same order.
  auto offset = static_cast<uint32_t>(payloads_.size());
  payloads_.insert(payloads_.end(), payload.begin(), payload.end());
  chunks_.push_back(Chunk{tag, id, offset, kNone, kNone});
  // The size after the push is the new handle: the third chunk stands at slot 2 and gets handle 3.
  auto ref = static_cast<ChunkRef>(chunks_.size());
  // With parent 0 or an unknown handle the chunk belongs to no list. Its handle works, but Find
  // cannot reach it.
  if (!Valid(parent)) return ref;
  uint32_t key = TagKey(tag);
  uint32_t group = chunks_[Slot(parent)].firstGroup;
  uint32_t lastGroup = kNone;
  // Remembers the last group passed, so that a tag new to this parent is linked behind its other
  // tags.
  while (group != kNone && groups_[group - 1].tagKey != key) {
    lastGroup = group;
    group = groups_[group - 1].nextGroup;
  }
  if (group == kNone) {
    // This push may move groups_, so the link to the new group is written by position and no
    // reference is held across it.
    groups_.push_back(Children{key, ref, ref, 1, kNone, kNone});
    group = static_cast<uint32_t>(groups_.size());
    (lastGroup == kNone ? chunks_[Slot(parent)].firstGroup : groups_[lastGroup - 1].nextGroup) = group;
    return ref;
  }
  Children& children = groups_[group - 1];
  chunks_[Slot(children.last)].nextSibling = ref;
  children.last = ref;
  ++children.count;
  // An index exists only once the list has been looked up. It must then take the new child too, or
  // Find would miss it.
  if (children.index != kNone) {
    Index& index = indexes_[children.index - 1];
    index.inOrder.push_back(ref);
    auto& byId = index.byId;
    // After every child with the same id, so that the first with it stays first.
    byId.insert(std::upper_bound(byId.begin(), byId.end(), id, IdAfter), {id, ref});
  }
  return ref;
}

const ChunkStore::Children* ChunkStore::ChildrenWith(const Chunk* chunk, ChunkTag tag) const {
  if (chunk == nullptr) return nullptr;
  uint32_t key = TagKey(tag);
  for (uint32_t group = chunk->firstGroup; group != kNone; group = groups_[group - 1].nextGroup) {
    if (groups_[group - 1].tagKey == key) return &groups_[group - 1];
  }
  return nullptr;
}

// Builds the index on first use, even though the lookup is const. The returned reference holds
// only until another list's index is made, since indexes_ may then move.
const ChunkStore::Index& ChunkStore::IndexOf(const Children& children) const {
  if (children.index == kNone) {
    Index index;
    index.inOrder.reserve(static_cast<size_t>(children.count));
    index.byId.reserve(static_cast<size_t>(children.count));
    for (ChunkRef child = children.first; child != 0; child = chunks_[Slot(child)].nextSibling) {
      index.inOrder.push_back(child);
      index.byId.emplace_back(chunks_[Slot(child)].id, child);
    }
    // Children are mostly numbered in order; a stable sort keeps, for each
    // id, its children in their order.
    if (!std::is_sorted(index.byId.begin(), index.byId.end(), IdLess)) {
      std::stable_sort(index.byId.begin(), index.byId.end(), IdLess);
    }
    indexes_.push_back(std::move(index));
    children.index = static_cast<uint32_t>(indexes_.size());
  }
  return indexes_[children.index - 1];
}

// An `index` of -1 searches by id and gives the first child with it; any other value is a place
// counted from 0, and `id` is then ignored. The result is 0 when nothing matches, and also for
// parent 0, so roots are not found here.
ChunkRef ChunkStore::Find(ChunkTag tag, int32_t id, int32_t index, ChunkRef parent) const {
  const Children* children = ChildrenWith(Get(parent), tag);
  if (children == nullptr) return 0;
  if (index != -1 && (index < 0 || index >= children->count)) return 0;
  if (children->count > kWalkedChildren) {
    const Index& found = IndexOf(*children);
    if (index != -1) return found.inOrder[static_cast<size_t>(index)];
    // Where the ids run 2, 2, 5, a search for 2 lands on the earlier 2, while 3 lands on 5, fails
    // the comparison and gives 0.
    auto byId = std::lower_bound(found.byId.begin(), found.byId.end(), id, IdBefore);
    return byId == found.byId.end() || byId->first != id ? 0 : byId->second;
  }
  int32_t place = 0;
  for (ChunkRef child = children->first; child != 0; child = chunks_[Slot(child)].nextSibling, ++place) {
    if (index != -1 ? place == index : chunks_[Slot(child)].id == id) return child;
  }
  return 0;
}

int32_t ChunkStore::Count(ChunkTag tag, ChunkRef parent) const {
  const Children* children = ChildrenWith(Get(parent), tag);
  return children == nullptr ? 0 : children->count;
}

// `length` carries the room in `destination` on entry and the bytes copied on return. With room
// for 4, a payload of 10 bytes is cut to its first 4 and `length` stays 4.
void ChunkStore::Read(ChunkRef chunk, void* destination, int32_t* length) const {
  const Chunk* c = Get(chunk);
  if (c == nullptr || *length <= 0) {
    *length = 0;
    return;
  }
  int32_t n = std::min<int32_t>(*length, static_cast<int32_t>(PayloadSize(Slot(chunk))));
  if (n > 0) std::memcpy(destination, payloads_.data() + c->payloadOffset, static_cast<size_t>(n));
  *length = n;
}

ChunkTag ChunkStore::TagOf(ChunkRef chunk) const {
  const Chunk* c = Get(chunk);
  return c == nullptr ? ChunkTag{{0, 0, 0, 0}} : c->tag;
}

int32_t ChunkStore::IdOf(ChunkRef chunk) const {
  const Chunk* c = Get(chunk);
  return c == nullptr ? 0 : c->id;
}

// Links are compared as plain handles, so the same tree built in another order counts as
// different. Indexes are left out, as they depend on which lookups were made.
bool ChunkStore::SameAs(const ChunkStore& other) const {
  if (root_ != other.root_ || chunks_.size() != other.chunks_.size() ||
      groups_.size() != other.groups_.size()) {
    return false;
  }
  for (size_t k = 0; k < chunks_.size(); ++k) {
    const Chunk& a = chunks_[k];
    const Chunk& b = other.chunks_[k];
    uint32_t size = PayloadSize(k);
    // The sizes are compared before the bytes, so std::equal never reads past the other payload.
    bool same = TagKey(a.tag) == TagKey(b.tag) && a.id == b.id && size == other.PayloadSize(k) &&
                a.nextSibling == b.nextSibling && a.firstGroup == b.firstGroup &&
                std::equal(payloads_.begin() + a.payloadOffset, payloads_.begin() + a.payloadOffset + size,
                           other.payloads_.begin() + b.payloadOffset);
    if (!same) return false;
  }
  for (size_t k = 0; k < groups_.size(); ++k) {
    const Children& a = groups_[k];
    const Children& b = other.groups_[k];
    if (a.tagKey != b.tagKey || a.first != b.first || a.last != b.last || a.count != b.count ||
        a.nextGroup != b.nextGroup) {
      return false;
    }
  }
  return true;
}

// Keeps the low 16 bits, low byte first: -2 becomes 0xFFFE and is written as FE FF.
PayloadWriter& PayloadWriter::Int16(int64_t value) {
  auto v = static_cast<uint16_t>(value);
  bytes_.push_back(static_cast<char>(v & 0xFF));
  bytes_.push_back(static_cast<char>(v >> 8));
  return *this;
}

PayloadWriter& PayloadWriter::Int32(int64_t value) {
  auto v = static_cast<uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) bytes_.push_back(static_cast<char>((v >> shift) & 0xFF));
  return *this;
}

PayloadWriter& PayloadWriter::Byte(int64_t value) {
  bytes_.push_back(static_cast<char>(static_cast<uint8_t>(value)));
  return *this;
}

PayloadWriter& PayloadWriter::Bytes(const std::string& bytes) {
  bytes_ += bytes;
  return *this;
}
