/*
 * Records placements on one track as a tape would, a later one cutting whatever it covers, then
 * turns the result into timeline items. The placements lie in blocks, while an index sorted by
 * record start holds their ends and slot numbers. That index is a vector or a tree, and the
 * templates below serve both. Place finds the overlapped placements through the index, cuts them
 * in the store and enters them again, so store and index must change together. Once everything is
 * laid, ItemsOf walks the index and writes gaps, transitions and clips.
 */
#include "app/import/Cmx3600Tracks.h"

#include <algorithm>
#include <type_traits>
#include <utility>

#include "app/text/TimeCodes.h"

namespace {

/// Moves a placement's start to `recordTime`, its source with it.
void StartAt(CmxPlacement& placement, int64_t recordTime) {
  // Record frames become source frames through the speed: a start moved 10 frames later at speed
  // 2.0 skips 20 source frames, and a negative speed moves the source back.
  double advanced = static_cast<double>(recordTime - placement.recordIn) * placement.clip.speed;
  placement.clip.sourceStart.value += advanced;
  // A curve of its own counts from the record start, which moves with it.
  if (placement.clip.details && placement.clip.details->levels) {
    for (EditorialLevelPoint& point : placement.clip.details->levels->points)
      point.time.value -= static_cast<double>(recordTime - placement.recordIn);
  }
  // Set only now, because the shifts above measure from the old start.
  placement.recordIn = recordTime;
  // The transition led into the old start, which is no longer part of the clip.
  placement.transitionIn = std::nullopt;
}

/// The first entry of `entries` (a tree or a sorted vector of key and
/// entry) whose key is not before `key`.
template <typename Entries, typename Key>
auto LowerBound(Entries& entries, const Key& key) {
  // Chosen at compile time: std::lower_bound on a map would step through its nodes one by one, so
  // the tree uses its own search.
  if constexpr (requires { entries.lower_bound(key); }) {
    return entries.lower_bound(key);
  } else {
    return std::lower_bound(entries.begin(), entries.end(), key,
                            [](const auto& entry, const Key& sought) { return entry.first < sought; });
  }
}

template <typename Entries, typename Key>
auto Find(Entries& entries, const Key& key) {
  // The lower bound may be a later key, so equality is checked before it counts as found.
  auto found = LowerBound(entries, key);
  return found != entries.end() && found->first == key ? found : entries.end();
}

template <typename Entries, typename Key, typename Entry>
void Insert(Entries& entries, const Key& key, const Entry& entry) {
  if constexpr (requires { entries.lower_bound(key); }) {
    // Mostly laid at the end: the end is the hint.
    entries.emplace_hint(entries.end(), key, entry);
  } else {
    entries.emplace(LowerBound(entries, key), key, entry);
  }
}

}  // namespace

// extras must agree with what ItemsOf writes. Any change to a placement's end, transition or fade
// therefore needs a new entry.
CmxTrack::Entry CmxTrack::EntryOf(const CmxPlacement& placement, uint32_t index) {
  return {placement.recordOut, index, (placement.transitionIn ? 1u : 0u) + (placement.fadeOut > 0 ? 1u : 0u)};
}

void CmxTrack::Reserve(size_t placements) {
  if (!inTree_) flat_.reserve(placements);
  blocks_.reserve(placements / kBlock + 1);
}

void CmxTrack::MoveToTree() {
  // The vector is already sorted, so the end is the right hint each time. Entries keep their slot
  // numbers, and no placement moves.
  for (const auto& [key, entry] : flat_) tree_.emplace_hint(tree_.end(), key, entry);
  flat_ = Flat();
  inTree_ = true;
}

template <typename Entries>
auto CmxTrack::FirstReaching(Entries& entries, int64_t recordTime) {
  // Order number 0 sorts before any placement with the same start, so this finds the first that
  // starts at or after recordTime. The loop then steps back over one without length to the last
  // with length, taking it in if it ends at recordTime or later. An end exactly there counts
  // because LatestEnding looks for it.
  auto first = LowerBound(entries, Key{recordTime, 0});
  while (first != entries.begin()) {
    const auto& [key, before] = *std::prev(first);
    bool empty = before.recordOut <= key.first;
    if (!empty && before.recordOut < recordTime) break;
    --first;
    if (!empty) break;
  }
  return first;
}

void CmxTrack::Place(CmxPlacement placement, Warnings* warnings) {
  // Counts the entries from the first that may be touched to the end. More than 32 would make each
  // insertion shift too much of the vector.
  if (!inTree_ && flat_.end() - FirstReaching(flat_, placement.recordIn) > kNearEnd) MoveToTree();
  WithIndex(*this, [&](auto& entries) { PlaceIn(entries, std::move(placement), warnings); });
}

