#include "app/project/ProjectParts.h"

#include <algorithm>
#include <set>
#include <utility>

using nlohmann::json;

namespace {

int32_t StartOf(const json& item) { return item.at("start").get<int32_t>(); }
int32_t EndOf(const json& item) { return item.at("end").get<int32_t>(); }

/// The items of every track, or none when the document has no tracks.
template <typename Visit>
void ForEachItem(const json& project, Visit visit) {
  if (!project.contains("tracks")) return;
  for (const json& track : project.at("tracks")) {
    if (!track.contains("items")) continue;
    for (const json& item : track.at("items")) visit(track, item);
  }
}

}  // namespace

std::vector<int32_t> CutPlaces(const json& project) {
  std::set<int32_t> starts;
  std::vector<std::pair<int32_t, int32_t>> spans;
  ForEachItem(project, [&](const json& track, const json& item) {
    spans.emplace_back(StartOf(item), EndOf(item));
    if (track.value("type", "") == "video" && StartOf(item) > 0) starts.insert(StartOf(item));
  });
  // Sweep the spans in order of start: a start is a place unless a span
  // begun before it ends after it.
  std::sort(spans.begin(), spans.end());
  std::vector<int32_t> places;
  size_t next = 0;
  int32_t reach = 0;  // the latest end of the spans that start before the place looked at
  for (int32_t start : starts) {
    while (next < spans.size() && spans[next].first < start) reach = std::max(reach, spans[next++].second);
    if (reach <= start) places.push_back(start);
  }
  return places;
}

json ProjectPart(const json& project, int32_t from, int32_t to) {
  json part = project;
  for (json& track : part["tracks"]) {
    if (!track.contains("items")) continue;
    json items = json::array();
    for (const json& item : track.at("items")) {
      if (StartOf(item) < from || EndOf(item) > to) continue;
      json moved = item;
      moved["start"] = StartOf(item) - from;
      moved["end"] = EndOf(item) - from;
      items.push_back(std::move(moved));
    }
    track["items"] = std::move(items);
  }
  // The part lasts to its end, black included, so that the next one starts
  // at the record time where it ends.
  part["timelineEnd"] = to - from;
  return part;
}

int32_t ProjectEnd(const json& project) {
  int32_t end = project.value("timelineEnd", 0);
  ForEachItem(project, [&end](const json&, const json& item) { end = std::max(end, EndOf(item)); });
  return end;
}
