#include "app/import/KeyedPicture.h"

#include <algorithm>
#include <cstdint>
#include <set>

#include "app/text/MessageText.h"

namespace {

std::string ClipName(const KeyTrack& track, const Placement& placement) {
  return track.source->name + " clip " +
         QuoteForMessage(track.placed.segments[placement.segment].item->clip.name);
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

/// Lifts the keys of `track` off [from, to); the names of those it cut.
std::vector<std::string> LiftOff(KeyTrack* track, int64_t from, int64_t to) {
  std::vector<std::string> lifted;
  std::vector<Placement> kept;
  for (const Placement& key : track->placed.clips) {
    if (key.end <= from || key.start >= to) {
      kept.push_back(key);
      continue;
    }
    lifted.push_back(ClipName(*track, key));
    for (const Placement& part : CutAround(key, from, to)) kept.push_back(part);
  }
  track->placed.clips = std::move(kept);
  return lifted;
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
  for (const PlacedCut& cut : roll.cuts) {
    std::vector<std::string> lifted;
    for (KeyTrack& track : *keys) {
      std::vector<std::string> names = LiftOff(&track, cut.start, cut.end);
      lifted.insert(lifted.end(), names.begin(), names.end());
    }
    if (lifted.empty()) continue;
    Warn(warnings, "clip-trimmed",
         rollName + ": the " + TransitionWord(*cut.transition) + " at " + clock.RecordTime(cut.start) +
             " to " + clock.RecordTime(cut.end) + " plays unkeyed, the list cannot key over a transition; " +
             Listed(lifted) + (lifted.size() == 1 ? " is" : " are") + " left out there");
  }
}

void WarnOfStackedKeys(const std::vector<KeyTrack>& keys, const FrameClock& clock, Warnings* warnings) {
  if (keys.size() < 2) return;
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
}
