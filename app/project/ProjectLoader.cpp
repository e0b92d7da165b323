#include "app/project/ProjectLoader.h"

#include <simdjson.h>

#include <algorithm>
#include <cstdint>
#include <new>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "app/files/InputFile.h"
#include "app/json/JsonNode.h"
#include "app/json/JsonSyntax.h"
#include "app/json/JsonValues.h"
#include "app/project/OnePassLoader.h"
#include "app/project/ProjectFormat.h"
#include "app/project/ProjectValues.h"

namespace {

// The parsed file keeps the file's order, so the first fault is reported,
// and every member of an object, so that a repeated key can be.
using Node = JsonNode;
using Key = ProjectKey;

int64_t Integer(const Node& node, ProjectRange range) {
  return Integer(node, IntegerRange{range.low, range.high});
}

bool OptionalFlag(const Node& node, const char* key) {
  std::optional<Node> flag = node.Field(key);
  return flag && Flag(*flag);
}

/// The value of `result`, or its refusal at the node.
template <typename T>
T Checked(const Node& node, Result<T> result) {
  if (!Succeeded(result)) node.Refuse(FailureOf(result).message);
  return std::get<T>(std::move(result));
}

std::string Text1252(const Node& node) { return Checked(node, Text1252Of(Text(node))); }

std::string Text8(const Node& node, size_t limit) { return Checked(node, Text8Of(Text(node), limit)); }

std::vector<uint8_t> BytesOf(const std::string& text) {
  return std::vector<uint8_t>(text.begin(), text.end());
}

/// A clip id: 16-bit, and not the id the host's lookups reserve.
int64_t ClipId(const Node& node) {
  int64_t id = Integer(node, kInt16Range);
  if (id == kReservedClipId) node.Refuse("clip id -1 is reserved by the host");
  return id;
}

/// Calls `load` with each element of the array `key`, when there is one.
template <typename Load>
void ForEachElement(const Node& node, const char* key, Load load) {
  if (std::optional<Node> array = node.Field(key)) ForEachOf(*array, load);
}

// --- time codes -------------------------------------------------------------

/// The TIMB payload: frames, drop-frame byte, and our host's time base (the rate itself).
std::vector<uint8_t> TimecodePayload(const Node& node, int rate) {
  std::pair<int64_t, bool> time;
  if (node.Value().is_string()) {
    time = Checked(node, TimecodeOf(Text(node), rate));
  } else {
    Expect(node, node.Value().is_object(), "a time code text or an object");
    CheckObject(node, {Key::kFrames, Key::kDropFrame});
    time = {Integer(Required(node, Key::kFrames), kInt32Range), OptionalFlag(node, Key::kDropFrame)};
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
  CheckObject(file, {Key::kId, Key::kReel, Key::kTimecode, Key::kModule});
  auto id = static_cast<int32_t>(Integer(Required(file, Key::kId), kFileIdRange));
  ChunkRef chunk = p.store.Add(p.filb, MakeTag("FILE"), id);
  if (auto reel = file.Field(Key::kReel)) {
    p.store.Add(chunk, MakeTag("REEL"), 0, BytesOf(Text8(*reel, kReelBytes)));
  }
  if (auto time = file.Field(Key::kTimecode)) {
    p.store.Add(chunk, MakeTag("TIMB"), 0, TimecodePayload(*time, p.rate));
  }
  if (auto module = file.Field(Key::kModule)) {
    p.store.Add(chunk, MakeTag("DOSF"), 0, BytesOf(Text8(*module, kModulePathBytes) + '\0'));
  }
}

void LoadClip(const Node& clip, Project& p) {
  CheckObject(clip, {Key::kId, Key::kFile, Key::kIn, Key::kSpeed});
  auto id = static_cast<int32_t>(ClipId(Required(clip, Key::kId)));
  int64_t file = Integer(Required(clip, Key::kFile), kFileIdRange);
  int64_t in = Integer(Required(clip, Key::kIn), kInt32Range);
  ChunkRef chunk =
      p.store.Add(p.clpb, MakeTag("CLIP"), id, PayloadWriter().Int16(file).Int32(in).Int32(0).Payload());
  if (auto speed = clip.Field(Key::kSpeed)) {
    p.store.Add(chunk, MakeTag("RATE"), 0, PayloadWriter().Int16(Integer(*speed, kInt16Range)).Payload());
  }
}

void LoadEffect(const Node& effect, ChunkStore& store, ChunkRef trec) {
  CheckObject(effect, {Key::kCode, Key::kToVideoA});
  std::vector<uint8_t> options(6, 0);
  options[1] = OptionalFlag(effect, Key::kToVideoA) ? 1 : 0;
  ChunkRef fxop = store.Add(trec, MakeTag("FXOP"), 0, options);
  std::optional<Node> code = effect.Field(Key::kCode);
  if (!code) return;
  std::string text = Checked(*code, EffectCodeOf(Text(*code)));
  store.Add(fxop, MakeTag("FXDF"), 0, BytesOf(text));
}

/// One curve point [time, level].
std::pair<int64_t, int64_t> CurvePoint(const Node& point) {
  std::vector<JsonValue> pair;
  if (point.Value().is_array()) {
    for (JsonValue element : point.Elements()) {
      if (pair.size() == 2 || !IsInteger(element)) break;
      pair.push_back(element);
    }
  }
  if (pair.size() != 2 || point.Elements().size() != 2) {
    point.Refuse("a curve point is a pair of integers [time, level], found " + SketchJson(point.Value()));
  }
  return {Integer(point.Element(pair[0], 0), kInt32Range), Integer(point.Element(pair[1], 1), kInt16Range)};
}

/// The points of a curve over an item of `length` frames: from 0 to the length, never going back.
std::vector<std::pair<int64_t, int64_t>> CurvePoints(const Node& points, int64_t length) {
  Expect(points, points.Value().is_array(), "an array");
  size_t count = points.Elements().size();
  if (count < 2) points.Refuse("a curve needs at least two points, found " + std::to_string(count));
  std::vector<std::pair<int64_t, int64_t>> result;
  ForEachOf(points, [&](const Node& point, size_t k) {
    auto [time, level] = CurvePoint(point);
    if (k == 0 && time != 0)
      Refuse(point.ElementPath(0), "the first point must be at time 0, found " + std::to_string(time));
    if (k > 0 && time < result.back().first) {
      Refuse(point.ElementPath(0), "time " + std::to_string(time) +
                                       " goes back before the previous point's " +
                                       std::to_string(result.back().first));
    }
    result.emplace_back(time, level);
  });
  if (result.back().first != length) {
    Refuse(points.ElementPath(result.size() - 1) + "[0]",
           "the last point must be at the item's length " + std::to_string(length) +
               " (end - start), found " + std::to_string(result.back().first));
  }
  return result;
}

/// RBND with its RPNT points; absent: the clip's default curve; null: no curve.
void LoadCurve(const std::optional<Node>& curve, TrackType type, int64_t length, ChunkStore& store,
               ChunkRef trec) {
  if (curve && curve->Value().is_null()) return;
  // Fully opaque or 0 dB throughout, as a host gives every such clip.
  int64_t max = type == TrackType::kSuperimpose ? kOpacityMax : kGainMax;
  std::vector<std::pair<int64_t, int64_t>> points = {{0, kDefaultCurveLevel}, {length, kDefaultCurveLevel}};
  if (curve) {
    CheckObject(*curve, {Key::kMax, Key::kPoints});
    max = Integer(Required(*curve, Key::kMax), kInt16Range);
    points = CurvePoints(Required(*curve, Key::kPoints), length);
  }
  ChunkRef rbnd = store.Add(trec, MakeTag("RBND"), 0, PayloadWriter().Int16(max).Payload());
  for (size_t k = 0; k < points.size(); ++k) {
    store.Add(rbnd, MakeTag("RPNT"), static_cast<int32_t>(k),
              PayloadWriter().Int32(points[k].first).Int16(points[k].second).Payload());
  }
}

/// A field that only items of some track types have.
std::optional<Node> ItemField(const Node& item, const char* key, bool allowed, const char* whose) {
  std::optional<Node> field = item.Field(key);
  if (field && !allowed) field->Refuse(std::string("only ") + whose + " items have " + key);
  return field;
}

ItemSpan LoadItem(const Node& item, size_t index, TrackType type, ChunkStore& store, ChunkRef trak) {
  CheckObject(item, {Key::kClip, Key::kStart, Key::kEnd, Key::kEffect, Key::kKeyType, Key::kCurve});
  int64_t clip = ClipId(Required(item, Key::kClip));
  Node startNode = Required(item, Key::kStart);
  int64_t start = Integer(startNode, kInt32Range);
  if (start < 0) startNode.Refuse("start " + std::to_string(start) + " is negative");
  Node endNode = Required(item, Key::kEnd);
  int64_t end = Integer(endNode, kInt32Range);
  if (end <= start) {
    endNode.Refuse("end " + std::to_string(end) + " is not greater than start " + std::to_string(start));
  }
  ChunkRef trec = store.Add(trak, MakeTag("TREC"), static_cast<int32_t>(index),
                            PayloadWriter().Int16(clip).Int32(start).Int32(end).Payload());
  bool superimpose = type == TrackType::kSuperimpose;
  if (auto effect = ItemField(item, Key::kEffect, type == TrackType::kTransition, "transition")) {
    LoadEffect(*effect, store, trec);
  }
  if (auto keyType = ItemField(item, Key::kKeyType, superimpose, "superimpose")) {
    store.Add(trec, MakeTag("OVER"), 0, PayloadWriter().Int16(Integer(*keyType, kInt16Range)).Payload());
  }
  bool hasCurve = superimpose || type == TrackType::kAudio;
  std::optional<Node> curve = ItemField(item, Key::kCurve, hasCurve, "superimpose and audio");
  if (hasCurve) LoadCurve(curve, type, end - start, store, trec);
  return ItemSpan{start, end, index};
}

/// Refuses two items of one track that share a frame, in whatever order they come.
void CheckOverlaps(const Node& items, std::vector<ItemSpan> spans) {
  if (std::optional<ItemOverlap> overlap = FirstOverlap(std::move(spans))) {
    const ItemSpan& later = overlap->later;
    const ItemSpan& earlier = overlap->earlier;
    Refuse(items.ElementPath(later.index),
           "overlaps " + items.ElementPath(earlier.index) + " (frames " + std::to_string(earlier.start) +
               " to " + std::to_string(earlier.end) + "); a track plays one clip at a time");
  }
}

/// The FSUP or FAUD child of a superimpose or audio track, within the workspace's limits.
void LoadTrackKind(const Node& track, TrackType type, Project& p, ChunkRef trak) {
  std::optional<Node> channels = track.Field(Key::kChannels);
  if (channels && type != TrackType::kAudio) channels->Refuse("only audio tracks have channels");
  if (type == TrackType::kSuperimpose) {
    if (++p.superimposeTracks > kMaxSuperimposeTracks) {
      track.Refuse("more than " + std::to_string(kMaxSuperimposeTracks) + " superimpose tracks");
    }
    p.store.Add(trak, MakeTag("FSUP"), 0);
  }
  if (type == TrackType::kAudio) {
    if (++p.audioTracks > kMaxAudioTracks) {
      track.Refuse("more than " + std::to_string(kMaxAudioTracks) + " audio tracks");
    }
    ChunkRef faud = p.store.Add(trak, MakeTag("FAUD"), 0);
    if (channels)
      p.store.Add(faud, MakeTag("AMAP"), 0, PayloadWriter().Int16(Integer(*channels, kInt16Range)).Payload());
  }
}

void LoadTrack(const Node& track, Project& p) {
  CheckObject(track, {Key::kId, Key::kType, Key::kChannels, Key::kItems});
  auto id = static_cast<int32_t>(Integer(Required(track, Key::kId), kInt32Range));
  Node typeNode = Required(track, Key::kType);
  TrackType type = Checked(typeNode, TrackTypeOf(Text(typeNode)));
  ChunkRef trak = p.store.Add(p.trkb, MakeTag("TRAK"), id);
  LoadTrackKind(track, type, p, trak);
  std::vector<ItemSpan> spans;
  ForEachElement(track, Key::kItems, [&](const Node& item, size_t i) {
    spans.push_back(LoadItem(item, i, type, p.store, trak));
  });
  if (!spans.empty()) CheckOverlaps(Required(track, Key::kItems), std::move(spans));
}

LoadedProject LoadRoot(JsonValue json, const std::string& fileName) {
  Node top = Node::Top(json, "top level");
  CheckObject(top, {Key::kName, Key::kFrameRate, Key::kTimelineEnd, Key::kFiles, Key::kClips, Key::kTracks});
  LoadedProject loaded{std::make_unique<ChunkStore>(), DefaultProjectName(fileName), 0};
  if (auto name = top.Field(Key::kName)) loaded.name = Text1252(*name);
  loaded.frameRate = static_cast<int>(Integer(Required(top, Key::kFrameRate), kFrameRateRange));
  std::optional<Node> end = top.Field(Key::kTimelineEnd);
  int64_t timelineEnd = end ? Integer(*end, kInt32Range) : 0;
  ChunkStore& store = *loaded.store;
  ChunkRef blok = store.Add(0, MakeTag("BLOK"), 0, PayloadWriter().Int32(0).Int32(timelineEnd).Payload());
  store.SetRoot(blok);
  Project p{store, loaded.frameRate, store.Add(blok, MakeTag("TRKB"), 0), store.Add(blok, MakeTag("CLPB"), 0),
            store.Add(blok, MakeTag("FILB"), 0)};
  ForEachElement(top, Key::kFiles, [&](const Node& file, size_t) { LoadFile(file, p); });
  ForEachElement(top, Key::kClips, [&](const Node& clip, size_t) { LoadClip(clip, p); });
  ForEachElement(top, Key::kTracks, [&](const Node& track, size_t) { LoadTrack(track, p); });
  return loaded;
}

/// Parses `text` into `document`, the tree alone: the parser's own buffers,
/// as large as the tree, go when it returns, before the chunks are made.
simdjson::error_code ParseInto(simdjson::dom::document& document, std::string_view text, JsonValue& root) {
  simdjson::dom::parser parser;
  return parser.parse_into_document(document, text.data(), text.size(), false).get(root);
}

/// How a refusal of the document reads: "FILE: PLACE: WHAT".
using RefusalWords = std::string (*)(const std::string& fileName, const Refusal& refusal);

std::string FileRefusal(const std::string& fileName, const Refusal& refusal) {
  return fileName + ": " + refusal.Message();
}

/// Loads the tree of `padded`; `words` says what is wrong.
Result<LoadedProject> LoadTree(simdjson::padded_string padded, const std::string& fileName,
                               RefusalWords words) {
  std::string_view text = padded;
  // Refused on the raw bytes, so that no parser and no message walks deeper.
  if (auto deep = NestingTooDeep(text)) return InputFailure(words(fileName, *deep));
  simdjson::dom::document document;
  JsonValue json;
  simdjson::error_code error = ParseInto(document, text, json);
  if (error == simdjson::MEMALLOC) throw std::bad_alloc();
  if (error != simdjson::SUCCESS) {
    return InputFailure(words(fileName, WhyNotJson(text, simdjson::error_message(error))));
  }
  // The parsed tree holds copies of the file's texts: the file's bytes go
  // before the project's chunks are made, which lowers the load's peak.
  padded = simdjson::padded_string();
  return CatchRefusal<LoadedProject>([&] { return LoadRoot(json, fileName); },
                                     [&](const Refusal& refusal) { return words(fileName, refusal); });
}

/// Loads `padded` in one pass when `reading` allows and the pass vouches
/// for it; else, and for every refusal, from its tree.
Result<LoadedProject> LoadPadded(simdjson::padded_string padded, const std::string& fileName,
                                 RefusalWords words, ProjectReading reading) {
  if (reading == ProjectReading::kOnePassFirst) {
    if (std::optional<LoadedProject> loaded = LoadInOnePass(padded, fileName)) return std::move(*loaded);
  }
  return LoadTree(std::move(padded), fileName, words);
}

Failure OutOfMemory(const std::string& fileName) {
  return Failure{fileName + ": not enough memory to load the project", Failure::Kind::kMemory};
}

/// Loads the text as LoadPadded does, out of memory a failure of its own.
Result<LoadedProject> LoadText(const std::string& text, const std::string& fileName, RefusalWords words,
                               ProjectReading reading) {
  try {
    return LoadPadded(simdjson::padded_string(text), fileName, words, reading);
  } catch (const std::bad_alloc&) {
    return OutOfMemory(fileName);
  }
}

}  // namespace

Result<LoadedProject> LoadProjectText(const std::string& text, const std::string& fileName,
                                      ProjectReading reading) {
  return LoadText(text, fileName, FileRefusal, reading);
}

// A layout's text has its keys in the format's order (LaidOutText), which
// one pass follows; a document in another order is read as a tree.
Result<LoadedProject> LoadLaidOutProject(const std::string& text, const std::string& inputPath) {
  return LoadText(
      text, inputPath,
      [](const std::string& fileName, const Refusal& refusal) {
        return fileName +
               ": internal error: the layout of this timeline made a project that the loader refuses (" +
               refusal.Message() + ")";
      },
      ProjectReading::kOnePassFirst);
}

Result<LoadedProject> LoadProjectFile(const std::string& path, uint64_t maxBytes) {
  try {
    auto bytes = ReadInputFileBytes(path, maxBytes, InputKind{"project file", "--max-project-size", true});
    if (!Succeeded(bytes)) return InputFailure(path + ": " + FailureOf(bytes).message);
    return LoadPadded(std::move(std::get<simdjson::padded_string>(bytes)), path, FileRefusal,
                      ProjectReading::kOnePassFirst);
  } catch (const std::bad_alloc&) {
    return OutOfMemory(path);
  }
}
