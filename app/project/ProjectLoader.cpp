#include "app/project/ProjectLoader.h"

#include <simdjson.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <initializer_list>
#include <new>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "app/files/InputFile.h"
#include "app/project/JsonSyntax.h"
#include "app/text/Charset.h"
#include "app/text/MessageText.h"
#include "app/text/TimeCodes.h"

namespace {

// The parsed file keeps the file's order, so the first fault is reported,
// and every member of an object, so that a repeated key can be.
using Json = simdjson::dom::element;
using JsonType = simdjson::dom::element_type;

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

/// A value of the file and where it is: its path is spelled out only for a
/// message, since building one for every value was most of the load's time.
/// A node's parent outlives it: nodes live on the stack of the descent.
struct Node {
  Json value;
  const Node* parent = nullptr;  // null at the top level
  std::string_view key;          // of a field; empty for an element
  size_t index = 0;              // of an element
};

Node Field(const Node& object, Json value, std::string_view key) { return Node{value, &object, key, 0}; }
Node Element(const Node& array, Json value, size_t i) { return Node{value, &array, {}, i}; }

/// A key as a path shows it: control characters escaped, so that the
/// message stays one line.
std::string JoinKey(const std::string& path, std::string_view key) {
  std::string shown = EscapeForMessage(key.substr(0, kQuotedCharacters));
  return path.empty() ? shown : path + "." + shown;
}

/// The node's JSON path ("" for the top level).
std::string Path(const Node& node) {
  if (node.parent == nullptr) return "";
  std::string parent = Path(*node.parent);
  if (node.key.empty()) return parent + "[" + std::to_string(node.index) + "]";
  return JoinKey(parent, node.key);
}

std::string PlaceOf(const Node& node) {
  std::string path = Path(node);
  return path.empty() ? "top level" : path;
}

std::string PathOf(const Node& node, std::string_view key) { return JoinKey(Path(node), key); }

std::string ElementPath(const Node& node, size_t i) { return Path(node) + "[" + std::to_string(i) + "]"; }

/// The field `key` of an object, when it is there.
std::optional<Node> Optional(const Node& node, const char* key) {
  Json value;
  if (node.value.at_key(key).get(value) != simdjson::SUCCESS) return std::nullopt;
  return Field(node, value, key);
}

Node Required(const Node& node, const char* key) {
  std::optional<Node> field = Optional(node, key);
  if (!field) Refuse(PlaceOf(node), std::string("missing required field \"") + key + "\"");
  return *field;
}

// The array and the object of a value whose type was checked, as values of
// their own: a loop over what get_array() holds would outlive its result.
simdjson::dom::array ArrayOf(const Json& value) { return value.get_array().value_unsafe(); }
simdjson::dom::object ObjectOf(const Json& value) { return value.get_object().value_unsafe(); }

bool IsInteger(const Json& value) { return value.is_int64() || value.is_uint64(); }

/// A fraction as the shortest text that reads back as it, always with a
/// point or an exponent, so that it never looks like an integer.
std::string FractionText(double value) {
  char text[32];
  auto result = std::to_chars(text, text + sizeof text, value);
  std::string shown(text, result.ptr);
  if (shown.find_first_of(".eEn") == std::string::npos) shown += ".0";
  return shown;
}

std::string NumberText(const Json& value) {
  if (value.is_uint64()) return std::to_string(value.get_uint64().value_unsafe());
  if (value.is_int64()) return std::to_string(value.get_int64().value_unsafe());
  return FractionText(value.get_double().value_unsafe());
}

/// `value` as JSON text, cut after about kQuotedCharacters characters, so
/// that no message grows with the file.
void Sketch(const Json& value, std::string& out) {
  if (out.size() > kQuotedCharacters) return;
  switch (value.type()) {
    case JsonType::ARRAY: {
      out += '[';
      bool first = true;
      for (Json element : ArrayOf(value)) {
        if (out.size() > kQuotedCharacters) break;
        out += first ? "" : ",";
        first = false;
        Sketch(element, out);
      }
      out += ']';
      break;
    }
    case JsonType::OBJECT:
      out += "{...}";
      break;
    case JsonType::STRING:
      out += QuoteForMessage(value.get_string().value_unsafe());
      break;
    case JsonType::BOOL:
      out += value.get_bool().value_unsafe() ? "true" : "false";
      break;
    case JsonType::NULL_VALUE:
      out += "null";
      break;
    default:
      out += NumberText(value);
  }
}

std::string SketchOf(const Json& value) {
  std::string out;
  Sketch(value, out);
  if (out.size() > kQuotedCharacters) out = out.substr(0, kQuotedCharacters) + "...";
  return out;
}

std::string Describe(const Json& value) {
  switch (value.type()) {
    case JsonType::NULL_VALUE:
      return "null";
    case JsonType::BOOL:
      return "a boolean";
    case JsonType::STRING:
      return "a string";
    case JsonType::ARRAY:
      return "an array";
    case JsonType::OBJECT:
      return "an object";
    case JsonType::DOUBLE:
      return "the number " + NumberText(value);
    default:
      return "an integer";
  }
}

void Expect(const Node& node, bool ok, const char* expected) {
  if (!ok) Refuse(PlaceOf(node), std::string("expected ") + expected + ", found " + Describe(node.value));
}

/// An object whose fields are all among `fields`, each at most once: a
/// repeated key would leave one of its values unread.
void CheckObject(const Node& node, std::initializer_list<std::string_view> fields) {
  Expect(node, node.value.is_object(), "an object");
  // One bit a known field (an object has at most 6), set once it was seen: no
  // list to allocate for every object.
  uint32_t seen = 0;
  for (simdjson::dom::key_value_pair member : ObjectOf(node.value)) {
    auto known = std::find(fields.begin(), fields.end(), member.key);
    if (known == fields.end()) {
      std::string names;
      for (std::string_view field : fields) names += (names.empty() ? "" : ", ") + std::string(field);
      Refuse(PathOf(node, member.key), "unknown field (the fields here are " + names + ")");
    }
    uint32_t bit = uint32_t{1} << (known - fields.begin());
    if ((seen & bit) != 0) Refuse(PathOf(node, member.key), "repeated key; a field may be given once");
    seen |= bit;
  }
}

int64_t Integer(const Node& node, Range range) {
  Expect(node, IsInteger(node.value), "an integer");
  bool tooLarge = node.value.is_uint64() && !node.value.is_int64();
  int64_t value = tooLarge ? 0 : node.value.get_int64().value_unsafe();
  if (tooLarge || value < range.low || value > range.high) {
    Refuse(PlaceOf(node), NumberText(node.value) + " is outside the field's range " +
                              std::to_string(range.low) + " to " + std::to_string(range.high));
  }
  return value;
}

bool Flag(const Node& node) {
  Expect(node, node.value.is_bool(), "true or false");
  return node.value.get_bool().value_unsafe();
}

bool OptionalFlag(const Node& node, const char* key) {
  std::optional<Node> flag = Optional(node, key);
  return flag && Flag(*flag);
}

/// A text without control characters: every text of a project may reach
/// an EDL, where a line end would forge a line and a NUL would cut it short.
std::string Text(const Node& node) {
  Expect(node, node.value.is_string(), "a string");
  std::string_view text = node.value.get_string().value_unsafe();
  if (auto control = FirstControlCharacter(text)) {
    Refuse(PlaceOf(node), QuoteForMessage(text) + " holds the control character " + *control +
                              ", which no text of an EDL may");
  }
  return std::string(text);
}

/// A text whose every character the module's 8-bit set holds; its UTF-8.
std::string Text1252(const Node& node) {
  std::string utf8 = Text(node);
  if (auto outside = FirstCharacterOutside1252(utf8)) {
    Refuse(PlaceOf(node), QuoteForMessage(utf8) + " holds the character " + *outside +
                              ", which the EDL's 8-bit character set (Windows-1252) does not");
  }
  return utf8;
}

/// A text in the module's 8-bit character set, at most `limit` bytes long.
std::string Text8(const Node& node, size_t limit) {
  std::string utf8 = Text1252(node);
  std::string text = Utf8To1252(utf8).value_or("");
  if (text.size() > limit) {
    Refuse(PlaceOf(node), QuoteForMessage(utf8) + " is " + std::to_string(text.size()) +
                              " bytes in the 8-bit character set; at most " + std::to_string(limit) + " fit");
  }
  return text;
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

/// Calls `load` with each element of the array `node`, in order.
template <typename Load>
void ForEachOf(const Node& array, Load load) {
  Expect(array, array.value.is_array(), "an array");
  size_t i = 0;
  for (Json element : ArrayOf(array.value)) {
    load(Element(array, element, i), i);
    ++i;
  }
}

/// Calls `load` with each element of the array `key`, when there is one.
template <typename Load>
void ForEachElement(const Node& node, const char* key, Load load) {
  if (std::optional<Node> array = Optional(node, key)) ForEachOf(*array, load);
}

// --- time codes -------------------------------------------------------------

void CheckTimecodeField(const Node& node, const std::string& text, int64_t value, int64_t limit,
                        const char* name) {
  if (value >= limit) {
    Refuse(PlaceOf(node), QuoteForMessage(text) + ": " + name + " must be 0 to " + std::to_string(limit - 1));
  }
}

/// Frames and drop-frame flag of "HH:MM:SS:FF" (";" before the frames: drop-frame).
std::pair<int64_t, bool> TimecodeText(const Node& node, int rate) {
  std::string text = Text(node);
  std::optional<TimecodeFields> fields = ParseTimecode(text);
  auto separators =
      std::count_if(text.begin(), text.end(), [](char c) { return c == ':' || c == ';' || c == '.'; });
  if (!fields || separators != 3) {  // all four fields, not a shorter typed form
    Refuse(PlaceOf(node), QuoteForMessage(text) + " is not a time code of the form HH:MM:SS:FF");
  }
  CheckTimecodeField(node, text, fields->hours, 24, "hours");
  CheckTimecodeField(node, text, fields->minutes, 60, "minutes");
  CheckTimecodeField(node, text, fields->seconds, 60, "seconds");
  CheckTimecodeField(node, text, fields->frames, rate, "frames");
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
      p.store.Add(p.clpb, MakeTag("CLIP"), id, PayloadWriter().Int16(file).Int32(in).Int32(0).Payload());
  if (auto speed = Optional(clip, "speed")) {
    p.store.Add(chunk, MakeTag("RATE"), 0, PayloadWriter().Int16(Integer(*speed, kInt16)).Payload());
  }
}

TrackType TrackTypeOf(const Node& node) {
  std::string type = Text(node);
  if (type == "video") return TrackType::kVideo;
  if (type == "transition") return TrackType::kTransition;
  if (type == "superimpose") return TrackType::kSuperimpose;
  if (type == "audio") return TrackType::kAudio;
  Refuse(PlaceOf(node),
         "unknown track type " + QuoteForMessage(type) + " (video, transition, superimpose or audio)");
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
    Refuse(Path(*code), QuoteForMessage(Utf8From1252(text)) + " is " + std::to_string(text.size()) +
                            " bytes; an effect code is exactly 4");
  }
  store.Add(fxop, MakeTag("FXDF"), 0, BytesOf(text));
}

/// One curve point [time, level].
std::pair<int64_t, int64_t> CurvePoint(const Node& point) {
  std::vector<Json> pair;
  if (point.value.is_array()) {
    for (Json element : ArrayOf(point.value)) {
      if (pair.size() == 2 || !IsInteger(element)) break;
      pair.push_back(element);
    }
  }
  if (pair.size() != 2 || ArrayOf(point.value).size() != 2) {
    Refuse(Path(point), "a curve point is a pair of integers [time, level], found " + SketchOf(point.value));
  }
  return {Integer(Element(point, pair[0], 0), kInt32), Integer(Element(point, pair[1], 1), kInt16)};
}

/// The points of a curve over an item of `length` frames: from 0 to the length, never going back.
std::vector<std::pair<int64_t, int64_t>> CurvePoints(const Node& points, int64_t length) {
  Expect(points, points.value.is_array(), "an array");
  size_t count = ArrayOf(points.value).size();
  if (count < 2) Refuse(Path(points), "a curve needs at least two points, found " + std::to_string(count));
  std::vector<std::pair<int64_t, int64_t>> result;
  ForEachOf(points, [&](const Node& point, size_t k) {
    auto [time, level] = CurvePoint(point);
    if (k == 0 && time != 0)
      Refuse(ElementPath(point, 0), "the first point must be at time 0, found " + std::to_string(time));
    if (k > 0 && time < result.back().first) {
      Refuse(ElementPath(point, 0), "time " + std::to_string(time) +
                                        " goes back before the previous point's " +
                                        std::to_string(result.back().first));
    }
    result.emplace_back(time, level);
  });
  if (result.back().first != length) {
    Refuse(ElementPath(points, result.size() - 1) + "[0]",
           "the last point must be at the item's length " + std::to_string(length) +
               " (end - start), found " + std::to_string(result.back().first));
  }
  return result;
}

/// RBND with its RPNT points; absent: the clip's default curve; null: no curve.
void LoadCurve(const std::optional<Node>& curve, TrackType type, int64_t length, ChunkStore& store,
               ChunkRef trec) {
  if (curve && curve->value.type() == JsonType::NULL_VALUE) return;
  // Fully opaque (of 10) or 0 dB (level 10 of 20), as a host gives every such clip.
  int64_t max = type == TrackType::kSuperimpose ? 10 : 20;
  std::vector<std::pair<int64_t, int64_t>> points = {{0, 10}, {length, 10}};
  if (curve) {
    CheckObject(*curve, {"max", "points"});
    max = Integer(Required(*curve, "max"), kInt16);
    points = CurvePoints(Required(*curve, "points"), length);
  }
  ChunkRef rbnd = store.Add(trec, MakeTag("RBND"), 0, PayloadWriter().Int16(max).Payload());
  for (size_t k = 0; k < points.size(); ++k) {
    store.Add(rbnd, MakeTag("RPNT"), static_cast<int32_t>(k),
              PayloadWriter().Int32(points[k].first).Int16(points[k].second).Payload());
  }
}

/// A field that only items of some track types have.
std::optional<Node> ItemField(const Node& item, const char* key, bool allowed, const char* whose) {
  std::optional<Node> field = Optional(item, key);
  if (field && !allowed) Refuse(Path(*field), std::string("only ") + whose + " items have " + key);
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
  if (start < 0) Refuse(Path(startNode), "start " + std::to_string(start) + " is negative");
  Node endNode = Required(item, "end");
  int64_t end = Integer(endNode, kInt32);
  if (end <= start) {
    Refuse(Path(endNode),
           "end " + std::to_string(end) + " is not greater than start " + std::to_string(start));
  }
  ChunkRef trec = store.Add(trak, MakeTag("TREC"), static_cast<int32_t>(index),
                            PayloadWriter().Int16(clip).Int32(start).Int32(end).Payload());
  bool superimpose = type == TrackType::kSuperimpose;
  if (auto effect = ItemField(item, "effect", type == TrackType::kTransition, "transition")) {
    LoadEffect(*effect, store, trec);
  }
  if (auto keyType = ItemField(item, "keyType", superimpose, "superimpose")) {
    store.Add(trec, MakeTag("OVER"), 0, PayloadWriter().Int16(Integer(*keyType, kInt16)).Payload());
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
      Refuse(ElementPath(items, later.index),
             "overlaps " + ElementPath(items, earlier.index) + " (frames " + std::to_string(earlier.start) +
                 " to " + std::to_string(earlier.end) + "); a track plays one clip at a time");
    }
    if (spans[k].end > spans[reaching].end) reaching = k;
  }
}

