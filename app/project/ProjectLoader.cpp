#include "app/project/ProjectLoader.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string_view>
#include <vector>

#include "app/text/Charset.h"
#include "app/text/TimeCodes.h"

namespace {

using Json = nlohmann::ordered_json;  // keeps the file's order, so the first fault is reported

/// Why the file is refused: where, and what is wrong there. Thrown only
/// inside this file and turned into the loader's message.
struct Refusal {
  std::string place;
  std::string what;
};

[[noreturn]] void Refuse(const std::string& place, const std::string& what) { throw Refusal{place, what}; }

/// Inclusive range of an integer field, from the width that stores it.
struct Range {
  int64_t low, high;
};
constexpr Range kInt16{-32768, 32767};
constexpr Range kInt32{-2147483648LL, 2147483647LL};
constexpr Range kFileId{-32768, 65535};  // the low 16 bits are the id, read either way
constexpr Range kFrameRate{1, 255};

constexpr size_t kReelBytes = 16;
constexpr size_t kModulePathBytes = 259;
constexpr size_t kEffectCodeBytes = 4;
constexpr int kMaxSuperimposeTracks = 100;  // the EDL workspace has lists for no more
constexpr int kMaxAudioTracks = 102;
constexpr int16_t kReservedClipId = -1;  // the host's lookups use -1 for "by index"

enum class TrackType { kVideo, kTransition, kSuperimpose, kAudio };

/// A value of the file with its JSON path ("" for the top level).
struct Node {
  const Json& value;
  std::string path;
};

std::string PlaceOf(const Node& node) { return node.path.empty() ? "top level" : node.path; }

Node Field(const Node& node, const std::string& key) {
  return Node{node.value.at(key), node.path.empty() ? key : node.path + "." + key};
}

Node Element(const Node& node, size_t i) {
  return Node{node.value.at(i), node.path + "[" + std::to_string(i) + "]"};
}

/// The field `key` of an object, when it is there.
std::optional<Node> Optional(const Node& node, const char* key) {
  if (!node.value.contains(key)) return std::nullopt;
  return Field(node, key);
}

Node Required(const Node& node, const char* key) {
  if (!node.value.contains(key)) Refuse(PlaceOf(node), std::string("missing required field \"") + key + "\"");
  return Field(node, key);
}

std::string Describe(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return "a boolean";
    case Json::value_t::string:
      return "a string";
    case Json::value_t::array:
      return "an array";
    case Json::value_t::object:
      return "an object";
    case Json::value_t::number_float:
      return "the number " + value.dump();
    default:
      return "an integer";
  }
}

void Expect(const Node& node, bool ok, const char* expected) {
  if (!ok) Refuse(PlaceOf(node), std::string("expected ") + expected + ", found " + Describe(node.value));
}

/// An object whose fields are all among `fields`.
void CheckObject(const Node& node, std::initializer_list<std::string_view> fields) {
  Expect(node, node.value.is_object(), "an object");
  for (const auto& [key, value] : node.value.items()) {
    if (std::find(fields.begin(), fields.end(), key) != fields.end()) continue;
    std::string known;
    for (std::string_view field : fields) known += (known.empty() ? "" : ", ") + std::string(field);
    Refuse(Field(node, key).path, "unknown field (the fields here are " + known + ")");
  }
}

int64_t Integer(const Node& node, Range range) {
  Expect(node, node.value.is_number_integer(), "an integer");
  bool tooLarge =
      node.value.is_number_unsigned() && node.value.get<uint64_t>() > static_cast<uint64_t>(range.high);
  int64_t value = tooLarge ? 0 : node.value.get<int64_t>();
  if (tooLarge || value < range.low || value > range.high) {
    Refuse(PlaceOf(node), node.value.dump() + " is outside the field's range " + std::to_string(range.low) +
                              " to " + std::to_string(range.high));
  }
  return value;
}

bool Flag(const Node& node) {
  Expect(node, node.value.is_boolean(), "true or false");
  return node.value.get<bool>();
}

bool OptionalFlag(const Node& node, const char* key) {
  std::optional<Node> flag = Optional(node, key);
  return flag && Flag(*flag);
}

std::string Text(const Node& node) {
  Expect(node, node.value.is_string(), "a string");
  return node.value.get<std::string>();
}

