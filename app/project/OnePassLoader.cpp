#include "app/project/OnePassLoader.h"

#include <cstdint>
#include <initializer_list>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

#include "app/project/ProjectFormat.h"
#include "app/project/ProjectValues.h"

namespace {

namespace od = simdjson::ondemand;
using Key = ProjectKey;

/// Thrown where the pass cannot vouch for the document.
struct NotVouched {};

[[noreturn]] void GiveUp() { throw NotVouched{}; }

void Require(bool ok) {
  if (!ok) GiveUp();
}

template <typename T>
T Take(Result<T> result) {
  if (!Succeeded(result)) GiveUp();
  return std::get<T>(std::move(result));
}

int64_t Integer(od::value value, ProjectRange range) {
  int64_t number = value.get_int64();
  Require(number >= range.low && number <= range.high);
  return number;
}

/// A clip id: 16-bit, and not the id the host's lookups reserve.
int64_t ClipId(od::value value) {
  int64_t id = Integer(value, kInt16Range);
  Require(id != kReservedClipId);
  return id;
}

std::string_view Text(od::value value) { return value.get_string(); }

std::vector<uint8_t> BytesOf(const std::string& text) {
  return std::vector<uint8_t>(text.begin(), text.end());
}

/// Calls `visit(k, value)` for each field of `object`, k its key's place
/// in `keys`. A key that is not among them, or one given twice, ends the
/// pass; so does an escaped key, which the tree loader reads.
template <typename Visit>
void ForEachField(od::value object, std::initializer_list<const char*> keys, Visit visit) {
  uint32_t seen = 0;
  for (auto member : object.get_object()) {
    od::raw_json_string key = member.key();
    size_t k = 0;
    for (const char* known : keys) {
      if (key.unsafe_is_equal(known)) break;
      ++k;
    }
    Require(k < keys.size() && (seen & (uint32_t{1} << k)) == 0);
    seen |= uint32_t{1} << k;
    od::value value = member.value();
    visit(k, value);
  }
}

/// Calls `visit(element, index)` with each element of an array.
template <typename Visit>
void ForEachElement(od::value array, Visit visit) {
  size_t index = 0;
  for (auto element : array.get_array()) {
    od::value value = element.value();
    visit(value, index++);
  }
}

// The fields of each object, in the order of their keys' lists below.
enum FileField { kFileId, kFileReel, kFileTimecode, kFileModule };
enum TimecodeField { kTimecodeFrames, kTimecodeDropFrame };
enum ClipField { kClipId, kClipFile, kClipIn, kClipSpeed };
enum TrackField { kTrackId, kTrackType, kTrackChannels, kTrackItems };
enum ItemField { kItemClip, kItemStart, kItemEnd, kItemEffect, kItemKeyType, kItemCurve };
enum EffectField { kEffectCode, kEffectToVideoA };
enum CurveField { kCurveMax, kCurvePoints };
enum TopField { kTopName, kTopFrameRate, kTopTimelineEnd, kTopFiles, kTopClips, kTopTracks };

class OnePass {
 public:
  OnePass(ChunkStore& store, int rate, ChunkRef trkb, ChunkRef clpb, ChunkRef filb)
      : store_(store), rate_(rate), trkb_(trkb), clpb_(clpb), filb_(filb) {}

  void LoadFile(od::value file) {
    std::optional<int64_t> id;
    std::optional<std::string> reel, module;
    std::optional<std::vector<uint8_t>> time;
    ForEachField(file, {Key::kId, Key::kReel, Key::kTimecode, Key::kModule}, [&](size_t k, od::value value) {
      if (k == kFileId) id = Integer(value, kFileIdRange);
      if (k == kFileReel) reel = Take(Text8Of(Text(value), kReelBytes));
      if (k == kFileTimecode) time = TimecodePayload(value);
      if (k == kFileModule) module = Take(Text8Of(Text(value), kModulePathBytes)) + '\0';
    });
    Require(id.has_value());
    ChunkRef chunk = store_.Add(filb_, MakeTag("FILE"), static_cast<int32_t>(*id));
    if (reel) store_.Add(chunk, MakeTag("REEL"), 0, BytesOf(*reel));
    if (time) store_.Add(chunk, MakeTag("TIMB"), 0, *time);
    if (module) store_.Add(chunk, MakeTag("DOSF"), 0, BytesOf(*module));
  }

