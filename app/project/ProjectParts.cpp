#include "app/project/ProjectParts.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <set>
#include <utility>

#include "app/project/ProjectFormat.h"

using nlohmann::json;

namespace {

/// Where a track can be cut: the starts of the video items (`videoStarts`,
/// sorted, each once) that no item of any track (`spans`) runs across.
std::vector<int32_t> PlacesOf(const std::vector<int32_t>& videoStarts,
                              std::vector<std::pair<int32_t, int32_t>> spans) {
  std::sort(spans.begin(), spans.end());
  std::vector<int32_t> places;
  size_t next = 0;
  int32_t reach = 0;  // the latest end of the spans that start before the place looked at
  for (int32_t start : videoStarts) {
    while (next < spans.size() && spans[next].first < start) reach = std::max(reach, spans[next++].second);
    if (reach <= start) places.push_back(start);
  }
  return places;
}

/// The level of a curve's `points` at `time` (item frames, inside the
/// curve), on the line between its neighbours, rounded. Where the curve steps
/// at `time`, the level after the step when `after`, else the one before.
int64_t LevelAt(const json& points, int64_t time, bool after) {
  size_t next = 0;  // the first point past `time`, or at it when !after
  while (next < points.size() &&
         (after ? points[next][0].get<int64_t>() <= time : points[next][0].get<int64_t>() < time)) {
    ++next;
  }
  if (after && next > 0 && points[next - 1][0].get<int64_t>() == time) return points[next - 1][1];
  if (next == points.size()) return points.back()[1];
  if (next == 0 || points[next][0].get<int64_t>() == time) return points[next][1];
  int64_t t0 = points[next - 1][0], t1 = points[next][0];
  int64_t l0 = points[next - 1][1], l1 = points[next][1];
  return l0 + std::llround(static_cast<double>(l1 - l0) * static_cast<double>(time - t0) /
                           static_cast<double>(t1 - t0));
}

/// `curve` from item frame `from` to `to`, starting at 0: its points between
/// them as they were, its levels at the ends as the curve had them there.
json CutCurve(const json& curve, int64_t from, int64_t to) {
  const json& points = curve.at(ProjectKey::kPoints);
  json kept = json::array();
  kept.push_back({0, LevelAt(points, from, true)});
  for (const json& point : points) {
    int64_t time = point[0];
    if (time > from && time < to) kept.push_back({time - from, point[1]});
  }
  kept.push_back({to - from, LevelAt(points, to, false)});
  json cut = curve;
  cut[ProjectKey::kPoints] = std::move(kept);
  return cut;
}

/// `clip` with `id`, playing from `played` record frames further on: as far
/// as its media went at its speed, shown as the module shows a source under
/// a speed.
json AdvancedClip(json clip, int64_t id, int64_t played) {
  int64_t percent = clip.value(ProjectKey::kSpeed, 100);
  if (percent == 0) percent = 100;  // the module plays a speed of 0 as no speed
  int64_t in = clip.value(ProjectKey::kIn, 0);
  int64_t source = in * percent / 100 + std::llround(static_cast<double>(played * percent) / 100.0);
  bool off = false;
  clip[ProjectKey::kId] = id;
  clip[ProjectKey::kIn] = ClipIn(source, static_cast<int>(percent), &off);
  return clip;
}

}  // namespace