/// A text in the module's 8-bit character set, at most `limit` bytes long.
std::string Text8(const Node& node, size_t limit) {
  std::string utf8 = Text(node);
  std::optional<std::string> text = Utf8To1252(utf8);
  if (!text) Refuse(PlaceOf(node), "not valid UTF-8");
  if (text->size() > limit) {
    Refuse(PlaceOf(node), "\"" + utf8 + "\" is " + std::to_string(text->size()) +
                              " bytes in the 8-bit character set; at most " + std::to_string(limit) + " fit");
  }
  return *text;
}

std::vector<uint8_t> BytesOf(const std::string& text) {
  return std::vector<uint8_t>(text.begin(), text.end());
}

/// A clip id: 16-bit, and not the id the host's lookups reserve.
int64_t ClipId(const Node& node) {
  int64_t id = Integer(node, kInt16);
  if (id == kReservedClipId) Refuse(PlaceOf(node), "clip id -1 is reserved by the host");
  return id;
}

/// Calls `load` with each element of the array `key`, when there is one.
template <typename Load>
void ForEachElement(const Node& node, const char* key, Load load) {
  std::optional<Node> array = Optional(node, key);
  if (!array) return;
  Expect(*array, array->value.is_array(), "an array");
  for (size_t i = 0; i < array->value.size(); ++i) load(Element(*array, i), i);
}

// --- time codes -------------------------------------------------------------

void CheckTimecodeField(const Node& node, int64_t value, int64_t limit, const char* name) {
  if (value >= limit) {
    Refuse(PlaceOf(node), "\"" + node.value.get<std::string>() + "\": " + name + " must be 0 to " +
                              std::to_string(limit - 1));
  }
}

/// Frames and drop-frame flag of "HH:MM:SS:FF" (";" before the frames: drop-frame).
std::pair<int64_t, bool> TimecodeText(const Node& node, int rate) {
  std::string text = node.value.get<std::string>();
  std::optional<TimecodeFields> fields = ParseTimecode(text);
  auto separators =
      std::count_if(text.begin(), text.end(), [](char c) { return c == ':' || c == ';' || c == '.'; });
  if (!fields || separators != 3) {  // all four fields, not a shorter typed form
    Refuse(PlaceOf(node), "\"" + text + "\" is not a time code of the form HH:MM:SS:FF");
  }
  CheckTimecodeField(node, fields->hours, 24, "hours");
  CheckTimecodeField(node, fields->minutes, 60, "minutes");
  CheckTimecodeField(node, fields->seconds, 60, "seconds");
  CheckTimecodeField(node, fields->frames, rate, "frames");
  return {FramesOf(*fields, rate, fields->dropSeparator), fields->dropSeparator};
}

/// The TIMB payload: frames, drop-frame byte, and our host's time base (the rate itself).
std::vector<uint8_t> TimecodePayload(const Node& node, int rate) {
  std::pair<int64_t, bool> time;
  if (node.value.is_string()) {
    time = TimecodeText(node, rate);
  } else {
    Expect(node, node.value.is_object(), "a time code text or an object");
    CheckObject(node, {"frames", "dropFrame"});
    time = {Integer(Required(node, "frames"), kInt32), OptionalFlag(node, "dropFrame")};
  }
  return PayloadWriter().Int32(time.first).Byte(time.second ? 1 : 0).Byte(rate).Take();
}

// --- the tree -----------------------------------------------------------------

/// The project being built, with the tracks' running counts.
struct Project {
  ChunkStore& store;
  int rate;
  ChunkRef trkb, clpb, filb;
  int superimposeTracks = 0;
  int audioTracks = 0;
};

void LoadFile(const Node& file, Project& p) {
  CheckObject(file, {"id", "reel", "timecode", "module"});
  auto id = static_cast<int32_t>(Integer(Required(file, "id"), kFileId));
  ChunkRef chunk = p.store.Add(p.filb, MakeTag("FILE"), id);
  if (auto reel = Optional(file, "reel")) {
    p.store.Add(chunk, MakeTag("REEL"), 0, BytesOf(Text8(*reel, kReelBytes)));
  }
  if (auto time = Optional(file, "timecode")) {
    p.store.Add(chunk, MakeTag("TIMB"), 0, TimecodePayload(*time, p.rate));
  }
  if (auto module = Optional(file, "module")) {
    p.store.Add(chunk, MakeTag("DOSF"), 0, BytesOf(Text8(*module, kModulePathBytes) + '\0'));
  }
}