  void LoadClip(od::value clip) {
    std::optional<int64_t> id, file, in, speed;
    ForEachField(clip, {Key::kId, Key::kFile, Key::kIn, Key::kSpeed}, [&](size_t k, od::value value) {
      if (k == kClipId) id = ClipId(value);
      if (k == kClipFile) file = Integer(value, kFileIdRange);
      if (k == kClipIn) in = Integer(value, kInt32Range);
      if (k == kClipSpeed) speed = Integer(value, kInt16Range);
    });
    Require(id && file && in);
    ChunkRef chunk = store_.Add(clpb_, MakeTag("CLIP"), static_cast<int32_t>(*id),
                                PayloadWriter().Int16(*file).Int32(*in).Int32(0).Payload());
    if (speed) store_.Add(chunk, MakeTag("RATE"), 0, PayloadWriter().Int16(*speed).Payload());
  }

  void LoadTrack(od::value track) {
    std::optional<int64_t> id, channels;
    std::optional<TrackType> type;
    bool itemsRead = false;
    ChunkRef trak = 0;
    // The track's chunks come before its items': its id, type and channels
    // must be read by then.
    auto begin = [&] {
      Require(id && type && (!channels || *type == TrackType::kAudio));
      trak = store_.Add(trkb_, MakeTag("TRAK"), static_cast<int32_t>(*id));
      LoadTrackKind(*type, channels, trak);
    };
    ForEachField(track, {Key::kId, Key::kType, Key::kChannels, Key::kItems}, [&](size_t k, od::value value) {
      Require(!itemsRead);
      if (k == kTrackId) id = Integer(value, kInt32Range);
      if (k == kTrackType) type = Take(TrackTypeOf(Text(value)));
      if (k == kTrackChannels) channels = Integer(value, kInt16Range);
      if (k != kTrackItems) return;
      begin();
      itemsRead = true;
      spans_.clear();
      ForEachElement(value,
                     [&](od::value item, size_t i) { spans_.push_back(LoadItem(item, i, *type, trak)); });
      Require(!FirstOverlap(spans_));
    });
    if (!itemsRead) begin();
  }

 private:
  std::vector<uint8_t> TimecodePayload(od::value value) {
    std::pair<int64_t, bool> time;
    if (value.type() == od::json_type::string) {
      time = Take(TimecodeOf(Text(value), rate_));
    } else {
      std::optional<int64_t> frames;
      bool drop = false;
      ForEachField(value, {Key::kFrames, Key::kDropFrame}, [&](size_t k, od::value field) {
        if (k == kTimecodeFrames) frames = Integer(field, kInt32Range);
        if (k == kTimecodeDropFrame) drop = field.get_bool();
      });
      Require(frames.has_value());
      time = {*frames, drop};
    }
    return PayloadWriter().Int32(time.first).Byte(time.second ? 1 : 0).Byte(rate_).Take();
  }

  void LoadTrackKind(TrackType type, std::optional<int64_t> channels, ChunkRef trak) {
    if (type == TrackType::kSuperimpose) {
      Require(++superimposeTracks_ <= kMaxSuperimposeTracks);
      store_.Add(trak, MakeTag("FSUP"), 0);
    }
    if (type == TrackType::kAudio) {
      Require(++audioTracks_ <= kMaxAudioTracks);
      ChunkRef faud = store_.Add(trak, MakeTag("FAUD"), 0);
      if (channels) store_.Add(faud, MakeTag("AMAP"), 0, PayloadWriter().Int16(*channels).Payload());
    }
  }

  /// An item's effect: its options, and its code when it has one.
  struct Effect {
    bool toVideoA = false;
    std::optional<std::string> code;
  };

  static Effect EffectOf(od::value value) {
    Effect effect;
    ForEachField(value, {Key::kCode, Key::kToVideoA}, [&](size_t k, od::value field) {
      if (k == kEffectCode) effect.code = Take(EffectCodeOf(Text(field)));
      if (k == kEffectToVideoA) effect.toVideoA = field.get_bool();
    });
    return effect;
  }

