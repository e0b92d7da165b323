#include "app/project/ProjectParts.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <set>
#include <string_view>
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

/// A key of the document as JSON text: as it stands between quotes, unless
/// it holds what must be escaped.
std::string QuotedKey(std::string_view key) {
  bool plain = std::all_of(key.begin(), key.end(), [](char c) {
    return c != '"' && c != '\\' && static_cast<unsigned char>(c) >= 0x20;
  });
  return plain ? "\"" + std::string(key) + "\"" : json(std::string(key)).dump();
}

/// `item` moved to `start` and `end`, its other fields as they were.
std::string MovedItem(simdjson::dom::element item, int32_t start, int32_t end) {
  std::string moved = "{";
  for (simdjson::dom::key_value_pair field : item.get_object()) {
    if (moved.size() > 1) moved += ",";
    moved += QuotedKey(field.key) + ":";
    if (field.key == "start") {
      moved += std::to_string(start);
    } else if (field.key == "end") {
      moved += std::to_string(end);
    } else {
      moved += simdjson::minify(field.value);
    }
  }
  return moved + "}";
}

}  // namespace

ProjectParts::ProjectParts(const json& project) : ProjectParts(simdjson::padded_string(project.dump())) {}

std::unique_ptr<ProjectParts> ProjectParts::OfText(const std::string& text) {
  std::unique_ptr<ProjectParts> parts(new ProjectParts(simdjson::padded_string(text)));
  if (!parts->parsed_) return nullptr;
  return parts;
}

ProjectParts::ProjectParts(simdjson::padded_string text) : text_(std::move(text)) {
  simdjson::dom::element root;
  if (parser_.parse(text_).get(root) != simdjson::SUCCESS || !root.is_object()) return;
  parsed_ = true;
  // Every part starts from the project without its items and clips.
  head_ = "{";
  simdjson::dom::element tracks;
  for (simdjson::dom::key_value_pair field : root.get_object()) {
    if (field.key == "tracks") {
      tracks = field.value;
    } else if (field.key == "clips") {
      if (field.value.is_array())
        clips_.assign(field.value.get_array().begin(), field.value.get_array().end());
    } else if (field.key == "timelineEnd") {
      end_ = static_cast<int32_t>(field.value.get_int64().value_unsafe());
    } else {
      head_ += QuotedKey(field.key) + ":" + simdjson::minify(field.value) + ",";
    }
  }
  std::vector<int32_t> videoStarts;
  std::vector<std::pair<int32_t, int32_t>> spans;
  if (tracks.is_array()) {
    for (simdjson::dom::element track : tracks.get_array()) {
      std::string& head = trackHeads_.emplace_back("{");
      std::vector<simdjson::dom::element>& items = items_.emplace_back();
      std::vector<Placed>& placed = placed_.emplace_back();
      std::string_view type;
      for (simdjson::dom::key_value_pair field : track.get_object()) {
        if (field.key == "items") {
          items.assign(field.value.get_array().begin(), field.value.get_array().end());
        } else {
          if (field.key == "type") type = field.value.get_string().value_unsafe();
          head += QuotedKey(field.key) + ":" + simdjson::minify(field.value) + ",";
        }
      }
      transitionTracks_.push_back(type == ProjectTrackType::kTransition);
      bool video = type == ProjectTrackType::kVideo;
      for (size_t i = 0; i < items.size(); ++i) {
        Placed item{static_cast<int32_t>(items[i]["start"].get_int64().value_unsafe()),
                    static_cast<int32_t>(items[i]["end"].get_int64().value_unsafe()), i};
        placed.push_back(item);
        spans.emplace_back(item.start, item.end);
        end_ = std::max(end_, item.end);
        if (video && item.start > 0) videoStarts.push_back(item.start);
      }
      std::sort(placed.begin(), placed.end(),
                [](const Placed& a, const Placed& b) { return a.start < b.start; });
    }
  }
  std::sort(videoStarts.begin(), videoStarts.end());
  videoStarts.erase(std::unique(videoStarts.begin(), videoStarts.end()), videoStarts.end());
  for (size_t i = 0; i < clips_.size(); ++i)
    clipsById_[clips_[i]["id"].get_int64().value_unsafe()].push_back(i);
  places_ = PlacesOf(videoStarts, std::move(spans));
}