void LoadClip(const Node& clip, Project& p) {
  CheckObject(clip, {"id", "file", "in", "speed"});
  auto id = static_cast<int32_t>(ClipId(Required(clip, "id")));
  int64_t file = Integer(Required(clip, "file"), kFileId);
  int64_t in = Integer(Required(clip, "in"), kInt32);
  ChunkRef chunk =
      p.store.Add(p.clpb, MakeTag("CLIP"), id, PayloadWriter().Int16(file).Int32(in).Int32(0).Take());
  if (auto speed = Optional(clip, "speed")) {
    p.store.Add(chunk, MakeTag("RATE"), 0, PayloadWriter().Int16(Integer(*speed, kInt16)).Take());
  }
}

TrackType TrackTypeOf(const Node& node) {
  std::string type = Text(node);
  if (type == "video") return TrackType::kVideo;
  if (type == "transition") return TrackType::kTransition;
  if (type == "superimpose") return TrackType::kSuperimpose;
  if (type == "audio") return TrackType::kAudio;
  Refuse(PlaceOf(node), "unknown track type \"" + type + "\" (video, transition, superimpose or audio)");
}

void LoadEffect(const Node& effect, ChunkStore& store, ChunkRef trec) {
  CheckObject(effect, {"code", "toVideoA"});
  std::vector<uint8_t> options(6, 0);
  options[1] = OptionalFlag(effect, "toVideoA") ? 1 : 0;
  ChunkRef fxop = store.Add(trec, MakeTag("FXOP"), 0, options);
  std::optional<Node> code = Optional(effect, "code");
  if (!code) return;
  std::string text = Text8(*code, SIZE_MAX);
  if (text.size() != kEffectCodeBytes) {
    Refuse(code->path, "\"" + code->value.get<std::string>() + "\" is " + std::to_string(text.size()) +
                           " bytes; an effect code is exactly 4");
  }
  store.Add(fxop, MakeTag("FXDF"), 0, BytesOf(text));
}

/// One curve point [time, level].
std::pair<int64_t, int64_t> CurvePoint(const Node& point) {
  const Json& v = point.value;
  if (!v.is_array() || v.size() != 2 || !v[0].is_number_integer() || !v[1].is_number_integer()) {
    Refuse(point.path, "a curve point is a pair of integers [time, level], found " + v.dump());
  }
  return {Integer(Element(point, 0), kInt32), Integer(Element(point, 1), kInt16)};
}

/// The points of a curve over an item of `length` frames: from 0 to the length, never going back.
std::vector<std::pair<int64_t, int64_t>> CurvePoints(const Node& points, int64_t length) {
  Expect(points, points.value.is_array(), "an array");
  if (points.value.size() < 2) {
    Refuse(points.path, "a curve needs at least two points, found " + std::to_string(points.value.size()));
  }
  std::vector<std::pair<int64_t, int64_t>> result;
  for (size_t k = 0; k < points.value.size(); ++k) {
    Node point = Element(points, k);
    auto [time, level] = CurvePoint(point);
    std::string place = Element(point, 0).path;
    if (k == 0 && time != 0)
      Refuse(place, "the first point must be at time 0, found " + std::to_string(time));
    if (k > 0 && time < result.back().first) {
      Refuse(place, "time " + std::to_string(time) + " goes back before the previous point's " +
                        std::to_string(result.back().first));
    }
    result.emplace_back(time, level);
  }
  if (result.back().first != length) {
    Refuse(Element(Element(points, result.size() - 1), 0).path,
           "the last point must be at the item's length " + std::to_string(length) +
               " (end - start), found " + std::to_string(result.back().first));
  }
  return result;
}

/// RBND with its RPNT points; absent: the clip's default curve; null: no curve.
void LoadCurve(const std::optional<Node>& curve, TrackType type, int64_t length, ChunkStore& store,
               ChunkRef trec) {
  if (curve && curve->value.is_null()) return;
  // Fully opaque (of 10) or 0 dB (level 10 of 20), as a host gives every such clip.
  int64_t max = type == TrackType::kSuperimpose ? 10 : 20;
  std::vector<std::pair<int64_t, int64_t>> points = {{0, 10}, {length, 10}};
  if (curve) {
    CheckObject(*curve, {"max", "points"});
    max = Integer(Required(*curve, "max"), kInt16);
    points = CurvePoints(Required(*curve, "points"), length);
  }
  ChunkRef rbnd = store.Add(trec, MakeTag("RBND"), 0, PayloadWriter().Int16(max).Take());
  for (size_t k = 0; k < points.size(); ++k) {
    store.Add(rbnd, MakeTag("RPNT"), static_cast<int32_t>(k),
              PayloadWriter().Int32(points[k].first).Int16(points[k].second).Take());
  }
}

