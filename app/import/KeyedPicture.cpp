#include "app/import/KeyedPicture.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>

namespace {

std::string ClipName(const KeyTrack& track, const Placement& placement) {
  return ClipPlace(track.source->name, track.placed.segments[placement.segment].item->clip);
}

std::string TransitionWord(const EditorialTransition& transition) {
  return transition.kind == EditorialTransitionKind::kWipe ? "wipe" : "dissolve";
}

/// `names` as "V2", "V2 and V3", "V2, V3 and V4".
std::string Listed(const std::vector<std::string>& names) {
  std::string text;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
    text += names[i];
  }
  return text;
}

// A key cut around the span [from, to):
//   | key ........................ |
//   | before | from ...... to | after |
// A fade that reaches into the span is shortened to end (or begin) at it.
std::vector<Placement> CutAround(const Placement& key, int64_t from, int64_t to) {
  std::vector<Placement> parts;
  if (key.start < from) {
    Placement before = key;
    before.end = from;
    int64_t fadeOutStart = key.end - key.fadeOut;
    before.fadeOut = fadeOutStart < from ? from - fadeOutStart : 0;
    parts.push_back(before);
  }
  if (key.end > to) {
    Placement after = key;
    after.start = to;
    after.fadeIn = std::max<int64_t>(0, key.start + key.fadeIn - to);
    parts.push_back(after);
  }
  return parts;
}

/// Lifts the keys of `track` off the spans of `cuts` (in record order, never
/// overlapping), naming each key cut in `*lifted` at its cut's index. Both
/// run in record order, so one pass over each serves.
void LiftOff(KeyTrack* track, const std::vector<PlacedCut>& cuts,
             std::vector<std::vector<std::string>>* lifted) {
  std::vector<Placement> kept;
  size_t first = 0;  // the first cut that ends after the key's start
  for (const Placement& key : track->placed.clips) {
    while (first < cuts.size() && cuts[first].end <= key.start) ++first;
    std::optional<Placement> rest = key;
    for (size_t c = first; rest && c < cuts.size() && cuts[c].start < rest->end; ++c) {
      (*lifted)[c].push_back(ClipName(*track, key));
      std::vector<Placement> parts = CutAround(*rest, cuts[c].start, cuts[c].end);
      rest.reset();
      for (const Placement& part : parts) {
        if (part.start < cuts[c].start) {
          kept.push_back(part);
        } else {
          rest = part;
        }
      }
    }
    if (rest) kept.push_back(*rest);
  }
  track->placed.clips = std::move(kept);
}

/// True when a clip of `track` covers frame `frame`; a key track's clips
/// are in record order and never overlap (PlacementRules::meet).
bool Covers(const KeyTrack& track, int64_t frame) {
  const auto& clips = track.placed.clips;
  auto after = std::upper_bound(clips.begin(), clips.end(), frame,
                                [](int64_t at, const Placement& clip) { return at < clip.start; });
  return after != clips.begin() && std::prev(after)->end > frame;
}

}  // namespace

void LiftKeysOffTransitions(const PlacedTrack& roll, const std::string& rollName, std::vector<KeyTrack>* keys,
                            const FrameClock& clock, Warnings* warnings) {
  std::vector<std::vector<std::string>> lifted(roll.cuts.size());
  for (KeyTrack& track : *keys) LiftOff(&track, roll.cuts, &lifted);
  for (size_t c = 0; c < roll.cuts.size(); ++c) {
    if (lifted[c].empty()) continue;
    const PlacedCut& cut = roll.cuts[c];
    Warn(warnings, "clip-trimmed",
         rollName + ": the " + TransitionWord(*cut.transition) + " at " + clock.RecordTime(cut.start) +
             " to " + clock.RecordTime(cut.end) + " plays unkeyed, the list cannot key over a transition; " +
             Listed(lifted[c]) + (lifted[c].size() == 1 ? " is" : " are") + " left out there");
  }
}

std::vector<FrameStretch> WarnOfStackedKeys(const std::vector<KeyTrack>& keys, const FrameClock& clock,
                                            Warnings* warnings) {
  std::vector<FrameStretch> warned;
  if (keys.size() < 2) return warned;
  std::set<int64_t> bounds;
  for (const KeyTrack& track : keys) {
    for (const Placement& clip : track.placed.clips) bounds.insert({clip.start, clip.end});
  }
  // Each stretch between two bounds shows one set of tracks; neighbouring
  // stretches of one set make one place.
  std::vector<size_t> shown, runShown;
  int64_t runStart = 0, runEnd = 0;
  auto report = [&]() {
    if (runShown.size() < 2) return;
    warned.push_back({runStart, runEnd});
    std::vector<std::string> under;
    for (size_t k = 0; k + 1 < runShown.size(); ++k) under.push_back(keys[runShown[k]].source->name);
    const std::string& top = keys[runShown.back()].source->name;
    Warn(warnings, "clip-hidden",
         Listed(under) + " under " + top + " from " + clock.RecordTime(runStart) + " to " +
             clock.RecordTime(runEnd) + ": the list keys one layer over the A/B roll; only " + top +
             " is keyed there");
  };
  for (auto it = bounds.begin(); it != bounds.end() && std::next(it) != bounds.end(); ++it) {
    shown.clear();
    for (size_t k = 0; k < keys.size(); ++k) {
      if (Covers(keys[k], *it)) shown.push_back(k);
    }
    if (shown == runShown && runEnd == *it) {
      runEnd = *std::next(it);
      continue;
    }
    report();
    runShown = shown;
    runStart = *it;
    runEnd = *std::next(it);
  }
  report();
  return warned;
}