ProjectParts::ProjectParts(json project) : project_(std::move(project)) {
  // Every part starts from the project without its items and clips.
  for (const auto& [key, value] : project_.items()) {
    if (key != "tracks" && key != "clips") skeleton_[key] = value;
  }
  if (project_.contains("clips")) skeleton_["clips"] = json::array();
  json& tracks = skeleton_["tracks"] = json::array();
  end_ = project_.value("timelineEnd", 0);
  std::vector<int32_t> videoStarts;
  std::vector<std::pair<int32_t, int32_t>> spans;
  static const json kNone = json::array();
  const json& given =
      project_.contains("tracks") && project_["tracks"].is_array() ? project_["tracks"] : kNone;
  for (const json& track : given) {
    json& shell = tracks.emplace_back(json::object());
    for (const auto& [key, value] : track.items()) {
      if (key != "items") shell[key] = value;
    }
    shell["items"] = json::array();
    std::vector<Placed>& placed = placed_.emplace_back();
    if (!track.contains("items")) continue;
    const json& items = track.at("items");
    bool video = track.value("type", "") == "video";
    for (size_t i = 0; i < items.size(); ++i) {
      Placed item{items[i].at("start").get<int32_t>(), items[i].at("end").get<int32_t>(), i};
      placed.push_back(item);
      spans.emplace_back(item.start, item.end);
      end_ = std::max(end_, item.end);
      if (video && item.start > 0) videoStarts.push_back(item.start);
    }
    std::sort(placed.begin(), placed.end(),
              [](const Placed& a, const Placed& b) { return a.start < b.start; });
  }
  std::sort(videoStarts.begin(), videoStarts.end());
  videoStarts.erase(std::unique(videoStarts.begin(), videoStarts.end()), videoStarts.end());
  if (project_.contains("clips")) {
    const json& clips = project_["clips"];
    for (size_t i = 0; i < clips.size(); ++i) clipsById_[clips[i].at("id").get<int64_t>()].push_back(i);
  }
  places_ = PlacesOf(videoStarts, std::move(spans));
}

int64_t ProjectParts::FreeClipId(int64_t* next) const {
  for (; *next <= kLargestClipId; ++*next) {
    if (*next != kReservedClipId && !clipsById_.contains(*next)) return (*next)++;
  }
  return kReservedClipId;
}

json ProjectParts::Part(int32_t from, int32_t to, std::vector<ShortenedItem>* shortened) const {
  json part = skeleton_;
  std::set<size_t> clipPlaces;
  json advancedClips = json::array();
  int64_t nextId = kInt16Range.low;
  for (size_t t = 0; t < placed_.size(); ++t) {
    const std::vector<Placed>& placed = placed_[t];
    json& items = part["tracks"][t]["items"];
    const json& track = project_["tracks"][t];
    const json& source = track["items"];
    bool transitions = track.value(ProjectKey::kType, "") == ProjectTrackType::kTransition;
    auto first = std::lower_bound(placed.begin(), placed.end(), from,
                                  [](const Placed& item, int32_t frame) { return item.start < frame; });
    // Items of a track never overlap: only the one before can run across `from`.
    if (first != placed.begin() && std::prev(first)->end > from) --first;
    // The items in the part, in the track's own order.
    std::vector<const Placed*> inPart;
    for (auto item = first; item != placed.end() && item->start < to; ++item) inPart.push_back(&*item);
    std::sort(inPart.begin(), inPart.end(),
              [](const Placed* a, const Placed* b) { return a->index < b->index; });
    for (const Placed* item : inPart) {
      json moved = source[item->index];
      int32_t start = std::max(item->start, from);
      int32_t end = std::min(item->end, to);
      bool cut = start != item->start || end != item->end;
      moved["start"] = start - from;
      moved["end"] = end - from;
      if (cut && moved.contains(ProjectKey::kCurve) && moved[ProjectKey::kCurve].is_object()) {
        moved[ProjectKey::kCurve] =
            CutCurve(moved[ProjectKey::kCurve], start - item->start, end - item->start);
      }
      if (cut && transitions && shortened != nullptr) {
        const json& effect = moved.value(ProjectKey::kEffect, json::object());
        shortened->push_back({effect.value(ProjectKey::kCode, ""), item->start, item->end, start, end});
      }
      auto clip = clipsById_.find(moved.at("clip").get<int64_t>());
      if (clip == clipsById_.end()) {
        items.push_back(std::move(moved));
        continue;
      }
      int64_t id = start > item->start && !transitions ? FreeClipId(&nextId) : kReservedClipId;
      if (id == kReservedClipId) {
        clipPlaces.insert(clip->second.begin(), clip->second.end());
      } else {
        advancedClips.push_back(
            AdvancedClip(project_["clips"][clip->second.front()], id, start - item->start));
        moved["clip"] = id;
      }
      items.push_back(std::move(moved));
    }
  }
  // The clips the part plays, in the project's order: the first of an id
  // stays the first. Clips of items cut at `from` follow.
  for (size_t place : clipPlaces) part["clips"].push_back(project_["clips"][place]);
  for (json& clip : advancedClips) part["clips"].push_back(std::move(clip));
  // The part lasts to its end, black included, so that the next one starts
  // at the record time where it ends.
  part["timelineEnd"] = to - from;
  return part;
}
