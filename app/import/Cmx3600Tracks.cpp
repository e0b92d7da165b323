/*
 * Holds the placements of one track and turns them into a row of items. Place gives a new
 * placement its whole span and trims, splits or removes what lay there, so the last one laid wins.
 * RunOn and EndingAt look up a clip by its record out. Placements are kept in no time order; Items
 * sorts them when it writes gaps, transitions and clips.
 */
#include "app/import/Cmx3600Tracks.h"

#include <algorithm>

#include "app/text/TimeCodes.h"

namespace {

/// Moves a placement's start to `recordTime`, its source with it.
void StartAt(CmxPlacement& placement, int64_t recordTime) {
  // Needs the old record in, so it is computed before that is overwritten. At a negative speed the
  // source moves back.
  double advanced = static_cast<double>(recordTime - placement.recordIn) * placement.clip.speed;
  placement.clip.sourceStart.value += advanced;
  placement.recordIn = recordTime;
  placement.transitionIn.reset();
}

}  // namespace

void CmxTrack::Place(CmxPlacement placement, Warnings* warnings) {
  // Second halves are collected apart, because adding to placements_ inside the loop would
  // invalidate its iterators.
  std::vector<CmxPlacement> parts;
  for (CmxPlacement& earlier : placements_) {
    // Out times are exclusive: a clip at 0 to 50 and one at 50 to 80 only touch.
    bool overlaps = earlier.recordIn < placement.recordOut && earlier.recordOut > placement.recordIn;
    if (overlaps) CutUnder(earlier, placement, parts, warnings);
  }
  std::erase_if(placements_, [](const CmxPlacement& p) { return p.recordOut <= p.recordIn; });
  for (CmxPlacement& part : parts) placements_.push_back(std::move(part));
  placements_.push_back(std::move(placement));
}

void CmxTrack::CutUnder(CmxPlacement& earlier, const CmxPlacement& later, std::vector<CmxPlacement>& parts,
                        Warnings* warnings) const {
  // The overlap is worked out before the cuts below change the earlier placement's ends.
  std::string from = FormatFrames(std::max(earlier.recordIn, later.recordIn), rate_, false);
  std::string to = FormatFrames(std::min(earlier.recordOut, later.recordOut), rate_, false);
  if (warnings) {
    warnings->push_back({"cmx-overlap", later.place + later.event + " overlaps " + earlier.event + " on " +
                                            name_ + " from " + from + " to " + to +
                                            ": the later event is kept there, " + earlier.event + " is cut"});
  }
  // | Q ........ |  ->  | Q | P | Q2 |
  if (earlier.recordIn < later.recordIn && earlier.recordOut > later.recordOut) {
    // Copied before the first half is shortened, so it keeps the original end and fade-out. With Q
    // at 0 to 100 from source 1000 and P at 40 to 60, Q ends at 40 and Q2 runs from 60 at source
    // 1060, at normal speed.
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
  before->recordOut += frames;
  before->fadeOut = 0;
}

const CmxPlacement* CmxTrack::EndingAt(int64_t recordTime) const {
  // Searched from the back, so among placements with the same end the one stored last is found.
  for (auto p = placements_.rbegin(); p != placements_.rend(); ++p) {
    if (p->recordOut == recordTime) return &*p;
  }
  return nullptr;
}

EditorialTrack CmxTrack::Items(int64_t start) const {
  std::vector<const CmxPlacement*> ordered;
  for (const CmxPlacement& p : placements_) ordered.push_back(&p);
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const CmxPlacement* a, const CmxPlacement* b) { return a->recordIn < b->recordIn; });
  EditorialTrack track;
  track.name = name_;
  // No placement may begin before `start`; the first gap is measured from it.
  int64_t cursor = start;
  for (const CmxPlacement* p : ordered) {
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
      // The fade lies before the clip's end, the reverse of a transition in: 12 frames on a key at
      // 0 to 100 begin at 88.
      fade.transition.inOffset = Frames(p->fadeOut);
      fade.transition.outOffset = Frames(0);
      track.items.push_back(fade);
    }
    cursor = p->recordOut;
  }
  return track;
}
