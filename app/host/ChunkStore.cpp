/*
 * Stores chunks in one growing list and hands out their one-based positions as references, with 0
 * for none. Add files each reference under its parent by tag, in order of arrival; Find and Count
 * work from those per-tag lists, and Read copies a payload out. PayloadWriter builds payload bytes
 * low byte first, its calls chained in field order.
 */
#include "app/host/ChunkStore.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {
// Up to this many children a lookup by id scans them; beyond, it uses the map.
constexpr size_t kScannedChildren = 8;

uint32_t TagKey(ChunkTag tag) {
  uint32_t key = 0;
  std::memcpy(&key, tag.chars, sizeof key);
  return key;
}
}  // namespace

ChunkRef ChunkStore::Add(ChunkRef parent, ChunkTag tag, int32_t id, std::vector<uint8_t> payload) {
  chunks_.push_back(Chunk{tag, id, std::move(payload), {}});
  auto ref = static_cast<ChunkRef>(chunks_.size());
  // Without a valid parent the chunk is still stored and gets a reference, but no parent lists it.
  if (Valid(parent)) {
    Children& children = chunks_[Slot(parent)].childrenByTag[TagKey(tag)];
    children.inOrder.push_back(ref);
    if (children.mapped) children.firstById.emplace(id, ref);  // an earlier one with the id stays
  }
  return ref;
}

const ChunkStore::Children* ChunkStore::ChildrenWith(const Chunk* chunk, ChunkTag tag) const {
  if (chunk == nullptr) return nullptr;
  auto found = chunk->childrenByTag.find(TagKey(tag));
  return found == chunk->childrenByTag.end() ? nullptr : &found->second;
}

ChunkRef ChunkStore::Find(ChunkTag tag, int32_t id, int32_t index, ChunkRef parent) const {
  // Counted before any return, so a lookup that finds nothing still moves the count towards
  // failingLookup_.
  ++lookups_;
  const Children* children = ChildrenWith(Get(parent), tag);
  if (children == nullptr || lookups_ == failingLookup_) return 0;
  // An index other than -1 picks by zero-based position and ignores the id.
  if (index != -1) {
    const std::vector<ChunkRef>& inOrder = children->inOrder;
    return index >= 0 && index < static_cast<int32_t>(inOrder.size()) ? inOrder[static_cast<size_t>(index)]
                                                                      : 0;
  }
  return FirstWithId(*children, id);
}

// Duplicate ids give the earliest child either way: the scan stops at it, and emplace keeps the
// first entry. Once a tag has nine children, the next lookup by id builds the map, which Add then
// extends.
ChunkRef ChunkStore::FirstWithId(const Children& children, int32_t id) const {
  if (!children.mapped && children.inOrder.size() <= kScannedChildren) {
    for (ChunkRef child : children.inOrder) {
      if (chunks_[Slot(child)].id == id) return child;
    }
    return 0;
  }
  if (!children.mapped) {
    children.firstById.reserve(children.inOrder.size());
    for (ChunkRef child : children.inOrder) children.firstById.emplace(chunks_[Slot(child)].id, child);
    children.mapped = true;
  }
  auto found = children.firstById.find(id);
  return found == children.firstById.end() ? 0 : found->second;
}

int32_t ChunkStore::Count(ChunkTag tag, ChunkRef parent) const {
  const Children* children = ChildrenWith(Get(parent), tag);
  return children == nullptr ? 0 : static_cast<int32_t>(children->inOrder.size());
}

// `*length` is the room on entry and the bytes copied on return: room 10 for a 4-byte payload
// gives 4.
void ChunkStore::Read(ChunkRef chunk, void* destination, int32_t* length) const {
  const Chunk* c = Get(chunk);
  if (c == nullptr || *length <= 0) {
    *length = 0;
    return;
  }
  int32_t n = std::min<int32_t>(*length, static_cast<int32_t>(c->payload.size()));
  if (n > 0) std::memcpy(destination, c->payload.data(), static_cast<size_t>(n));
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

// Keeps the low 16 bits: -2 becomes FE FF.
PayloadWriter& PayloadWriter::Int16(int64_t value) {
  auto v = static_cast<uint16_t>(value);
  bytes_.push_back(static_cast<uint8_t>(v & 0xFF));
  bytes_.push_back(static_cast<uint8_t>(v >> 8));
  return *this;
}

PayloadWriter& PayloadWriter::Int32(int64_t value) {
  auto v = static_cast<uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) bytes_.push_back(static_cast<uint8_t>((v >> shift) & 0xFF));
  return *this;
}

PayloadWriter& PayloadWriter::Byte(int64_t value) {
  bytes_.push_back(static_cast<uint8_t>(value));
  return *this;
}

// Adds the bytes alone, with no length before them and no NUL behind.
PayloadWriter& PayloadWriter::Bytes(const std::string& bytes) {
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  return *this;
}