template <typename Entries>
void CmxTrack::PlaceIn(Entries& entries, CmxPlacement&& placement, Warnings* warnings) {
  std::vector<CmxPlacement> parts;
  FindOverlapped(entries, placement);
  // Works from keys, not iterators, since erasing and inserting in the vector invalidates them.
  for (const Key& key : overlapped_) {
    // Cutting may move its start: it goes back in under its new key.
    auto earlier = Find(entries, key);
    uint32_t index = earlier->second.index;
    entries.erase(earlier);
    CmxPlacement& cut = At(index);
    CutUnder(cut, placement, parts, warnings);
    if (cut.recordOut > cut.recordIn) {
      // The order number is kept, so a cut placement still counts as laid when it first was.
      Insert(entries, Key{cut.recordIn, key.second}, EntryOf(cut, index));
      continue;
    }
    // Forgotten along with its entry, or the lookup below would dereference the end.
    if (emptyOne_ == key) emptyOne_.reset();
    Free(index);
  }
  // A placement without length stays only until the next is laid.
  if (emptyOne_) {
    auto empty = Find(entries, *emptyOne_);
    Free(empty->second.index);
    entries.erase(empty);
  }
  emptyOne_.reset();
  // Second parts go in first, so that the new placement gets the highest order number.
  for (CmxPlacement& part : parts) Add(entries, std::move(part));
  Add(entries, std::move(placement));
}

template <typename Entries>
void CmxTrack::Add(Entries& entries, CmxPlacement&& placement) {
  Key key{placement.recordIn, placed_++};
  if (placement.recordOut <= placement.recordIn) emptyOne_ = key;
  uint32_t index = stored_;
  if (freeSlots_.empty()) {
    // Made in place: a block's slots are written once, never first as empty placements.
    if (stored_ % kBlock == 0) blocks_.emplace_back().reserve(kBlock);
    blocks_.back().push_back(std::move(placement));
    ++stored_;
  } else {
    index = freeSlots_.back();
    freeSlots_.pop_back();
    At(index) = std::move(placement);
  }
  Insert(entries, key, EntryOf(At(index), index));
}

void CmxTrack::Free(uint32_t index) {
  // Releases what the placement held. The caller erases the index entry, and stored_ still counts
  // the slot.
  At(index) = CmxPlacement();
  freeSlots_.push_back(index);
}

template <typename Entries>
void CmxTrack::FindOverlapped(Entries& entries, const CmxPlacement& placement) {
  overlapped_.clear();
  for (auto p = FirstReaching(entries, placement.recordIn);
       p != entries.end() && p->first.first < placement.recordOut; ++p) {
    // Ranges are half open: with a new start of 100, a placement ending at 100 is untouched and
    // one ending at 101 is cut.
    if (p->second.recordOut > placement.recordIn) overlapped_.push_back(p->first);
  }
  // Sorted by order number, so that warnings come in the order the events were laid.
  std::sort(overlapped_.begin(), overlapped_.end(),
            [](const Key& a, const Key& b) { return a.second < b.second; });
}

void CmxTrack::CutUnder(CmxPlacement& earlier, const CmxPlacement& later, std::vector<CmxPlacement>& parts,
                        Warnings* warnings) const {
  std::string from = FormatFrames(std::max(earlier.recordIn, later.recordIn), rate_, false);
  std::string to = FormatFrames(std::min(earlier.recordOut, later.recordOut), rate_, false);
  if (warnings) {
    warnings->push_back({"cmx-overlap", later.place + later.event + " overlaps " + earlier.event + " on " +
                                            name_ + " from " + from + " to " + to +
                                            ": the later event is kept there, " + earlier.event + " is cut"});
  }
  // | Q ........ |  ->  | Q | P | Q2 |
  if (earlier.recordIn < later.recordIn && earlier.recordOut > later.recordOut) {
    // Copied before the first part is shortened, to keep the old end and fade-out. With Q 0 to 100
    // and P 40 to 60, Q keeps 0 to 40 and the copy becomes 60 to 100.
    CmxPlacement second = earlier;
    StartAt(second, later.recordOut);
    parts.push_back(std::move(second));
    earlier.recordOut = later.recordIn;
    earlier.fadeOut = 0;
    return;
  }
  // | Q ... | P |  ->  | Q | P |
  if (earlier.recordIn < later.recordIn) {
    earlier.recordOut = later.recordIn;
    earlier.fadeOut = 0;
    return;
  }
  // | P | ... Q |  ->  | P | Q |; a Q wholly under P is left empty and removed.
  if (earlier.recordOut > later.recordOut) {
    StartAt(earlier, later.recordOut);
  } else {
    // No length is the sign on which PlaceIn frees the slot.
    earlier.recordOut = earlier.recordIn;
  }
}