  /// A curve's max, its points kept in points_ until the item's length is known.
  int64_t ReadCurve(od::value value) {
    std::optional<int64_t> max;
    bool hasPoints = false;
    ForEachField(value, {Key::kMax, Key::kPoints}, [&](size_t k, od::value field) {
      if (k == kCurveMax) max = Integer(field, kInt16Range);
      if (k != kCurvePoints) return;
      hasPoints = true;
      ForEachElement(field, [&](od::value point, size_t) {
        int64_t pair[2];
        size_t n = 0;
        ForEachElement(point, [&](od::value number, size_t) {
          Require(n < 2);
          pair[n] = Integer(number, n == 0 ? kInt32Range : kInt16Range);
          ++n;
        });
        Require(n == 2);
        points_.emplace_back(pair[0], pair[1]);
      });
    });
    Require(max && hasPoints);
    return *max;
  }

  /// The points read, over an item of `length` frames: from 0 to the length, never going back.
  void CheckPoints(int64_t length) const {
    Require(points_.size() >= 2 && points_.front().first == 0 && points_.back().first == length);
    for (size_t k = 1; k < points_.size(); ++k) Require(points_[k].first >= points_[k - 1].first);
  }

  ItemSpan LoadItem(od::value item, size_t index, TrackType type, ChunkRef trak) {
    std::optional<int64_t> clip, start, end, keyType, max;
    std::optional<Effect> effect;
    bool superimpose = type == TrackType::kSuperimpose;
    bool hasCurve = superimpose || type == TrackType::kAudio;
    bool curveGiven = false;
    points_.clear();
    ForEachField(item, {Key::kClip, Key::kStart, Key::kEnd, Key::kEffect, Key::kKeyType, Key::kCurve},
                 [&](size_t k, od::value value) {
                   if (k == kItemClip) clip = ClipId(value);
                   if (k == kItemStart) start = Integer(value, kInt32Range);
                   if (k == kItemEnd) end = Integer(value, kInt32Range);
                   if (k == kItemEffect) {
                     Require(type == TrackType::kTransition);
                     effect = EffectOf(value);
                   }
                   if (k == kItemKeyType) {
                     Require(superimpose);
                     keyType = Integer(value, kInt16Range);
                   }
                   if (k == kItemCurve) {
                     Require(hasCurve);
                     curveGiven = true;
                     if (!value.is_null()) max = ReadCurve(value);
                   }
                 });
    Require(clip && start && end && *start >= 0 && *end > *start);
    ChunkRef trec = store_.Add(trak, MakeTag("TREC"), static_cast<int32_t>(index),
                               PayloadWriter().Int16(*clip).Int32(*start).Int32(*end).Payload());
    if (effect) {
      std::vector<uint8_t> options(6, 0);
      options[1] = effect->toVideoA ? 1 : 0;
      ChunkRef fxop = store_.Add(trec, MakeTag("FXOP"), 0, options);
      if (effect->code) store_.Add(fxop, MakeTag("FXDF"), 0, BytesOf(*effect->code));
    }
    if (keyType) store_.Add(trec, MakeTag("OVER"), 0, PayloadWriter().Int16(*keyType).Payload());
    if (hasCurve && !(curveGiven && !max)) AddCurve(type, max, *end - *start, trec);
    return ItemSpan{*start, *end, index};
  }

  /// RBND with its RPNT points: those read, or without `max` the clip's default curve.
  void AddCurve(TrackType type, std::optional<int64_t> max, int64_t length, ChunkRef trec) {
    if (max) {
      CheckPoints(length);
    } else {
      // Fully opaque or 0 dB throughout, as a host gives every such clip.
      max = type == TrackType::kSuperimpose ? kOpacityMax : kGainMax;
      points_ = {{0, kDefaultCurveLevel}, {length, kDefaultCurveLevel}};
    }
    ChunkRef rbnd = store_.Add(trec, MakeTag("RBND"), 0, PayloadWriter().Int16(*max).Payload());
    for (size_t k = 0; k < points_.size(); ++k) {
      store_.Add(rbnd, MakeTag("RPNT"), static_cast<int32_t>(k),
                 PayloadWriter().Int32(points_[k].first).Int16(points_[k].second).Payload());
    }
  }

