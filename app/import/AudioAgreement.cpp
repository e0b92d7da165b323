#include "app/import/AudioAgreement.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <unordered_map>

#include "app/project/ProjectFormat.h"

namespace {

using nlohmann::json;
using Key = ProjectKey;

/// One clip on the timeline as the comparison sees it.
struct Edit {
  int64_t start = 0;
  int64_t end = 0;
  int64_t file = 0;
  int64_t in = 0;
  int64_t speed = 100;
  int64_t fadeIn = 0;   // frames over which it rises from silence or black
  int64_t fadeOut = 0;  // frames over which it falls to them

  /// What two edits that play the same material over the same record
  /// frames have alike.
  std::tuple<int64_t, int64_t, int64_t, int64_t, int64_t> Material() const {
    return {start, end, file, in, speed};
  }
};

/// The rise at its start and fall at its end of an item's curve (its points
/// are relative to the item's start); none without a curve.
void ReadFades(const json& item, int64_t length, Edit* edit) {
  if (!item.contains(Key::kCurve)) return;
  const json& points = item[Key::kCurve][Key::kPoints];
  if (points.size() < 2) return;
  if (points.front()[0] == 0 && points.front()[1] == 0) edit->fadeIn = points[1][0].get<int64_t>();
  if (points.back()[0] == length && points.back()[1] == 0)
    edit->fadeOut = length - points[points.size() - 2][0].get<int64_t>();
}

/// A project's clips by id.
using ClipsById = std::unordered_map<int64_t, const json*>;

Edit EditOf(const json& item, const ClipsById& clips) {
  Edit edit;
  edit.start = item[Key::kStart].get<int64_t>();
  edit.end = item[Key::kEnd].get<int64_t>();
  if (auto found = clips.find(item[Key::kClip].get<int64_t>()); found != clips.end()) {
    const json& clip = *found->second;
    edit.file = clip.value(Key::kFile, int64_t{0});
    edit.in = clip.value(Key::kIn, int64_t{0});
    edit.speed = clip.value(Key::kSpeed, int64_t{100});
  }
  return edit;
}

/// The channel of a track's mask: 1, 2, 4, 8 are channels 1 to 4.
int ChannelOf(int mask) {
  int channel = 1;
  while (mask > 1) {
    mask >>= 1;
    ++channel;
  }
  return channel;
}

}  // namespace

std::vector<AudioDifference> AudioDifferences(const json& project) {
  const json& projectClips = project[Key::kClips];
  ClipsById clips(projectClips.size());
  for (const json& clip : projectClips) clips[clip[Key::kId].get<int64_t>()] = &clip;
  std::vector<Edit> video;
  std::vector<std::pair<int64_t, int64_t>> transitions;
  std::vector<std::pair<int, Edit>> audio;
  for (const json& track : project[Key::kTracks]) {
    int id = track[Key::kId].get<int>();
    bool sound = track.value(Key::kType, std::string()) == ProjectTrackType::kAudio;
    int channel = sound ? ChannelOf(track.value(Key::kChannels, 1)) : 0;
    for (const json& item : track[Key::kItems]) {
      Edit edit = EditOf(item, clips);
      if (id == kVideoATrackId || id == kVideoBTrackId) {
        video.push_back(edit);
      } else if (id == kTransitionTrackId) {
        transitions.emplace_back(edit.start, edit.end);
      } else if (sound) {
        ReadFades(item, edit.end - edit.start, &edit);
        audio.emplace_back(channel, edit);
      }
    }
  }
  // The picture fades where a transition begins with its clip or ends with
  // it; of transitions that begin (or end) at one frame, the last counts.
  std::map<int64_t, int64_t> beginning, ending;  // a transition's start (end): its length
  for (auto [start, end] : transitions) {
    beginning[start] = end - start;
    ending[end] = end - start;
  }
  // The first picture clip of each material and record stretch.
  std::map<std::tuple<int64_t, int64_t, int64_t, int64_t, int64_t>, const Edit*> pictures;
  for (Edit& edit : video) {
    if (auto found = beginning.find(edit.start); found != beginning.end()) edit.fadeIn = found->second;
    if (auto found = ending.find(edit.end); found != ending.end()) edit.fadeOut = found->second;
    pictures.try_emplace(edit.Material(), &edit);
  }
  std::vector<AudioDifference> differences;
  for (const auto& [channel, clip] : audio) {
    const Edit& edit = clip;
    auto picture = pictures.find(edit.Material());
    // A clip that plays as its picture is written with it and takes its
    // dissolves; any other is written on its own, with cuts only. The place
    // is where the fade that changes begins.
    Edit taken = picture != pictures.end() ? *picture->second : Edit{};
    if (edit.fadeIn != taken.fadeIn) differences.push_back({channel, edit.start});
    if (edit.fadeOut != taken.fadeOut)
      differences.push_back({channel, edit.end - std::max(edit.fadeOut, taken.fadeOut)});
  }
  std::sort(differences.begin(), differences.end(), [](const AudioDifference& a, const AudioDifference& b) {
    return std::tie(a.recordStart, a.channel) < std::tie(b.recordStart, b.channel);
  });
  // The two clips of a crossfade differ at one place.
  auto same = [](const AudioDifference& a, const AudioDifference& b) {
    return a.recordStart == b.recordStart && a.channel == b.channel;
  };
  differences.erase(std::unique(differences.begin(), differences.end(), same), differences.end());
  return differences;
}
