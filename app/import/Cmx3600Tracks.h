#pragma once
// One track of a CMX 3600 list as an edit controller would record it: the
// clips of the events, each over its record range, the later event winning
// where two overlap. It then becomes an editorial track with its gaps and
// transitions standing between the items they join.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/import/EditorialTimeline.h"
#include "app/text/OutOfLine.h"
#include "app/text/Warnings.h"

/// A clip an event places on one track.
struct CmxPlacement {
  int64_t recordIn = 0;   // frames, inclusive
  int64_t recordOut = 0;  // frames, exclusive
  EditorialClip clip;     // its sourceStart is the source at recordIn
  /// The transition into the clip at recordIn (a dissolve, a wipe, a key's fade-in).
  OutOfLine<EditorialTransition> transitionIn;
  int64_t fadeOut = 0;  // frames before recordOut over which a key fades out; 0 none
  std::string event;    // "event 004", for warnings
  std::string place;    // "FILE:LINE: ", for warnings
};

class CmxTrack;

/// Appends the audio tracks of channels 1 to 4 from `start` on to
/// `tracks`, up to the last that holds something (earlier empty ones too, so
/// that each keeps its channel).
void AppendAudioTracks(const CmxTrack (&audio)[4], int64_t start, std::vector<EditorialTrack>* tracks);

class CmxTrack {
 public:
  CmxTrack(std::string name, int rate) : name_(std::move(name)), rate_(rate) {}

  /// Lays `placement` over the track. Earlier placements that it overlaps
  /// are cut back, split or removed, with a warning each:
  ///   | Q ........ |   ->   | Q | P | Q2 |
  void Place(CmxPlacement placement, Warnings* warnings);

  /// Lets the latest placement that ends at `recordTime` run on for
  /// `frames` more, its source with it; nothing when none ends there.
  void RunOn(int64_t recordTime, int64_t frames);

  /// The latest placement that ends at `recordTime`, or null.
  const CmxPlacement* EndingAt(int64_t recordTime) const;

  bool Empty() const { return flat_.empty() && tree_.empty(); }

  /// The track from `start` on, in record order, gaps written out.
  EditorialTrack Items(int64_t start) const&;
  /// The same, the clips moved out of a track that is done with.
  EditorialTrack Items(int64_t start) &&;

  /// Makes room for `placements` laid on the track, so that its index
  /// is not copied as it grows.
  void Reserve(size_t placements);

 private:
  /// A placement's place in the track: its record start, then the order it
  /// was placed in. Placements never overlap once laid (the later cuts the
  /// earlier back), so this order is also their order of ends, and the few
  /// that a new placement overlaps are found in a logarithmic step.
  using Key = std::pair<int64_t, uint64_t>;
  /// What the index keeps of a placement beside its key: where it lies in
  /// the store (At), and what finding, walking and counting items read, so
  /// that none of them touches the placements themselves, which are large.
  struct Entry {
    int64_t recordOut = 0;
    uint32_t index = 0;
    uint32_t extras = 0;  // items it makes beside its clip: its transition in, its fade out
  };
  /// Lists mostly come in record order, each event laid at the end of what
  /// is laid or over the last few placements: then the index is a sorted
  /// vector, read and changed only near its end, and walked as one block
  /// of memory. The first event laid further back turns it into a tree for
  /// good, so that a list in any other order stays logarithmic per event.
  using Flat = std::vector<std::pair<Key, Entry>>;
  using Tree = std::map<Key, Entry>;
  /// How far from the end of the sorted vector an event may be laid.
  static constexpr ptrdiff_t kNearEnd = 32;
  static Entry EntryOf(const CmxPlacement& placement, uint32_t index);
  /// Calls `use` with the index of `track` (this one, const or not),
  /// whichever form it has.
  template <typename Track, typename Use>
  static decltype(auto) WithIndex(Track& track, Use&& use) {
    return track.inTree_ ? use(track.tree_) : use(track.flat_);
  }
  void MoveToTree();

  /// Of the placements in `entries` (by record start, never overlapping but
  /// for one without length), the first that may reach `recordTime`: of
  /// those that start before it, only the last with length can, and the one
  /// without length, if any, may stand between.
  template <typename Entries>
  static auto FirstReaching(Entries& entries, int64_t recordTime);
  /// The key and entry of the latest placement that ends at `recordTime`,
  /// its entry null when there is none; `track` is this one, const or not.
  template <typename Track>
  static auto LatestEnding(Track& track, int64_t recordTime);
  /// Items of `track`, this one, its clips copied when it is const, else moved.
  template <typename Track>
  static EditorialTrack ItemsOf(Track& track, int64_t start);
  template <typename Entries>
  void PlaceIn(Entries& entries, CmxPlacement&& placement, Warnings* warnings);
  /// Puts in overlapped_ the keys of the placements `placement` overlaps,
  /// in the order they were placed.
  template <typename Entries>
  void FindOverlapped(Entries& entries, const CmxPlacement& placement);
  /// Cuts `earlier` where `later` covers it; appends a second part to `parts`.
  void CutUnder(CmxPlacement& earlier, const CmxPlacement& later, std::vector<CmxPlacement>& parts,
                Warnings* warnings) const;
  template <typename Entries>
  void Add(Entries& entries, CmxPlacement&& placement);
  /// Takes the placement at `index` out of the track; its slot serves the next.
  void Free(uint32_t index);
  EditorialTime Frames(int64_t frames) const {
    return {static_cast<double>(frames), static_cast<double>(rate_)};
  }

  std::string name_;
  int rate_;
  bool inTree_ = false;
  Flat flat_;
  Tree tree_;
  std::vector<Key> overlapped_;  // kept between placements, so as not to allocate for each
  /// The placements, by the number their entries give, in blocks that never move:
  /// a store that grew by copying would touch each placement many times over.
  static constexpr size_t kBlock = 256;
  std::vector<std::vector<CmxPlacement>> blocks_;  // each reserved to kBlock, so that none moves
  uint32_t stored_ = 0;                            // slots of blocks_ in use or freed
  std::vector<uint32_t> freeSlots_;                // whose placements were taken out
  CmxPlacement& At(size_t index) { return blocks_[index / kBlock][index % kBlock]; }
  const CmxPlacement& At(size_t index) const { return blocks_[index / kBlock][index % kBlock]; }
  uint64_t placed_ = 0;          // placements made so far, which orders them
  std::optional<Key> emptyOne_;  // the latest placement, when it has no length; removed by the next
};