  ChunkStore& store_;
  int rate_;
  ChunkRef trkb_, clpb_, filb_;
  int superimposeTracks_ = 0;
  int audioTracks_ = 0;
  std::vector<ItemSpan> spans_;                      // of the track being read
  std::vector<std::pair<int64_t, int64_t>> points_;  // of the curve being read
};

// How much text a project holds at least for each chunk, payload byte and
// list of children, as far as the store is laid out for it at once: all
// but a document of little else than curve points and audio items without
// curves, for which the store grows as it goes. A real project has about a
// chunk for each 20 to 40 bytes; room never used costs no memory.
constexpr size_t kTextBytesPerChunk = 8;
constexpr size_t kTextBytesPerPayloadByte = 2;
constexpr size_t kTextBytesPerGroup = 24;

/// The project of the document `top`: its fields in an order one pass can
/// follow, the frame rate and the timeline's end before the lists, and the
/// lists in the order their chunks are made (files, clips, tracks).
LoadedProject LoadTop(od::value top, size_t textBytes, const std::string& fileName) {
  LoadedProject loaded{std::make_unique<ChunkStore>(), DefaultProjectName(fileName), 0};
  ChunkStore& store = *loaded.store;
  store.Reserve(textBytes / kTextBytesPerChunk + 8, textBytes / kTextBytesPerPayloadByte + 16,
                textBytes / kTextBytesPerGroup + 8);
  std::optional<int64_t> rate;
  int64_t timelineEnd = 0;
  std::optional<OnePass> pass;
  size_t lists = kTopFiles;  // the first list that may still come
  auto begin = [&] {
    Require(rate.has_value());
    loaded.frameRate = static_cast<int>(*rate);
    ChunkRef blok = store.Add(0, MakeTag("BLOK"), 0, PayloadWriter().Int32(0).Int32(timelineEnd).Payload());
    store.SetRoot(blok);
    ChunkRef trkb = store.Add(blok, MakeTag("TRKB"), 0);
    ChunkRef clpb = store.Add(blok, MakeTag("CLPB"), 0);
    pass.emplace(store, loaded.frameRate, trkb, clpb, store.Add(blok, MakeTag("FILB"), 0));
  };
  ForEachField(top, {Key::kName, Key::kFrameRate, Key::kTimelineEnd, Key::kFiles, Key::kClips, Key::kTracks},
               [&](size_t k, od::value value) {
                 if (k == kTopName) loaded.name = Take(Text1252Of(Text(value)));
                 if (k == kTopFrameRate || k == kTopTimelineEnd) Require(!pass);
                 if (k == kTopFrameRate) rate = Integer(value, kFrameRateRange);
                 if (k == kTopTimelineEnd) timelineEnd = Integer(value, kInt32Range);
                 if (k < kTopFiles) return;
                 Require(k >= lists);
                 lists = k + 1;
                 if (!pass) begin();
                 if (k == kTopFiles)
                   ForEachElement(value, [&](od::value file, size_t) { pass->LoadFile(file); });
                 if (k == kTopClips)
                   ForEachElement(value, [&](od::value clip, size_t) { pass->LoadClip(clip); });
                 if (k == kTopTracks)
                   ForEachElement(value, [&](od::value track, size_t) { pass->LoadTrack(track); });
               });
  if (!pass) begin();
  return loaded;
}

}  // namespace

std::optional<LoadedProject> LoadInOnePass(const simdjson::padded_string& text, const std::string& fileName) {
  try {
    od::parser parser;
    od::document document = parser.iterate(text);
    od::value top = document.get_value();
    LoadedProject loaded = LoadTop(top, text.size(), fileName);
    // Nothing but white space may follow the document's object.
    Require(document.current_location().error() == simdjson::OUT_OF_BOUNDS);
    return loaded;
  } catch (const simdjson::simdjson_error& error) {
    if (error.error() == simdjson::MEMALLOC) throw std::bad_alloc();
    return std::nullopt;
  } catch (const NotVouched&) {
    return std::nullopt;
  }
}
