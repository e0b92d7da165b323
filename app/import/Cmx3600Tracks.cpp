#include "app/import/Cmx3600Tracks.h"

#include <algorithm>

#include "app/text/TimeCodes.h"

namespace {

/// Moves a placement's start to `recordTime`, its source with it.
void StartAt(CmxPlacement& placement, int64_t recordTime) {
  double advanced = static_cast<double>(recordTime - placement.recordIn) * placement.clip.speed;
  placement.clip.sourceStart.value += advanced;
  // A curve of its own counts from the record start, which moves with it.
  if (placement.clip.levels) {
    for (EditorialLevelPoint& point : placement.clip.levels->points)
      point.time.value -= static_cast<double>(recordTime - placement.recordIn);
  }
  placement.recordIn = recordTime;
  placement.transitionIn.reset();
}

/// Of the placements (by record start, never overlapping but for one
/// without length), the first that may reach `recordTime`: of those that
/// start before it, only the last with length can, and the one without
/// length, if any, may stand between.
template <typename Placements>
auto FirstReaching(Placements& placements, int64_t recordTime) -> decltype(placements.begin()) {
  auto first = placements.lower_bound({recordTime, 0});
  while (first != placements.begin()) {
    const CmxPlacement& before = std::prev(first)->second;
    bool empty = before.recordOut <= before.recordIn;
    if (!empty && before.recordOut < recordTime) break;
    --first;
    if (!empty) break;
  }
  return first;
}

}  // namespace

void CmxTrack::Place(CmxPlacement placement, Warnings* warnings) {
  std::vector<CmxPlacement> parts;
  for (Placements::iterator earlier : Overlapped(placement)) {
    // Cutting may move its start: it goes back in under its new key.
    auto node = placements_.extract(earlier);
    CutUnder(node.mapped(), placement, parts, warnings);
    if (node.mapped().recordOut > node.mapped().recordIn) {
      node.key().first = node.mapped().recordIn;
      placements_.insert(std::move(node));
    } else if (emptyOne_ == node.key()) {
      emptyOne_.reset();
    }
  }
  // A placement without length stays only until the next is laid.
  if (emptyOne_) placements_.erase(*emptyOne_);
  emptyOne_.reset();
  for (CmxPlacement& part : parts) Add(std::move(part));
  Add(std::move(placement));
}

void CmxTrack::Add(CmxPlacement placement) {
  Key key{placement.recordIn, placed_++};
  if (placement.recordOut <= placement.recordIn) emptyOne_ = key;
  placements_.emplace(key, std::move(placement));
}

std::vector<CmxTrack::Placements::iterator> CmxTrack::Overlapped(const CmxPlacement& placement) {
  std::vector<Placements::iterator> found;
  for (auto p = FirstReaching(placements_, placement.recordIn);
       p != placements_.end() && p->first.first < placement.recordOut; ++p) {
    const CmxPlacement& earlier = p->second;
    if (earlier.recordIn < placement.recordOut && earlier.recordOut > placement.recordIn) found.push_back(p);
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
  // EndingAt hands out one of our own placements, which we may change.
  auto* before = const_cast<CmxPlacement*>(EndingAt(recordTime));
  if (!before) return;
  if (emptyOne_ && &placements_.at(*emptyOne_) == before) emptyOne_.reset();
  before->recordOut += frames;
  before->fadeOut = 0;
}

const CmxPlacement* CmxTrack::EndingAt(int64_t recordTime) const {
  // The latest placed of those that end there: one with length, and the
  // one without, when it stands there.
  const std::pair<const Key, CmxPlacement>* latest = nullptr;
  auto consider = [&](const std::pair<const Key, CmxPlacement>& entry) {
    if (entry.second.recordOut == recordTime && (!latest || entry.first.second > latest->first.second))
      latest = &entry;
  };
  for (auto p = FirstReaching(placements_, recordTime);
       p != placements_.end() && p->first.first <= recordTime; ++p) {
    consider(*p);
  }
  if (emptyOne_) consider(*placements_.find(*emptyOne_));
  return latest ? &latest->second : nullptr;
}

EditorialTrack CmxTrack::Items(int64_t start) const {
  EditorialTrack track;
  track.name = name_;
  int64_t cursor = start;
  for (const auto& [key, placement] : placements_) {
    const CmxPlacement* p = &placement;
    if (p->recordIn > cursor) {
      EditorialItem gap;
      gap.kind = EditorialItemKind::kGap;
      gap.recordStart = Frames(cursor);
      gap.duration = Frames(p->recordIn - cursor);
      track.items.push_back(gap);
    }
    if (p->transitionIn) {
      EditorialItem transition;
      transition.kind = EditorialItemKind::kTransition;
      transition.transition = *p->transitionIn;
      track.items.push_back(transition);
    }
    EditorialItem clip;
    clip.kind = EditorialItemKind::kClip;
    clip.recordStart = Frames(p->recordIn);
    clip.duration = Frames(p->recordOut - p->recordIn);
    clip.clip = p->clip;
    track.items.push_back(clip);
    if (p->fadeOut > 0) {
      EditorialItem fade;
      fade.kind = EditorialItemKind::kTransition;
      fade.transition.kind = EditorialTransitionKind::kDissolve;
      fade.transition.name = "KO";
      fade.transition.inOffset = Frames(p->fadeOut);
      fade.transition.outOffset = Frames(0);
      track.items.push_back(fade);
    }
    cursor = p->recordOut;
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