/// The FSUP or FAUD child of a superimpose or audio track, within the workspace's limits.
void LoadTrackKind(const Node& track, TrackType type, Project& p, ChunkRef trak) {
  std::optional<Node> channels = Optional(track, "channels");
  if (channels && type != TrackType::kAudio) Refuse(Path(*channels), "only audio tracks have channels");
  if (type == TrackType::kSuperimpose) {
    if (++p.superimposeTracks > kMaxSuperimposeTracks) {
      Refuse(Path(track), "more than " + std::to_string(kMaxSuperimposeTracks) + " superimpose tracks");
    }
    p.store.Add(trak, MakeTag("FSUP"), 0);
  }
  if (type == TrackType::kAudio) {
    if (++p.audioTracks > kMaxAudioTracks) {
      Refuse(Path(track), "more than " + std::to_string(kMaxAudioTracks) + " audio tracks");
    }
    ChunkRef faud = p.store.Add(trak, MakeTag("FAUD"), 0);
    if (channels)
      p.store.Add(faud, MakeTag("AMAP"), 0, PayloadWriter().Int16(Integer(*channels, kInt16)).Payload());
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
  if (!spans.empty()) CheckOverlaps(Required(track, "items"), std::move(spans));
}

/// The file name without its folder and extension.
std::string DefaultName(const std::string& fileName) {
  size_t slash = fileName.find_last_of("/\\");
  std::string name = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
  size_t dot = name.find_last_of('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

LoadedProject LoadRoot(Json json, const std::string& fileName) {
  Node top{json, nullptr, {}, 0};
  CheckObject(top, {"name", "frameRate", "timelineEnd", "files", "clips", "tracks"});
  LoadedProject loaded{std::make_unique<ChunkStore>(), DefaultName(fileName), 0};
  if (auto name = Optional(top, "name")) loaded.name = Text1252(*name);
  loaded.frameRate = static_cast<int>(Integer(Required(top, "frameRate"), kFrameRate));
  std::optional<Node> end = Optional(top, "timelineEnd");
  int64_t timelineEnd = end ? Integer(*end, kInt32) : 0;
  ChunkStore& store = *loaded.store;
  ChunkRef blok = store.Add(0, MakeTag("BLOK"), 0, PayloadWriter().Int32(0).Int32(timelineEnd).Payload());
  store.SetRoot(blok);
  Project p{store, loaded.frameRate, store.Add(blok, MakeTag("TRKB"), 0), store.Add(blok, MakeTag("CLPB"), 0),
            store.Add(blok, MakeTag("FILB"), 0)};
  ForEachElement(top, "files", [&](const Node& file, size_t) { LoadFile(file, p); });
  ForEachElement(top, "clips", [&](const Node& clip, size_t) { LoadClip(clip, p); });
  ForEachElement(top, "tracks", [&](const Node& track, size_t) { LoadTrack(track, p); });
  return loaded;
}

/// Parses `text` into `document`, the tree alone: the parser's own buffers,
/// as large as the tree, go when it returns, before the chunks are made.
simdjson::error_code ParseInto(simdjson::dom::document& document, std::string_view text, Json& root) {
  simdjson::dom::parser parser;
  return parser.parse_into_document(document, text.data(), text.size(), false).get(root);
}

/// Parses `padded` and loads the tree.
ProjectLoad LoadPadded(simdjson::padded_string padded, const std::string& fileName) {
  std::string_view text = padded;
  // Refused on the raw bytes, so that no parser and no message walks deeper.
  if (auto deep = NestingTooDeep(text)) return fileName + ": " + *deep;
  simdjson::dom::document document;
  Json json;
  simdjson::error_code error = ParseInto(document, text, json);
  if (error == simdjson::MEMALLOC) throw std::bad_alloc();
  if (error != simdjson::SUCCESS) return fileName + ": " + WhyNotJson(text, simdjson::error_message(error));
  // The parsed tree holds copies of the file's texts: the file's bytes go
  // before the project's chunks are made, which lowers the load's peak.
  padded = simdjson::padded_string();
  try {
    return LoadRoot(json, fileName);
  } catch (const Refusal& refusal) {
    return fileName + ": " + refusal.place + ": " + refusal.what;
  }
}

}  // namespace

ProjectLoad LoadProjectText(const std::string& text, const std::string& fileName) {
  try {
    return LoadPadded(simdjson::padded_string(text), fileName);
  } catch (const std::bad_alloc&) {
    return ProjectOutOfMemory{fileName + ": not enough memory to load the project"};
  }
}

ProjectLoad LoadProjectFile(const std::string& path, uint64_t maxBytes) {
  try {
    auto bytes = ReadInputFileBytes(path, maxBytes, InputKind{"project file", "--max-project-size", true});
    if (!Succeeded(bytes)) return path + ": " + FailureOf(bytes).message;
    return LoadPadded(std::move(std::get<simdjson::padded_string>(bytes)), path);
  } catch (const std::bad_alloc&) {
    return ProjectOutOfMemory{path + ": not enough memory to load the project"};
  }
}