template <typename Track>
auto CmxTrack::LatestEnding(Track& track, int64_t recordTime) {
  using EntryPointer = decltype(&track.flat_.front().second);  // const with the track
  // The entry points into the index, so it holds only until the next insertion or erasure.
  struct Latest {
    Key key;
    EntryPointer entry = nullptr;
  };
  return WithIndex(track, [&](auto& entries) {
    // The latest placed of those that end there: one with length, and the
    // one without, when it stands there.
    Latest latest;
    auto consider = [&](auto& found) {
      if (found.second.recordOut == recordTime && (!latest.entry || found.first.second > latest.key.second))
        latest = {found.first, &found.second};
    };
    for (auto p = FirstReaching(entries, recordTime); p != entries.end() && p->first.first <= recordTime; ++p)
      consider(*p);
    if (track.emptyOne_) consider(*Find(entries, *track.emptyOne_));
    return latest;
  });
}

void CmxTrack::RunOn(int64_t recordTime, int64_t frames) {
  auto before = LatestEnding(*this, recordTime);
  if (!before.entry) return;
  // With frames added it has a length, and the next Place must not discard it.
  if (emptyOne_ == before.key) emptyOne_.reset();
  CmxPlacement& placement = At(before.entry->index);
  // Only the end moves. The key holds start and order number, so the entry can be rewritten where
  // it stands.
  placement.recordOut += frames;
  placement.fadeOut = 0;
  *before.entry = EntryOf(placement, before.entry->index);
}

const CmxPlacement* CmxTrack::EndingAt(int64_t recordTime) const {
  auto latest = LatestEnding(*this, recordTime);
  // Points into the store; a later Place may cut or free what it shows.
  return latest.entry ? &At(latest.entry->index) : nullptr;
}

EditorialTrack CmxTrack::Items(int64_t start) const& { return ItemsOf(*this, start); }

EditorialTrack CmxTrack::Items(int64_t start) && { return ItemsOf(*this, start); }

template <typename Track>
EditorialTrack CmxTrack::ItemsOf(Track& from, int64_t start) {
  EditorialTrack track;
  track.name = from.name_;
  // Reserved whole: an item is large, and a vector that grows copies each many times over.
  size_t count = 0;
  int64_t cursor = start;
  WithIndex(from, [&](const auto& entries) {
    for (const auto& [key, entry] : entries) {
      // Must count just what the second walk writes. From start 0, a clip 10 to 50 with a
      // transition and one 60 to 80 with a fade-out give 3 + 3 = 6 items.
      count += size_t{1} + (key.first > cursor ? 1u : 0u) + entry.extras;
      cursor = entry.recordOut;
    }
  });
  track.items.reserve(count);
  cursor = start;
  WithIndex(from, [&](const auto& entries) {
    for (const auto& [key, entry] : entries) {
      auto& p = from.At(entry.index);
      if (p.recordIn > cursor) {
        EditorialItem& gap = track.items.emplace_back();
        gap.kind = EditorialItemKind::kGap;
        gap.recordStart = from.Frames(cursor);
        gap.duration = from.Frames(p.recordIn - cursor);
      }
      if (p.transitionIn) {
        EditorialItem& transition = track.items.emplace_back();
        transition.kind = EditorialItemKind::kTransition;
        transition.transition = *p.transitionIn;
      }
      EditorialItem& clip = track.items.emplace_back();
      clip.kind = EditorialItemKind::kClip;
      clip.recordStart = from.Frames(p.recordIn);
      clip.duration = from.Frames(p.recordOut - p.recordIn);
      if constexpr (std::is_const_v<Track>) {
        clip.clip = p.clip;
      } else {
        // Only the clip is moved out; the times and fade read below stay intact.
        clip.clip = std::move(p.clip);
      }
      if (p.fadeOut > 0) {
        EditorialItem& fade = track.items.emplace_back();
        fade.kind = EditorialItemKind::kTransition;
        EditorialTransition& faded = fade.EditTransition();
        faded.kind = EditorialTransitionKind::kDissolve;
        faded.name = "KO";
        // The whole fade lies before the cut, over the clip's last frames.
        faded.inOffset = from.Frames(p.fadeOut);
        faded.outOffset = from.Frames(0);
      }
      cursor = p.recordOut;
    }
  });
  return track;
}

void AppendAudioTracks(const CmxTrack (&audio)[4], int64_t start, std::vector<EditorialTrack>* tracks) {
  size_t used = 0;
  for (size_t k = 0; k < 4; ++k) {
    // Ends as one past the last track in use: with only A3 filled it is 3, so A1 and A2 are
    // written empty and A4 is left out.
    if (!audio[k].Empty()) used = k + 1;
  }
  for (size_t k = 0; k < used; ++k) tracks->push_back(audio[k].Items(start));
}
