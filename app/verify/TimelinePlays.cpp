#include "app/verify/TimelinePlays.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "app/project/ProjectFormat.h"
#include "app/text/KeyTypeNames.h"
#include "app/text/ShownReel.h"
#include "app/verify/LevelCurveRuns.h"

namespace {

constexpr const char* kAuxReel = "AUX";

PlayedRun RunOfItem(const ProjectOutline& project, const OutlineItem& item, PlayedName name) {
  PlayedRun run;
  run.start = item.start;
  run.end = item.end;
  run.kind = PlayedKind::kSource;
  run.source = SourceOfItem(project, item);
  name.clip = item.clip;
  run.name = name;
  return run;
}

const OutlineTrack* TrackWith(const ProjectOutline& project, OutlineTrackRole role) {
  for (const OutlineTrack& track : project.tracks) {
    if (track.role == role) return &track;
  }
  return nullptr;
}

void PaintTrack(const ProjectOutline& project, const OutlineTrack* track, const char* name,
                RunPainter& painter) {
  if (track == nullptr) return;
  painter.Reserve(track->items.size());
  for (const OutlineItem& item : track->items)
    painter.Paint(RunOfItem(project, item, {name, 0, track->id, std::nullopt}));
}

/// "dissolve" for DISS, "wipe" for WI.., empty for any other code: a cut.
std::string_view MixKindOf(const OutlineItem& transition) {
  if (!transition.code) return "";
  if (*transition.code == "DISS") return "dissolve";
  if (transition.code->starts_with("WI")) return "wipe";
  return "";
}

/// The wipe pattern a transition's code asks for ("WI03": 3), when the
/// list has a code for it (0 to 17); -1 for none.
int16_t WipeOf(const OutlineItem& transition) {
  if (!transition.code || transition.code->size() != 4 || !transition.code->starts_with("WI")) return -1;
  char tens = (*transition.code)[2];
  char ones = (*transition.code)[3];
  if (tens < '0' || tens > '9' || ones < '0' || ones > '9') return -1;
  int wipe = (tens - '0') * 10 + (ones - '0');
  return wipe < kListedWipes ? static_cast<int16_t>(wipe) : int16_t{-1};
}

/// The run of `target` with the longest share of [start, end), the earliest on a tie.
const PlayedRun* LongestShare(const RunPainter& target, int64_t start, int64_t end) {
  const PlayedRun* best = nullptr;
  int64_t bestShare = 0;
  for (const PlayedRun* run : target.Within(start, end)) {
    int64_t share = std::min(run->end, end) - std::max(run->start, start);
    if (share > bestShare) {
      best = run;
      bestShare = share;
    }
  }
  return best;
}

/// Over a dissolve or wipe the picture mixes from what the track it leaves
/// plays into the clip of the track it goes to (black when that track has
/// none); a transition of any other code is a cut to the target track.
void ApplyTransition(const OutlineItem& transition, const EffectNames& effectNames, RunPainter& a,
                     RunPainter& b) {
  RunPainter& target = transition.toVideoA ? a : b;
  RunPainter& other = transition.toVideoA ? b : a;
  int64_t start = transition.start;
  int64_t end = transition.end;
  std::string_view kind = MixKindOf(transition);
  if (kind.empty()) {
    other.Blank(start, end);
    return;
  }
  PlayedRun into;
  if (const PlayedRun* clip = LongestShare(target, start, end)) {
    start = std::max(start, clip->start);
    end = std::min(end, clip->end);
    into = *clip;
  } else {
    into.kind = PlayedKind::kBlack;
    into.source.reel = "BLK";
    into.name.track = transition.toVideoA ? "video A" : "video B";
    into.name.trackId = transition.toVideoA ? kVideoATrackId : kVideoBTrackId;
  }
  PlayedMix mix{kind, start, end - start, std::nullopt};
  mix.wipe = WipeOf(transition);
  if (transition.fileIndex) {
    if (auto named = effectNames.find(*transition.fileIndex); named != effectNames.end())
      mix.effect = named->second;
  }
  if (const PlayedRun* from = other.At(start); from != nullptr && from->kind == PlayedKind::kSource) {
    mix.from = from->source;
  }
  other.Blank(transition.start, transition.end);
  // The target runs on past the transition as far as it reaches.
  PlayedRun mixed = into.kind == PlayedKind::kSource ? into.From(start) : into;
  mixed.start = start;
  mixed.end = into.kind == PlayedKind::kSource ? into.end : end;
  mixed.mix = mix;
  target.Paint(std::move(mixed));
}

ChannelRuns VideoRuns(const ProjectOutline& project, const EffectNames& effectNames) {
  RunPainter a, b;
  PaintTrack(project, TrackWith(project, OutlineTrackRole::kVideoA), "video A", a);
  PaintTrack(project, TrackWith(project, OutlineTrackRole::kVideoB), "video B", b);
  if (const OutlineTrack* transitions = TrackWith(project, OutlineTrackRole::kTransitions)) {
    std::vector<const OutlineItem*> inOrder;
    inOrder.reserve(transitions->items.size());
    for (const OutlineItem& item : transitions->items) inOrder.push_back(&item);
    std::stable_sort(inOrder.begin(), inOrder.end(),
                     [](const OutlineItem* x, const OutlineItem* y) { return x->start < y->start; });
    for (const OutlineItem* item : inOrder) ApplyTransition(*item, effectNames, a, b);
  }
  return LaidOver(a.Take(), b.Take());
}

/// Lays an item of a superimpose or audio track under its level curve. A
/// sound without a curve is silent; a key without one is keyed whole.
void OverlayCurved(const ProjectOutline& project, const OutlineItem& item, const PlayedName& track,
                   FadeStyle style, RunPainter& painter) {
  PlayedRun whole = RunOfItem(project, item, track);
  if (style == FadeStyle::kKey && item.keyType >= 0 &&
      item.keyType < static_cast<int16_t>(kKeyTypeNames.size())) {
    whole.keyType = item.keyType;
  }
  if (!item.curve || item.curve->size() < 2) {
    if (style == FadeStyle::kKey) painter.Overlay(std::move(whole));
    return;
  }
  for (PlayedRun& run : RunsUnderCurve(whole, *item.curve, style)) painter.Overlay(std::move(run));
}

/// Superimpose tracks in their order, each over those before it.
ChannelRuns KeyRuns(const ProjectOutline& project) {
  RunPainter keys;
  int16_t number = 0;
  for (const OutlineTrack& track : project.tracks) {
    if (track.role != OutlineTrackRole::kSuperimpose) continue;
    PlayedName name{"superimpose track", ++number, track.id, std::nullopt};
    for (const OutlineItem& item : track.items) OverlayCurved(project, item, name, FadeStyle::kKey, keys);
  }
  return keys.Take();
}

ChannelRuns AudioRuns(const ProjectOutline& project, int channel) {
  RunPainter sound;
  int16_t number = 0;
  for (const OutlineTrack& track : project.tracks) {
    if (track.role != OutlineTrackRole::kAudio) continue;
    PlayedName name{"audio track", ++number, track.id, std::nullopt};
    if ((track.channels & (1 << channel)) == 0) continue;
    for (const OutlineItem& item : track.items) OverlayCurved(project, item, name, FadeStyle::kSound, sound);
  }
  return sound.Take();
}

}  // namespace

PlayedSource SourceOfItem(const ProjectOutline& project, const OutlineItem& item) {
  PlayedSource source;
  source.speed = item.speed == 0 ? kOwnSpeed : item.speed;
  if (!item.clipFound || !item.fileIndex) {
    source.reel = kAuxReel;
    source.timed = false;
    return source;
  }
  const OutlineFile& file = project.files[*item.fileIndex];
  source.reel = ShownReel(file.reel);
  source.timed = file.timecode.has_value();
  source.dropFrame = file.dropFrame;
  // The in point counts frames of the clip at its speed: the source runs
  // from the time code as if the clip began `in` frames before its item.
  source.at = int64_t{item.start} - item.in;
  source.frame = file.timecode.value_or(0);
  return source;
}

PlayedChannels TimelinePlays(const ProjectOutline& project, const EffectNames& effectNames) {
  PlayedChannels plays;
  plays[PlayedChannel::kVideo] = VideoRuns(project, effectNames);
  plays[PlayedChannel::kKey] = KeyRuns(project);
  for (int channel = 0; channel < 4; ++channel) {
    plays.channels[static_cast<size_t>(PlayedChannel::kAudio1) + static_cast<size_t>(channel)] =
        AudioRuns(project, channel);
  }
  return plays;
}
