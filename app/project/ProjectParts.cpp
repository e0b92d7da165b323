#include "app/project/ProjectParts.h"

#include <algorithm>
#include <set>
#include <utility>

using nlohmann::json;

namespace {

/// Where a track can be cut: the starts of the video items that no item of
/// any track (`spans`, sorted) runs across.
std::vector<int32_t> PlacesOf(const std::set<int32_t>& videoStarts,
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

}  // namespace

ProjectParts::ProjectParts(json project) : project_(std::move(project)) {
  skeleton_ = project_;
  if (skeleton_.contains("clips")) skeleton_["clips"] = json::array();
  end_ = project_.value("timelineEnd", 0);
  std::set<int32_t> videoStarts;
  std::vector<std::pair<int32_t, int32_t>> spans;
  json& tracks = skeleton_["tracks"];
  if (!tracks.is_array()) tracks = json::array();
  for (json& track : tracks) {
    std::vector<Placed>& placed = placed_.emplace_back();
    if (!track.contains("items")) continue;
    const json& items = track.at("items");
    bool video = track.value("type", "") == "video";
    for (size_t i = 0; i < items.size(); ++i) {
      Placed item{items[i].at("start").get<int32_t>(), items[i].at("end").get<int32_t>(), i};
      placed.push_back(item);
      spans.emplace_back(item.start, item.end);
      end_ = std::max(end_, item.end);
      if (video && item.start > 0) videoStarts.insert(item.start);
    }
    std::sort(placed.begin(), placed.end(),
              [](const Placed& a, const Placed& b) { return a.start < b.start; });
    track["items"] = json::array();
  }
  const json& clips = project_.value("clips", json::array());
  for (size_t i = 0; i < clips.size(); ++i) clipsById_[clips[i].at("id").get<int64_t>()].push_back(i);
  places_ = PlacesOf(videoStarts, std::move(spans));
}

json ProjectParts::Part(int32_t from, int32_t to) const {
  json part = skeleton_;
  std::set<size_t> clipPlaces;
  for (size_t t = 0; t < placed_.size(); ++t) {
    const std::vector<Placed>& placed = placed_[t];
    json& items = part["tracks"][t]["items"];
    const json& source = project_["tracks"][t]["items"];
    auto first = std::lower_bound(placed.begin(), placed.end(), from,
                                  [](const Placed& item, int32_t frame) { return item.start < frame; });
    // The items in the part, in the track's own order.
    std::vector<const Placed*> inPart;
    for (auto item = first; item != placed.end() && item->start < to; ++item) {
      if (item->end <= to) inPart.push_back(&*item);
    }
    std::sort(inPart.begin(), inPart.end(),
              [](const Placed* a, const Placed* b) { return a->index < b->index; });
    for (const Placed* item : inPart) {
      json moved = source[item->index];
      moved["start"] = item->start - from;
      moved["end"] = item->end - from;
      auto clip = clipsById_.find(moved.at("clip").get<int64_t>());
      if (clip != clipsById_.end()) clipPlaces.insert(clip->second.begin(), clip->second.end());
      items.push_back(std::move(moved));
    }
  }
  // The clips the part plays, in the project's order: the first of an id stays the first.
  for (size_t place : clipPlaces) part["clips"].push_back(project_["clips"][place]);
  // The part lasts to its end, black included, so that the next one starts
  // at the record time where it ends.
  part["timelineEnd"] = to - from;
  return part;
}
