#include "app/import/TrackPlacement.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "app/project/ProjectFormat.h"
#include "app/text/MessageText.h"

std::string ClipWord(const EditorialClip& clip) {
  const std::string& element = clip.Details().element;
  return (element.empty() ? std::string("clip") : element) + " " + QuoteForMessage(clip.name);
}

std::string ClipPlace(const std::string& trackName, const EditorialClip& clip) {
  return trackName + (clip.Details().element.empty() ? " " : " / ") + ClipWord(clip);
}

namespace {

/// Two clips of `trackName` as warnings name them: `V2 clips "A" and "B"`,
/// or as steps of the track's path, `... / lane 1 / asset-clip "A" and asset-clip "B"`.
std::string ClipsPlace(const std::string& trackName, const EditorialClip& first,
                       const EditorialClip& second) {
  if (first.Details().element.empty())
    return trackName + " clips " + QuoteForMessage(first.name) + " and " + QuoteForMessage(second.name);
  return ClipPlace(trackName, first) + " and " + second.Details().element + " " +
         QuoteForMessage(second.name);
}

std::string ItemName(const EditorialTrack& track, size_t index) {
  return track.name + " item " + std::to_string(index + 1);
}

/// The segments of `track` and, for each segment index (and one past the
/// last, for the track's end), the transition standing before it.
struct Segmented {
  std::vector<PlacedSegment> segments;
  std::vector<const EditorialTransition*> cutBefore;  // segments.size() + 1 entries, null for a plain cut
};

Result<Segmented> Segment(const EditorialTrack& track, const FrameClock& clock, double originFrames,
                          Warnings* warnings) {
  Segmented out;
  double position = 0;  // exact frames, so that rounding never accumulates
  bool offGrid = false;
  const EditorialTransition* pending = nullptr;
  for (size_t i = 0; i < track.items.size(); ++i) {
    const EditorialItem& item = track.items[i];
    if (item.kind == EditorialItemKind::kTransition) {
      if (pending) {
        Warn(warnings, "transition-dropped",
             track.name + ": a second transition at " + clock.RecordTime(std::llround(position)) +
                 " is left out");
      }
      if (!pending) pending = &item.Transition();
      continue;
    }
    std::optional<double> length = item.duration.value == 0 ? 0.0 : clock.ExactFrames(item.duration);
    if (!length || *length < 0) return InputFailure(ItemName(track, i) + ": its duration is not a time");
    if (item.recordStart) {
      std::optional<double> start = clock.ExactFrames(*item.recordStart);
      if (!start) return InputFailure(ItemName(track, i) + ": its record start is not a time");
      double placed = *start - originFrames;
      if (std::llround(placed) < std::llround(position)) {
        return InputFailure(ItemName(track, i) + ": it starts before the item before it ends");
      }
      position = placed;
    }
    // Each time fits a frame number; items end to end can still pass the last.
    if (position + *length > static_cast<double>(kInt32Range.high)) {
      return InputFailure(ItemName(track, i) + ": it ends past the last frame a project holds (" +
                          std::to_string(kInt32Range.high) + ")");
    }
    int64_t start = std::llround(position), end = std::llround(position + *length);
    offGrid = offGrid || std::fabs(position - std::round(position)) > 1e-6 ||
              std::fabs(*length - std::round(*length)) > 1e-6;
    position += *length;
    if (end <= start) {
      if (item.kind == EditorialItemKind::kClip) {
        Warn(warnings, "empty-clip",
             ClipPlace(track.name, item.clip) + " at " + clock.RecordTime(start) +
                 ": a clip without length is left out");
      }
      continue;
    }
    bool shows = item.kind == EditorialItemKind::kClip && item.clip.kind != EditorialClipKind::kBlack;
    out.cutBefore.push_back(pending);
    pending = nullptr;
    out.segments.push_back({&item, shows, start, end});
  }
  out.cutBefore.push_back(pending);
  if (offGrid) {
    Warn(warnings, "rounded-time",
         track.name + ": times that are not whole frames at " + std::to_string(clock.Rate()) +
             " fps are rounded to the nearest frame");
  }
  return out;
}

/// Lays the segments on their slots, the two sides of every transition on
/// different ones.
class Placer {
 public:
  Placer(const EditorialTrack& track, const FrameClock& clock, const PlacementRules& rules,
         Warnings* warnings)
      : track_(track), clock_(clock), rules_(rules), warnings_(warnings) {}