int64_t ProjectParts::FreeClipId(int64_t* next) const {
  for (; *next <= kLargestClipId; ++*next) {
    if (*next != kReservedClipId && !clipsById_.contains(*next)) return (*next)++;
  }
  return kReservedClipId;
}

json ProjectParts::Part(int32_t from, int32_t to, std::vector<ShortenedItem>* shortened) const {
  return json::parse(PartText(from, to, shortened));
}

std::string ProjectParts::PartText(int32_t from, int32_t to, std::vector<ShortenedItem>* shortened) const {
  std::string part = head_;
  std::set<size_t> clipPlaces;
  std::string advancedClips;
  int64_t nextId = kInt16Range.low;
  std::string tracks;
  for (size_t t = 0; t < placed_.size(); ++t) {
    const std::vector<Placed>& placed = placed_[t];
    bool transitions = transitionTracks_[t];
    auto first = std::lower_bound(placed.begin(), placed.end(), from,
                                  [](const Placed& item, int32_t frame) { return item.start < frame; });
    // Items of a track never overlap: only the one before can run across `from`.
    if (first != placed.begin() && std::prev(first)->end > from) --first;
    // The items in the part, in the track's own order.
    std::vector<const Placed*> inPart;
    for (auto item = first; item != placed.end() && item->start < to; ++item) inPart.push_back(&*item);
    std::sort(inPart.begin(), inPart.end(),
              [](const Placed* a, const Placed* b) { return a->index < b->index; });
    std::string items;
    for (const Placed* item : inPart) {
      simdjson::dom::element source = items_[t][item->index];
      int32_t start = std::max(item->start, from);
      int32_t end = std::min(item->end, to);
      if (!items.empty()) items += ",";
      auto clip = clipsById_.find(source["clip"].get_int64().value_unsafe());
      bool kept = clip == clipsById_.end() || start == item->start || transitions;
      if (kept && clip != clipsById_.end()) clipPlaces.insert(clip->second.begin(), clip->second.end());
      if (start == item->start && end == item->end) {
        items += MovedItem(source, start - from, end - from);
        continue;
      }
      // Cut at an end of the part.
      json moved = json::parse(simdjson::minify(source));
      moved["start"] = start - from;
      moved["end"] = end - from;
      if (moved.contains(ProjectKey::kCurve) && moved[ProjectKey::kCurve].is_object()) {
        moved[ProjectKey::kCurve] =
            CutCurve(moved[ProjectKey::kCurve], start - item->start, end - item->start);
      }
      if (transitions && shortened != nullptr) {
        const json& effect = moved.value(ProjectKey::kEffect, json::object());
        shortened->push_back({effect.value(ProjectKey::kCode, ""), item->start, item->end, start, end});
      }
      int64_t id = kept ? kReservedClipId : FreeClipId(&nextId);
      if (id == kReservedClipId && !kept) clipPlaces.insert(clip->second.begin(), clip->second.end());
      if (id != kReservedClipId) {
        json original = json::parse(simdjson::minify(clips_[clip->second.front()]));
        advancedClips += "," + AdvancedClip(std::move(original), id, start - item->start).dump();
        moved["clip"] = id;
      }
      items += moved.dump();
    }
    tracks += (t == 0 ? "" : ",") + trackHeads_[t] + "\"items\":[" + items + "]}";
  }
  // The clips the part plays, in the project's order: the first of an id
  // stays the first. Clips of items cut at `from` follow.
  std::string clips;
  for (size_t place : clipPlaces) clips += (clips.empty() ? "" : ",") + simdjson::minify(clips_[place]);
  if (clips.empty() && !advancedClips.empty()) advancedClips.erase(0, 1);
  // The part lasts to its end, black included, so that the next one starts
  // at the record time where it ends.
  part += "\"clips\":[" + clips + advancedClips + "],\"tracks\":[" + tracks +
          "],\"timelineEnd\":" + std::to_string(to - from) + "}";
  return part;
}