/// A field that only items of some track types have.
std::optional<Node> ItemField(const Node& item, const char* key, bool allowed, const char* whose) {
  std::optional<Node> field = Optional(item, key);
  if (field && !allowed) Refuse(field->path, std::string("only ") + whose + " items have " + key);
  return field;
}

/// An item's interval on the timeline.
struct Span {
  int64_t start, end;
  size_t index;
};

Span LoadItem(const Node& item, size_t index, TrackType type, ChunkStore& store, ChunkRef trak) {
  CheckObject(item, {"clip", "start", "end", "effect", "keyType", "curve"});
  int64_t clip = ClipId(Required(item, "clip"));
  Node startNode = Required(item, "start");
  int64_t start = Integer(startNode, kInt32);
  if (start < 0) Refuse(startNode.path, "start " + std::to_string(start) + " is negative");
  Node endNode = Required(item, "end");
  int64_t end = Integer(endNode, kInt32);
  if (end <= start) {
    Refuse(endNode.path,
           "end " + std::to_string(end) + " is not greater than start " + std::to_string(start));
  }
  ChunkRef trec = store.Add(trak, MakeTag("TREC"), static_cast<int32_t>(index),
                            PayloadWriter().Int16(clip).Int32(start).Int32(end).Take());
  bool superimpose = type == TrackType::kSuperimpose;
  if (auto effect = ItemField(item, "effect", type == TrackType::kTransition, "transition")) {
    LoadEffect(*effect, store, trec);
  }
  if (auto keyType = ItemField(item, "keyType", superimpose, "superimpose")) {
    store.Add(trec, MakeTag("OVER"), 0, PayloadWriter().Int16(Integer(*keyType, kInt16)).Take());
  }
  bool hasCurve = superimpose || type == TrackType::kAudio;
  std::optional<Node> curve = ItemField(item, "curve", hasCurve, "superimpose and audio");
  if (hasCurve) LoadCurve(curve, type, end - start, store, trec);
  return Span{start, end, index};
}

/// Refuses two items of one track that share a frame, in whatever order they come.
void CheckOverlaps(const Node& items, std::vector<Span> spans) {
  std::stable_sort(spans.begin(), spans.end(),
                   [](const Span& a, const Span& b) { return a.start < b.start; });
  size_t reaching = 0;  // of the spans before k, the one that ends last
  for (size_t k = 1; k < spans.size(); ++k) {
    if (spans[k].start < spans[reaching].end) {
      bool kIsLater = spans[k].index > spans[reaching].index;
      const Span& later = kIsLater ? spans[k] : spans[reaching];
      const Span& earlier = kIsLater ? spans[reaching] : spans[k];
      Refuse(Element(items, later.index).path,
             "overlaps " + Element(items, earlier.index).path + " (frames " + std::to_string(earlier.start) +
                 " to " + std::to_string(earlier.end) + "); a track plays one clip at a time");
    }
    if (spans[k].end > spans[reaching].end) reaching = k;
  }
}

/// The FSUP or FAUD child of a superimpose or audio track, within the workspace's limits.
void LoadTrackKind(const Node& track, TrackType type, Project& p, ChunkRef trak) {
  std::optional<Node> channels = Optional(track, "channels");
  if (channels && type != TrackType::kAudio) Refuse(channels->path, "only audio tracks have channels");
  if (type == TrackType::kSuperimpose) {
    if (++p.superimposeTracks > kMaxSuperimposeTracks) {
      Refuse(track.path, "more than " + std::to_string(kMaxSuperimposeTracks) + " superimpose tracks");
    }
    p.store.Add(trak, MakeTag("FSUP"), 0);
  }
  if (type == TrackType::kAudio) {
    if (++p.audioTracks > kMaxAudioTracks) {
      Refuse(track.path, "more than " + std::to_string(kMaxAudioTracks) + " audio tracks");
    }
    ChunkRef faud = p.store.Add(trak, MakeTag("FAUD"), 0);
    if (channels)
      p.store.Add(faud, MakeTag("AMAP"), 0, PayloadWriter().Int16(Integer(*channels, kInt16)).Take());
  }
}

