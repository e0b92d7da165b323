#include "app/import/Cmx3600Tracks.h"

#include <algorithm>
#include <type_traits>
#include <utility>

#include "app/text/TimeCodes.h"

namespace {

/// Moves a placement's start to `recordTime`, its source with it.
void StartAt(CmxPlacement& placement, int64_t recordTime) {
  double advanced = static_cast<double>(recordTime - placement.recordIn) * placement.clip.speed;
  placement.clip.sourceStart.value += advanced;
  // A curve of its own counts from the record start, which moves with it.
  if (placement.clip.details && placement.clip.details->levels) {
    for (EditorialLevelPoint& point : placement.clip.details->levels->points)
      point.time.value -= static_cast<double>(recordTime - placement.recordIn);
  }
  placement.recordIn = recordTime;
  placement.transitionIn = std::nullopt;
}

}  // namespace

CmxTrack::Entry CmxTrack::EntryOf(const CmxPlacement& placement, uint32_t index) {
  return {placement.recordOut, index, (placement.transitionIn ? 1u : 0u) + (placement.fadeOut > 0 ? 1u : 0u)};
}

template <typename Track>
auto CmxTrack::FirstReaching(Track& track, int64_t recordTime) -> decltype(track.placements_.begin()) {
  auto first = track.placements_.lower_bound({recordTime, 0});
  while (first != track.placements_.begin()) {
    const auto& [key, before] = *std::prev(first);
    bool empty = before.recordOut <= key.first;
    if (!empty && before.recordOut < recordTime) break;
    --first;
    if (!empty) break;
  }
  return first;
}

void CmxTrack::Place(CmxPlacement placement, Warnings* warnings) {
  std::vector<CmxPlacement> parts;
  for (Placements::iterator earlier : Overlapped(placement)) {
    // Cutting may move its start: it goes back in under its new key.
    auto node = placements_.extract(earlier);
    CmxPlacement& cut = At(node.mapped().index);
    CutUnder(cut, placement, parts, warnings);
    if (cut.recordOut > cut.recordIn) {
      node.key().first = cut.recordIn;
      node.mapped() = EntryOf(cut, node.mapped().index);
      placements_.insert(std::move(node));
      continue;
    }
    if (emptyOne_ == node.key()) emptyOne_.reset();
    Free(node.mapped().index);
  }
  // A placement without length stays only until the next is laid.
  if (emptyOne_) {
    auto empty = placements_.find(*emptyOne_);
    Free(empty->second.index);
    placements_.erase(empty);
  }
  emptyOne_.reset();
  for (CmxPlacement& part : parts) Add(std::move(part));
  Add(std::move(placement));
}

void CmxTrack::Add(CmxPlacement&& placement) {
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
  // Lists mostly come in record order: then the new key is the last.
  placements_.emplace_hint(placements_.end(), key, EntryOf(At(index), index));
}

void CmxTrack::Free(uint32_t index) {
  At(index) = CmxPlacement();
  freeSlots_.push_back(index);
}

std::vector<CmxTrack::Placements::iterator> CmxTrack::Overlapped(const CmxPlacement& placement) {
  std::vector<Placements::iterator> found;
  for (auto p = FirstReaching(*this, placement.recordIn);
       p != placements_.end() && p->first.first < placement.recordOut; ++p) {
    if (p->first.first < placement.recordOut && p->second.recordOut > placement.recordIn) found.push_back(p);
  }
  std::sort(found.begin(), found.end(), [](auto a, auto b) { return a->first.second < b->first.second; });
  return found;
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
    earlier.recordOut = earlier.recordIn;
  }
}

void CmxTrack::RunOn(int64_t recordTime, int64_t frames) {
  auto* before = LatestEnding(*this, recordTime);
  if (!before) return;
  if (emptyOne_ == before->first) emptyOne_.reset();
  CmxPlacement& placement = At(before->second.index);
  placement.recordOut += frames;
  placement.fadeOut = 0;
  before->second = EntryOf(placement, before->second.index);
}

const CmxPlacement* CmxTrack::EndingAt(int64_t recordTime) const {
  const auto* latest = LatestEnding(*this, recordTime);
  return latest ? &At(latest->second.index) : nullptr;
}

template <typename Track>
auto CmxTrack::LatestEnding(Track& track, int64_t recordTime) -> decltype(&*track.placements_.begin()) {
  // The latest placed of those that end there: one with length, and the
  // one without, when it stands there.
  decltype(&*track.placements_.begin()) latest = nullptr;
  auto consider = [&](auto& entry) {
    if (entry.second.recordOut == recordTime && (!latest || entry.first.second > latest->first.second))
      latest = &entry;
  };
  for (auto p = FirstReaching(track, recordTime);
       p != track.placements_.end() && p->first.first <= recordTime; ++p) {
    consider(*p);
  }
  if (track.emptyOne_) consider(*track.placements_.find(*track.emptyOne_));
  return latest;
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
  for (const auto& [key, entry] : from.placements_) {
    count += size_t{1} + (key.first > cursor ? 1u : 0u) + entry.extras;
    cursor = entry.recordOut;
  }
  track.items.reserve(count);
  cursor = start;
  for (const auto& [key, entry] : from.placements_) {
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
      clip.clip = std::move(p.clip);
    }
    if (p.fadeOut > 0) {
      EditorialItem& fade = track.items.emplace_back();
      fade.kind = EditorialItemKind::kTransition;
      EditorialTransition& faded = fade.EditTransition();
      faded.kind = EditorialTransitionKind::kDissolve;
      faded.name = "KO";
      faded.inOffset = from.Frames(p.fadeOut);
      faded.outOffset = from.Frames(0);
    }
    cursor = p.recordOut;
  }
  return track;
}

void AppendAudioTracks(const CmxTrack (&audio)[4], int64_t start, std::vector<EditorialTrack>* tracks) {
  size_t used = 0;
  for (size_t k = 0; k < 4; ++k) {
    if (!audio[k].Empty()) used = k + 1;
  }
  for (size_t k = 0; k < used; ++k) tracks->push_back(audio[k].Items(start));
}