  PlacedTrack Run(Segmented segmented) {
    placed_.segments = std::move(segmented.segments);
    const auto& segments = placed_.segments;
    for (size_t i = 0; i <= segments.size(); ++i) {
      bool incomingShows = i < segments.size() && segments[i].shows;
      std::optional<size_t> outgoing;
      if (i > 0 && !placed_.clips.empty() && placed_.clips.back().segment == i - 1) {
        outgoing = placed_.clips.size() - 1;
      }
      std::optional<PlacedCut> cut;
      if (const EditorialTransition* transition = segmented.cutBefore[i]) {
        cut = Join(*transition, i, outgoing, incomingShows);
      }
      if (incomingShows) Place(i, cut);
    }
    return std::move(placed_);
  }

 private:
  // A transition over the cut c before segment `next` (segments.size(): the
  // track's end), with a frames before it and b after it:
  //   | outgoing .... c+b)       the outgoing clip runs on, its source with it
  //        [c-a .... incoming |  the incoming clip starts earlier, on the other slot
  // Next to a gap or black only one side shows: a fade from or to black.
  std::optional<PlacedCut> Join(const EditorialTransition& transition, size_t next,
                                std::optional<size_t> outgoing, bool incomingShows) {
    const auto& segments = placed_.segments;
    if (segments.empty()) return std::nullopt;
    bool offGrid = false;  // the segments' own rounding warning covers the track
    int64_t before = std::max<int64_t>(clock_.Frames(transition.inOffset, &offGrid).value_or(0), 0);
    int64_t after = std::max<int64_t>(clock_.Frames(transition.outOffset, &offGrid).value_or(0), 0);
    int64_t cut = next < segments.size() ? segments[next].start : segments.back().end;
    int64_t start = std::max<int64_t>({0, cut - before, cutsEnd_});
    int64_t end = cut + after;
    if (cutsEnd_ > std::max<int64_t>(0, cut - before) && end > start) {
      Warn(warnings_, "transition-dropped",
           track_.name + ": the transition at " + clock_.RecordTime(cut) + " would begin at " +
               clock_.RecordTime(std::max<int64_t>(0, cut - before)) +
               ", before the one before it ends; it begins at " + clock_.RecordTime(start));
    }
    if (outgoing && incomingShows && rules_.meet && end > start)
      return Meet(transition, *outgoing, start, end);
    if (incomingShows && end > start && rules_.check) {
      std::optional<int64_t> held = WithinHandle(next, start, end);
      if (!held) return std::nullopt;
      start = *held;
    }
    if (end <= start || (!outgoing && !incomingShows)) {
      Warn(warnings_, "transition-dropped",
           track_.name + ": the transition at " + clock_.RecordTime(cut) +
               " joins nothing that shows; it is left out");
      return std::nullopt;
    }
    if (outgoing && incomingShows) slot_ ^= 1;
    if (outgoing) {
      Placement& out = placed_.clips[*outgoing];
      out.end = std::max(out.end, end);
      out.fadeOut = end - start;
      slotEnd_[out.slot] = out.end;
    }
    int incomingSlot = incomingShows ? slot_ : slot_ ^ 1;  // to black: the black is on the free slot
    placed_.cuts.push_back({&transition, start, end, incomingSlot});
    cutsEnd_ = end;
    return placed_.cuts.back();
  }

  // Keys: the outgoing clip ends at the transition's middle, fading out, and
  // the incoming clip starts there, fading in; the middle moves later where
  // the incoming clip's media holds too little before it. Both stay on one
  // slot: they no longer overlap.
  std::optional<PlacedCut> Meet(const EditorialTransition& transition, size_t outgoing, int64_t start,
                                int64_t end) {
    size_t next = placed_.clips[outgoing].segment + 1;
    int64_t middle = start + (end - start) / 2;
    if (rules_.check) middle = WithinHandle(next, middle, end, "its fade-in").value_or(end);
    Placement& out = placed_.clips[outgoing];
    out.end = middle;
    out.fadeOut = middle - start;
    slotEnd_[out.slot] = middle;
    meetAt_ = middle;
    Warn(warnings_, "transition-kind",
         ClipsPlace(track_.name, placed_.segments[next - 1].item->clip, placed_.segments[next].item->clip) +
             ": the transition at " + clock_.RecordTime(start) + " is the first's fade-out to " +
             clock_.RecordTime(middle) +
             " and the second's fade-in from there (the list keys one clip at a time)");
    placed_.cuts.push_back({&transition, start, end, slot_});
    cutsEnd_ = end;
    return placed_.cuts.back();
  }