void LoadTrack(const Node& track, Project& p) {
  CheckObject(track, {"id", "type", "channels", "items"});
  auto id = static_cast<int32_t>(Integer(Required(track, "id"), kInt32));
  TrackType type = TrackTypeOf(Required(track, "type"));
  ChunkRef trak = p.store.Add(p.trkb, MakeTag("TRAK"), id);
  LoadTrackKind(track, type, p, trak);
  std::vector<Span> spans;
  ForEachElement(track, "items", [&](const Node& item, size_t i) {
    spans.push_back(LoadItem(item, i, type, p.store, trak));
  });
  if (!spans.empty()) CheckOverlaps(Field(track, "items"), std::move(spans));
}

/// The file name without its folder and extension.
std::string DefaultName(const std::string& fileName) {
  size_t slash = fileName.find_last_of("/\\");
  std::string name = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
  size_t dot = name.find_last_of('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

LoadedProject LoadRoot(const Json& json, const std::string& fileName) {
  Node top{json, ""};
  CheckObject(top, {"name", "frameRate", "timelineEnd", "files", "clips", "tracks"});
  LoadedProject loaded{std::make_unique<ChunkStore>(), DefaultName(fileName), 0};
  if (auto name = Optional(top, "name")) loaded.name = Text(*name);
  loaded.frameRate = static_cast<int>(Integer(Required(top, "frameRate"), kFrameRate));
  std::optional<Node> end = Optional(top, "timelineEnd");
  int64_t timelineEnd = end ? Integer(*end, kInt32) : 0;
  ChunkStore& store = *loaded.store;
  ChunkRef blok = store.Add(0, MakeTag("BLOK"), 0, PayloadWriter().Int32(0).Int32(timelineEnd).Take());
  store.SetRoot(blok);
  Project p{store, loaded.frameRate, store.Add(blok, MakeTag("TRKB"), 0), store.Add(blok, MakeTag("CLPB"), 0),
            store.Add(blok, MakeTag("FILB"), 0)};
  ForEachElement(top, "files", [&](const Node& file, size_t) { LoadFile(file, p); });
  ForEachElement(top, "clips", [&](const Node& clip, size_t) { LoadClip(clip, p); });
  ForEachElement(top, "tracks", [&](const Node& track, size_t) { LoadTrack(track, p); });
  return loaded;
}

/// "line L, column C" after the parser read `consumed` bytes (the end of the
/// text counts as one more), counted as the parser counts them.
std::string LineAndColumn(const std::string& text, size_t consumed) {
  size_t line = 1, column = 0;
  for (size_t i = 0; i < std::min(consumed, text.size()); ++i) {
    column = text[i] == '\n' ? 0 : column + 1;
    if (text[i] == '\n') ++line;
  }
  if (consumed > text.size()) column += consumed - text.size();
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

/// The parser's own words, without its exception prefix and position.
std::string ParserDetail(const std::string& what) {
  size_t bracket = what.find("] ");
  std::string detail = bracket == std::string::npos ? what : what.substr(bracket + 2);
  size_t column = detail.find("column ");
  size_t colon = column == std::string::npos ? std::string::npos : detail.find(": ", column);
  return colon == std::string::npos ? detail : detail.substr(colon + 2);
}

}  // namespace

ProjectLoad LoadProjectText(const std::string& text, const std::string& fileName) {
  Json json;
  try {
    json = Json::parse(text);
  } catch (const Json::parse_error& error) {
    return fileName + ": " + LineAndColumn(text, error.byte) +
           ": invalid JSON: " + ParserDetail(error.what());
  } catch (const Json::exception& error) {  // a number too large for any type, which has no position
    return fileName + ": invalid JSON: " + ParserDetail(error.what());
  }
  try {
    return LoadRoot(json, fileName);
  } catch (const Refusal& refusal) {
    return fileName + ": " + refusal.place + ": " + refusal.what;
  }
}

ProjectLoad LoadProjectFile(const std::string& path) {
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) return path + ": is a folder, not a project file";
  std::ifstream file(path, std::ios::binary);
  if (!file) return path + ": cannot be read (" + std::strerror(errno) + ")";
  std::ostringstream text;
  text << file.rdbuf();
  if (file.bad()) return path + ": cannot be read (" + std::strerror(errno) + ")";
  return LoadProjectText(text.str(), path);
}
