#pragma once
// The project tree our host keeps in memory: chunks with a tag, an id, a
// payload and children, handed to the module as positive ChunkRef handles.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "module/host/HostTypes.h"

class ChunkStore {
 public:
  ChunkStore() = default;
  ChunkStore(const ChunkStore&) = delete;
  ChunkStore& operator=(const ChunkStore&) = delete;

  /// Room for `chunks` chunks, `payloadBytes` bytes of their payloads and
  /// `groups` lists of children, taken at once so that a store built
  /// within them is never copied to grow. Room never used costs no memory
  /// until it is written; when even that room cannot be had, the store
  /// grows as it goes.
  void Reserve(size_t chunks, size_t payloadBytes, size_t groups);
  /// A new chunk under `parent` (0 for a root) after its existing children.
  ChunkRef Add(ChunkRef parent, ChunkTag tag, int32_t id, std::span<const uint8_t> payload = {});
  /// Makes `chunk` the project's root.
  void SetRoot(ChunkRef chunk) { root_ = chunk; }
  ChunkRef Root() const { return root_; }
  /// The project handle: dereferenced it yields the root.
  ProjectHandle Handle() { return &root_; }

  ChunkRef Find(ChunkTag tag, int32_t id, int32_t index, ChunkRef parent) const;
  int32_t Count(ChunkTag tag, ChunkRef parent) const;
  void Read(ChunkRef chunk, void* destination, int32_t* length) const;
  ChunkTag TagOf(ChunkRef chunk) const;
  int32_t IdOf(ChunkRef chunk) const;
  bool Valid(ChunkRef chunk) const { return chunk > 0 && chunk <= static_cast<ChunkRef>(chunks_.size()); }
  /// True when `other` holds the same chunks under the same handles: two
  /// ways of loading one project must give the module the same tree.
  bool SameAs(const ChunkStore& other) const;

 private:
  static constexpr uint32_t kNone = 0;  // no chunk, no group (slots count from 1)

  /// The children of one chunk with one tag, linked in the order they were
  /// added. Lookups in a long list use an index made at its first lookup
  /// (by place, and by id: each child's id and handle, ordered by id and,
  /// for one id, by place, so the first with an id is found by a binary
  /// search); a few children are quicker to walk. Both parts of the index
  /// are one block each, not one a child, and only long lists have one.
  struct Children {
    uint32_t tagKey;
    ChunkRef first;
    ChunkRef last;
    int32_t count;
    uint32_t nextGroup;      // the parent's next tag
    mutable uint32_t index;  // its index n at indexes_[n - 1], or kNone
  };
  struct Index {
    std::vector<ChunkRef> inOrder;
    std::vector<std::pair<int32_t, ChunkRef>> byId;
  };
  /// One chunk: 20 bytes, its payload in one shared buffer, where each
  /// chunk's payload ends where the next one's starts.
  struct Chunk {
    ChunkTag tag;
    int32_t id;
    uint32_t payloadOffset;
    ChunkRef nextSibling;  // the next child of the parent with the same tag
    uint32_t firstGroup;   // its children of its first tag, or kNone
  };
  /// The children of `chunk` with `tag`, or null when there are none.
  const Children* ChildrenWith(const Chunk* chunk, ChunkTag tag) const;
  /// The index of a long list of children, made when first asked for.
  const Index& IndexOf(const Children& children) const;
  /// The size of the payload of the chunk at `slot`.
  uint32_t PayloadSize(size_t slot) const {
    size_t end = slot + 1 < chunks_.size() ? chunks_[slot + 1].payloadOffset : payloads_.size();
    return static_cast<uint32_t>(end - chunks_[slot].payloadOffset);
  }
  const Chunk* Get(ChunkRef chunk) const { return Valid(chunk) ? &chunks_[Slot(chunk)] : nullptr; }
  /// Where a valid handle's chunk stands in `chunks_`.
  static size_t Slot(ChunkRef chunk) { return static_cast<size_t>(chunk - 1); }

  std::vector<Chunk> chunks_;
  std::vector<uint8_t> payloads_;
  std::vector<Children> groups_;  // group n at groups_[n - 1]
  mutable std::vector<Index> indexes_;
  ChunkRef root_ = 0;
};

/// Little-endian payload builders for project chunks.
class PayloadWriter {
 public:
  PayloadWriter& Int16(int64_t value);
  PayloadWriter& Int32(int64_t value);
  PayloadWriter& Byte(int64_t value);
  PayloadWriter& Bytes(const std::string& bytes);
  std::vector<uint8_t> Take() const { return std::vector<uint8_t>(Payload().begin(), Payload().end()); }
  /// The bytes written, for as long as the writer lives.
  std::span<const uint8_t> Payload() const {
    return {reinterpret_cast<const uint8_t*>(bytes_.data()), bytes_.size()};
  }

 private:
  // A string holds the payloads of up to 15 bytes, nearly all of a project's,
  // without a block of their own: the loader writes one for every chunk.
  std::string bytes_;
};