  // The incoming clip of a transition over [start, end) starts at `start`,
  // before its own start, and plays its source from that much earlier. Where
  // its media holds fewer frames before the clip (its available range, and
  // never before 00:00:00:00), the transition starts later, by the frames
  // lacking, unless the handles are kept as the timeline asks; a warning
  // either way. Nothing when nothing of the transition is left.
  std::optional<int64_t> WithinHandle(size_t segment, int64_t start, int64_t end,
                                      const std::string& what = "the transition") {
    const PlacedSegment& s = placed_.segments[segment];
    const EditorialClip& clip = s.item->clip;
    int64_t needed = s.start - start;
    if (needed <= 0 || clip.kind != EditorialClipKind::kClip || !(clip.speed > 0)) return start;
    double source = clock_.ExactFrames(clip.sourceStart).value_or(0);
    double mediaStart = std::max<double>(
        0, static_cast<double>(clock_.Frames(clip.media.timecodeOrigin, nullptr).value_or(0)));
    int64_t held =
        std::max<int64_t>(0, static_cast<int64_t>(std::floor((source - mediaStart) / clip.speed + 1e-6)));
    if (held >= needed) return start;
    int64_t lacking = needed - held;
    std::string lack = Name(segment) + ": the transition before it needs " + Frames(needed) +
                       " of source before the clip, its media holds " + Frames(held);
    if (rules_.keep) {
      Warn(warnings_, "handle", lack + "; its source goes " + Frames(lacking) + " before the media");
      return start;
    }
    if (start + lacking >= end) {
      Warn(warnings_, "handle", lack + "; " + what + " is left out");
      return std::nullopt;
    }
    Warn(warnings_, "handle", lack + "; " + what + " is shortened by " + Frames(lacking));
    return start + lacking;
  }

  static std::string Frames(int64_t count) {
    return std::to_string(count) + (count == 1 ? " frame" : " frames");
  }

  void Place(size_t segment, const std::optional<PlacedCut>& cut) {
    const PlacedSegment& s = placed_.segments[segment];
    int64_t start = cut ? std::min(s.start, cut->start) : s.start;
    int64_t fadeIn = cut ? cut->end - cut->start : 0;
    if (meetAt_) {
      start = *meetAt_;
      fadeIn = cut->end - start;
      meetAt_.reset();
    }
    if (start < slotEnd_[slot_]) {
      Warn(warnings_, "clip-trimmed",
           Name(segment) + ": it would overlap the clip before it on its track; its start is cut");
      start = slotEnd_[slot_];
    }
    if (start >= s.end) {
      Warn(warnings_, "clip-hidden", Name(segment) + ": transitions cover the whole clip; it is left out");
      return;
    }
    Placement placement{segment, slot_, start, s.end};
    placement.fadeIn = fadeIn;
    placed_.clips.push_back(placement);
    slotEnd_[slot_] = s.end;
  }

  std::string Name(size_t segment) const {
    const EditorialItem* item = placed_.segments[segment].item;
    return ClipPlace(track_.name, item->clip) + " at " + clock_.RecordTime(placed_.segments[segment].start);
  }

  const EditorialTrack& track_;
  const FrameClock& clock_;
  PlacementRules rules_;
  Warnings* warnings_;
  PlacedTrack placed_;
  int slot_ = 0;
  int64_t slotEnd_[2] = {0, 0};
  int64_t cutsEnd_ = 0;
  std::optional<int64_t> meetAt_;  // where the clip placed next starts: a key transition's middle
};

}  // namespace

void Warn(Warnings* warnings, const std::string& kind, const std::string& text) {
  if (warnings) warnings->push_back({kind, text});
}

Result<PlacedTrack> PlaceTrack(const EditorialTrack& track, const FrameClock& clock, double originFrames,
                               const PlacementRules& rules, Warnings* warnings) {
  auto segmented = Segment(track, clock, originFrames, warnings);
  if (auto* failure = std::get_if<Failure>(&segmented)) return *failure;
  return Placer(track, clock, rules, warnings).Run(std::move(std::get<Segmented>(segmented)));
}
