#include "app/import/TimelineLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <utility>

#include "app/import/FrameClock.h"
#include "app/import/KeyedPicture.h"
#include "app/import/TrackPlacement.h"
#include "app/project/ProjectFormat.h"
#include "app/text/Charset.h"
#include "app/text/MessageText.h"
#include "app/text/TimeCodes.h"

namespace {

using nlohmann::json;
using Key = ProjectKey;

constexpr int kFirstSuperimposeTrack = kTransitionTrackId + 1;
constexpr int kAudioTracks = 4;                        // one channel mask each: 1, 2, 4, 8
constexpr int kLastWipeCode = 17;                      // the settings hold wipe codes for wipes 0 to 17
constexpr char kDefaultRecordStart[] = "01:00:00:00";  // the EDL's start when the timeline has none

/// An object of integer fields, in their order. The layout makes a few
/// such objects for every clip: built field by field they cost a fraction
/// of nested initializer lists, which make and copy a JSON pair for each.
json IntegerFields(std::initializer_list<std::pair<const char*, int64_t>> fields) {
  json object(json::value_t::object);
  for (const auto& [key, value] : fields) object.emplace(key, value);
  return object;
}

/// Appends the point (time, level) to a curve's points unless it is the last again.
void AddPoint(json* points, int64_t time, int level) {
  json point(json::value_t::array);
  point.push_back(time);
  point.push_back(level);
  if (points->empty() || points->back() != point) points->push_back(std::move(point));
}

/// A curve of `points` whose levels reach `max`.
json CurveOf(int max, json points) {
  json curve(json::value_t::object);
  curve.emplace(Key::kMax, max);
  curve.emplace(Key::kPoints, std::move(points));
  return curve;
}

/// A curve for a clip of `length` frames that rises from 0 over `fadeIn`
/// and falls to 0 over `fadeOut`, flat at `level` between; null when flat
/// throughout (the project's default curve is that).
json FadeCurve(int64_t length, int64_t fadeIn, int64_t fadeOut, int max, int level) {
  if (fadeIn <= 0 && fadeOut <= 0) return nullptr;
  fadeIn = std::min(fadeIn, length);
  fadeOut = std::min(fadeOut, length - fadeIn);
  json points = json::array();
  auto add = [&points](int64_t time, int value) { AddPoint(&points, time, value); };
  if (fadeIn > 0) add(0, 0);
  add(fadeIn, level);
  add(length - fadeOut, level);
  if (fadeOut > 0) add(length, 0);
  return CurveOf(max, std::move(points));
}

/// A clip's own curve over a project item `length` frames long that starts
/// `offset` frames after the clip's record start, at the clock's frames:
/// the level between its points interpolated, before the first and after
/// the last held; a fade of `fadeIn` or `fadeOut` frames is added only
/// where the curve's points do not reach into it.
json LevelCurve(const EditorialLevels& levels, const FrameClock& clock, int64_t length, int64_t offset,
                int64_t fadeIn, int64_t fadeOut) {
  std::vector<std::pair<int64_t, int>> given;
  for (const EditorialLevelPoint& point : levels.points) {
    bool offGrid = false;
    given.emplace_back(clock.Frames(point.time, &offGrid).value_or(0) - offset, point.level);
  }
  auto at = [&given](int64_t time) {
    if (time <= given.front().first) return given.front().second;
    for (size_t k = 1; k < given.size(); ++k) {
      auto [t1, l1] = given[k];
      if (time > t1) continue;
      auto [t0, l0] = given[k - 1];
      if (t1 == t0) return l1;
      return static_cast<int>(std::lround(l0 + static_cast<double>(l1 - l0) * static_cast<double>(time - t0) /
                                                   static_cast<double>(t1 - t0)));
    }
    return given.back().second;
  };
  json points = json::array();
  auto add = [&points](int64_t time, int level) { AddPoint(&points, time, level); };
  bool fadesIn = fadeIn > 0 && given.front().first >= fadeIn;
  bool fadesOut = fadeOut > 0 && given.back().first <= length - fadeOut;
  add(0, fadesIn ? 0 : at(0));
  if (fadesIn) add(fadeIn, at(fadeIn));
  for (const auto& [time, level] : given) {
    if (time > 0 && time < length && !(fadesIn && time <= fadeIn) && !(fadesOut && time >= length - fadeOut))
      add(time, level);
  }
  if (fadesOut) add(length - fadeOut, at(length - fadeOut));
  add(length, fadesOut ? 0 : at(length));
  return CurveOf(levels.max, std::move(points));
}

/// The clip that made a file, and the available range its reference gives.
struct FirstRange {
  std::string clip;                                   // its name
  std::string text;                                   // the range as AvailableText spells it
  std::optional<std::pair<int64_t, int64_t>> frames;  // as AvailableFrames gives it
};

class ProjectBuilder {
 public:
  ProjectBuilder(const FrameClock& clock, bool dropFrame, TimelineWords* words, Warnings* warnings)
      : clock_(clock), dropFrame_(dropFrame), words_(words), warnings_(warnings) {}

  /// The clip id for `placement`; nothing when the project has no more ids.
  std::optional<int> AddClip(const PlacedTrack& track, const Placement& placement,
                             const std::string& trackName) {
    if (nextClipId_ >= kLargestClipId) return std::nullopt;
    const PlacedSegment& segment = track.segments[placement.segment];
    const EditorialClip& clip = segment.item->clip;
    int id = nextClipId_++;
    words_->clips[id] = ClipWord(clip);
    // Spelled only for a warning: most clips have none.
    auto where = [&] { return ClipPlace(trackName, clip) + " at " + clock_.RecordTime(segment.start); };
    for (const Warning& lost : clip.Details().notCarried)
      Warn(warnings_, lost.kind, where() + ": " + lost.text);
    if (clip.kind == EditorialClipKind::kAux) {
      // A generator plays from the auxiliary source: a file of reel AUX, so
      // that no check speaks of a clip without a file.
      EditorialClip aux = clip;
      aux.media = {"", "", "", true, {0, clip.sourceStart.rate}, {}};
      clips_.push_back(
          IntegerFields({{Key::kId, id}, {Key::kFile, FileOf(aux, placement.start)}, {Key::kIn, 0}}));
      return id;
    }
    int percent = SpeedPercent(clip.speed, where);
    bool offGrid = false;
    double source = clock_.ExactFrames(clip.sourceStart).value_or(0) -
                    static_cast<double>(clock_.Frames(clip.media.timecodeOrigin, &offGrid).value_or(0)) +
                    static_cast<double>(placement.start - segment.start) * clip.speed;
    bool off = false;
    int64_t in = ClipIn(std::llround(source), percent, &off);
    if (off) {
      Warn(warnings_, "speed-source",
           where() + ": at " + std::to_string(percent) +
               "% the EDL's source in is a frame off the media's time code");
    }
    json record =
        IntegerFields({{Key::kId, id}, {Key::kFile, FileOf(clip, placement.start)}, {Key::kIn, in}});
    if (percent != 100) record[Key::kSpeed] = percent;
    clips_.push_back(std::move(record));
    return id;
  }

  int TransitionClip() {
    if (transitionClip_ == 0) {
      transitionClip_ = kLargestClipId;
      clips_.push_back(IntegerFields({{Key::kId, transitionClip_}, {Key::kFile, kNoFileId}, {Key::kIn, 0}}));
    }
    return transitionClip_;
  }

  /// Gives every file its reel; the reels with the sources they stand for.
  std::vector<ImportedReel> ChooseFileReels(const LayoutOptions& options, std::vector<std::string>* notes) {
    std::vector<ChosenReel> reels = ChooseReels(sources_, options.reels, options.reelMap, warnings_, notes);
    std::vector<ImportedReel> table;
    for (size_t i = 0; i < reels.size(); ++i) {
      files_[i][Key::kReel] = reels[i].reel;
      table.push_back({reels[i], sources_[i]});
    }
    return table;
  }

  /// The files and the clips, taken: the builder keeps neither after.
  json TakeFiles() { return std::move(files_); }
  json TakeClips() { return std::move(clips_); }

 private:
  /// `where()` names the clip in a warning.
  template <typename Where>
  int SpeedPercent(double speed, const Where& where) {
    double percent = std::round(speed * 100);
    if (percent == 0 || !std::isfinite(percent) ||
        std::fabs(percent) > static_cast<double>(kInt16Range.high)) {
      Warn(warnings_, "speed", where() + ": its speed cannot be shown; it plays at 100%");
      return 100;
    }
    return static_cast<int>(percent);
  }

  /// The file of the clip's media, made on its first use; its reel is
  /// chosen once every clip is laid (ChooseReels).
  int FileOf(const EditorialClip& clip, int64_t recordStart) {
    // Every clip of the auxiliary source is of one file, whatever its identity.
    std::string key = clip.media.auxiliary ? std::string("aux") : "media " + clip.media.identity;
    auto [found, made] = fileIds_.try_emplace(key, static_cast<int>(fileIds_.size()) + 1);
    int id = found->second;
    if (made) {
      bool offGrid = false;
      files_.push_back(
          {{Key::kId, id},
           {Key::kTimecode,
            {{Key::kFrames,
              std::max<int64_t>(0, clock_.Frames(clip.media.timecodeOrigin, &offGrid).value_or(0))},
             {Key::kDropFrame, dropFrame_}}}});
      sources_.push_back(
          {clip.media.identity, clip.media.tape, clip.media.name, clip.media.auxiliary, recordStart, {}});
      sourceClipNames_.emplace_back();
      firstRanges_.push_back({clip.name, AvailableText(clip.media), AvailableFrames(clip.media)});
    } else if (!clip.media.auxiliary && clip.media.available) {
      CompareAvailable(firstRanges_[static_cast<size_t>(id - 1)], clip);
    }
    ReelSource& source = sources_[static_cast<size_t>(id - 1)];
    source.firstUse = std::min(source.firstUse, recordStart);
    if (!clip.name.empty() && sourceClipNames_[static_cast<size_t>(id - 1)].insert(clip.name).second) {
      source.clipNames.push_back(clip.name);
    }
    return id;
  }

  /// The first and last frame of the media's available range as a clip's
  /// reference gives it, none before 0; none without one.
  std::optional<std::pair<int64_t, int64_t>> AvailableFrames(const EditorialMedia& media) const {
    if (!media.available) return std::nullopt;
    bool offGrid = false;
    int64_t start = clock_.Frames(media.available->start, &offGrid).value_or(0);
    int64_t length = clock_.Frames(media.available->duration, &offGrid).value_or(0);
    return std::pair{std::max<int64_t>(0, start), std::max<int64_t>(0, start + length)};
  }

  /// The media's available range in time codes: "00:10:00:00 to
  /// 00:15:00:00"; "none" without one.
  std::string AvailableText(const EditorialMedia& media) const {
    std::optional<std::pair<int64_t, int64_t>> frames = AvailableFrames(media);
    if (!frames) return "none";
    int rate = clock_.Rate();
    return FormatFrames(frames->first, rate, dropFrame_) + " to " +
           FormatFrames(frames->second, rate, dropFrame_);
  }

  /// Warns, once a file, where a later clip's reference gives its media
  /// another available range than the first clip's: its time code counts
  /// from the first.
  void CompareAvailable(const FirstRange& first, const EditorialClip& later) {
    // Most clips of a file give the range the first gave: those are told
    // by their frames, without spelling either range.
    if (AvailableFrames(later.media) == first.frames) return;
    std::string laterRange = AvailableText(later.media);
    if (first.text == laterRange || !rangeWarned_.insert(later.media.identity).second) return;
    Warn(warnings_, "media-range",
         "media \"" + later.media.identity + "\": clip \"" + first.clip + "\" gives its available range as " +
             first.text + ", clip \"" + later.name + "\" as " + laterRange +
             "; its source times count from the first");
  }

  /// A file id that no file has: the module shows no effect name for a
  /// transition's clip.
  int AbsentFile() const { return kNoFileId; }

  const FrameClock& clock_;
  bool dropFrame_;
  TimelineWords* words_;  // never null
  Warnings* warnings_;
  std::map<std::string, int> fileIds_;
  json files_ = json::array();
  std::vector<ReelSource> sources_;                     // of files_, in its order
  std::vector<std::set<std::string>> sourceClipNames_;  // of sources_: the names met
  std::vector<FirstRange> firstRanges_;                 // of sources_
  std::set<std::string> rangeWarned_;                   // media already warned of two ranges
  json clips_ = json::array();
  int nextClipId_ = 1;
  int transitionClip_ = 0;
};

/// "DISS" or "WInn" for a transition.
std::string EffectCode(const EditorialTransition& transition, const std::string& trackName,
                       Warnings* warnings) {
  switch (transition.kind) {
    case EditorialTransitionKind::kDissolve:
      return "DISS";
    case EditorialTransitionKind::kWipe:
      if (transition.wipeNumber > kLastWipeCode && transition.wipeNumber <= 99) {
        Warn(warnings, "wipe-as-dissolve",
             trackName + ": wipe " + std::to_string(transition.wipeNumber) +
                 " has no wipe code (the EDL has codes for wipes 0 to 17); it shows the dissolve code");
      }
      if (transition.wipeNumber >= 0 && transition.wipeNumber <= 99) {
        char code[8];
        std::snprintf(code, sizeof code, "WI%02d", transition.wipeNumber);
        return code;
      }
      Warn(warnings, "transition-kind",
           trackName + ": wipe " + std::to_string(transition.wipeNumber) +
               " has no code; it becomes a dissolve");
      return "DISS";
    case EditorialTransitionKind::kOther:
      break;
  }
  Warn(warnings, "transition-kind",
       trackName + ": the transition " + QuoteForMessage(transition.name) + " becomes a dissolve");
  return "DISS";
}

class Layout {
 public:
  Layout(const EditorialTimeline& timeline, int rate, bool dropFrame, int64_t startFrame,
         const LayoutOptions& options, Warnings* warnings)
      : timeline_(timeline),
        clock_(rate),
        builder_(clock_, dropFrame, &words_, warnings),
        keepHandles_(options.keepHandles),
        recordBlack_(options.recordBlack),
        audioTracks_(options.audioTracks),
        warnings_(warnings) {
    if (timeline.globalStart) origin_ = clock_.ExactFrames(*timeline.globalStart).value_or(0);
    clock_.SetRecordStart(startFrame, dropFrame);
  }

  std::optional<std::string> Run() {
    if (auto failed = AddPicture()) return failed;
    const auto& audio = timeline_.audioTracks;
    auto channels = ChannelTracks();
    if (auto* failure = std::get_if<Failure>(&channels)) return failure->message;
    const std::vector<int>& chosen = std::get<std::vector<int>>(channels);
    for (size_t channel = 0; channel < chosen.size(); ++channel) {
      if (chosen[channel] == 0) continue;
      const EditorialTrack& track = audio[static_cast<size_t>(chosen[channel] - 1)];
      auto placed = PlaceTrack(track, clock_, origin_, {}, warnings_);
      if (auto* failure = std::get_if<Failure>(&placed)) return failure->message;
      for (const Placement& clip : std::get<PlacedTrack>(placed).clips)
        audioEnd_ = std::max(audioEnd_, clip.end);
      int mask = track.channels != 0 ? track.channels : 1 << channel;
      if (auto failed = AddLayered(track, std::get<PlacedTrack>(placed), ProjectTrackType::kAudio, mask))
        return failed;
    }
    return BlackUnderAudio();
  }

  /// Video track 1 as the A/B roll, the others as keys over it, made into
  /// what the list can hold (KeyedPicture).
  std::optional<std::string> AddPicture() {
    const auto& video = timeline_.videoTracks;
    std::optional<PlacedTrack> roll;
    std::vector<KeyTrack> keys;
    for (size_t k = 0; k < video.size(); ++k) {
      auto placed = PlaceTrack(video[k], clock_, origin_, {true, keepHandles_, k > 0}, warnings_);
      if (auto* failure = std::get_if<Failure>(&placed)) return failure->message;
      videoShown_ = videoShown_ || !std::get<PlacedTrack>(placed).clips.empty();
      if (k == 0) {
        roll = std::move(std::get<PlacedTrack>(placed));
        if (auto failed = AddRoll(video[k], *roll)) return failed;
        continue;
      }
      keys.push_back({&video[k], std::move(std::get<PlacedTrack>(placed))});
    }
    if (roll) LiftKeysOffTransitions(*roll, video[0].name, &keys, clock_, warnings_);
    words_.hiddenLayers = WarnOfStackedKeys(keys, clock_, warnings_);
    for (const KeyTrack& key : keys) {
      if (auto failed = AddLayered(*key.source, key.placed, ProjectTrackType::kSuperimpose, 0)) return failed;
    }
    return std::nullopt;
  }

  /// The audio track (from 1) of each channel, 0 for none: as the options
  /// name them; else every track that holds clips where the tracks name
  /// their channels; else each track on its own channel when there are four
  /// or fewer, and the first four that hold clips when there are more. Every
  /// other track that holds clips is named in a warning.
  Result<std::vector<int>> ChannelTracks() {
    const auto& audio = timeline_.audioTracks;
    std::vector<int> chosen = audioTracks_;
    for (int track : chosen) {
      if (track > static_cast<int>(audio.size())) {
        return InputFailure("--audio-tracks: there is no audio track " + std::to_string(track) +
                            "; the timeline has " + std::to_string(audio.size()));
      }
    }
    bool named = !chosen.empty();
    if (!named &&
        std::any_of(audio.begin(), audio.end(), [](const EditorialTrack& t) { return t.channels != 0; })) {
      // Tracks that name their channels are all carried, each on its own.
      for (size_t k = 0; k < audio.size(); ++k) {
        if (HoldsClips(audio[k])) chosen.push_back(static_cast<int>(k) + 1);
      }
      return chosen;
    }
    bool few = audio.size() <= kAudioTracks;
    for (size_t k = 0; k < audio.size(); ++k) {
      int track = static_cast<int>(k) + 1;
      if (!named && few) {
        chosen.push_back(track);
        continue;
      }
      if (!HoldsClips(audio[k]) || std::find(chosen.begin(), chosen.end(), track) != chosen.end()) continue;
      if (!named && chosen.size() < kAudioTracks) {
        chosen.push_back(track);
      } else {
        Warn(warnings_, "audio-track",
             audio[k].name + (named ? ": not among --audio-tracks; it is left out"
                                    : ": only four audio tracks are carried; it is left out"));
      }
    }
    return chosen;
  }

  static bool HoldsClips(const EditorialTrack& track) {
    return std::any_of(track.items.begin(), track.items.end(),
                       [](const EditorialItem& item) { return item.kind == EditorialItemKind::kClip; });
  }

  std::vector<ImportedReel> ChooseFileReels(const LayoutOptions& options, std::vector<std::string>* notes) {
    return builder_.ChooseFileReels(options, notes);
  }

  /// The timeline's names of what was laid; the layout keeps none after.
  TimelineWords TakeWords() { return std::move(words_); }

  /// The project laid out; the layout keeps none of it after.
  json TakeProject() {
    json project = {{Key::kFrameRate, clock_.Rate()}};
    if (!timeline_.name.empty()) project[Key::kName] = timeline_.name;
    project[Key::kFiles] = builder_.TakeFiles();
    project[Key::kClips] = builder_.TakeClips();
    json tracks = json::array();
    for (json& track : tracks_) {
      if (!track[Key::kItems].empty()) tracks.push_back(std::move(track));
    }
    project[Key::kTracks] = std::move(tracks);
    return project;
  }

 private:
  // The list's events are those of its picture, and its audio edits ride on
  // them: a timeline of audio alone can only be written over black video
  // from its start to its end. On tape that replaces the picture there, so
  // it is written only when asked for, and said then too.
  std::optional<std::string> BlackUnderAudio() {
    if (videoShown_ || audioEnd_ <= 0 || timeline_.recordsBlack) return std::nullopt;
    std::string stretch = clock_.RecordTime(0) + " to " + clock_.RecordTime(audioEnd_) + " (" +
                          FormatFrames(audioEnd_, clock_.Rate(), false) + ")";
    if (!recordBlack_) {
      return "the timeline has no video, and the list's sound rides on video events: it would record black "
             "on video over its length, " +
             stretch + ", replacing the picture on tape there; --record-black writes it so";
    }
    Warn(warnings_, "record-black",
         "the timeline has no video; the list records black on video over its length, " + stretch +
             ", replacing the picture on tape there");
    return std::nullopt;
  }

  static std::string TooManyClips() {
    return "the timeline has more clips than a project can hold (" + std::to_string(kLargestClipId - 1) + ")";
  }

  // Video track 1: slot 0 is video B, slot 1 video A; its transitions go to
  // the transition track, naming the side they go to.
  std::optional<std::string> AddRoll(const EditorialTrack& source, const PlacedTrack& track) {
    json b = {
        {Key::kId, kVideoBTrackId}, {Key::kType, ProjectTrackType::kVideo}, {Key::kItems, json::array()}};
    json a = {
        {Key::kId, kVideoATrackId}, {Key::kType, ProjectTrackType::kVideo}, {Key::kItems, json::array()}};
    json cuts = {{Key::kId, kTransitionTrackId},
                 {Key::kType, ProjectTrackType::kTransition},
                 {Key::kItems, json::array()}};
    for (const Placement& placement : track.clips) {
      std::optional<int> clip = builder_.AddClip(track, placement, source.name);
      if (!clip) return TooManyClips();
      (placement.slot == 0 ? b : a)[Key::kItems].push_back(
          IntegerFields({{Key::kClip, *clip}, {Key::kStart, placement.start}, {Key::kEnd, placement.end}}));
    }
    for (const PlacedCut& cut : track.cuts) {
      std::string where = source.name + " at " + clock_.RecordTime(cut.start);
      json effect = {{Key::kCode, EffectCode(*cut.transition, where, warnings_)},
                     {Key::kToVideoA, cut.incomingSlot == 1}};
      json item = IntegerFields(
          {{Key::kClip, builder_.TransitionClip()}, {Key::kStart, cut.start}, {Key::kEnd, cut.end}});
      item[Key::kEffect] = std::move(effect);
      cuts[Key::kItems].push_back(std::move(item));
    }
    words_.tracks[kVideoATrackId] = source.name;
    words_.tracks[kVideoBTrackId] = source.name;
    tracks_.push_back(std::move(a));
    tracks_.push_back(std::move(b));
    tracks_.push_back(std::move(cuts));
    return std::nullopt;
  }

  // An upper video track (keys, opacity 0 to 10) or an audio track (gain 0
  // to 20, channel mask `mask`): transitions become fades of the clips'
  // curves; where two clips overlap, the second lies on an overflow track.
  std::optional<std::string> AddLayered(const EditorialTrack& source, const PlacedTrack& track,
                                        const std::string& type, int mask) {
    bool audio = type == ProjectTrackType::kAudio;
    json slots[2];
    for (json& slot : slots) {
      slot = {{Key::kId, nextTrackId_++}, {Key::kType, type}};
      if (audio) slot[Key::kChannels] = mask;
      slot[Key::kItems] = json::array();
    }
    for (const PlacedCut& cut : track.cuts) {
      if (cut.transition->kind != EditorialTransitionKind::kDissolve) {
        Warn(warnings_, "transition-kind",
             source.name + ": the transition at " + clock_.RecordTime(cut.start) + " becomes a fade");
      }
    }
    for (const Placement& placement : track.clips) {
      std::optional<int> clip = builder_.AddClip(track, placement, source.name);
      if (!clip) return TooManyClips();
      json item =
          IntegerFields({{Key::kClip, *clip}, {Key::kStart, placement.start}, {Key::kEnd, placement.end}});
      const PlacedSegment& segment = track.segments[placement.segment];
      const EditorialClipDetails& laid = segment.item->clip.Details();
      if (!audio && laid.keyType) item[Key::kKeyType] = *laid.keyType;
      json curve = laid.levels && !laid.levels->points.empty()
                       ? LevelCurve(*laid.levels, clock_, placement.end - placement.start,
                                    placement.start - segment.start, placement.fadeIn, placement.fadeOut)
                       : FadeCurve(placement.end - placement.start, placement.fadeIn, placement.fadeOut,
                                   audio ? kGainMax : kOpacityMax, audio ? kDefaultCurveLevel : kOpacityMax);
      if (!curve.is_null()) item[Key::kCurve] = std::move(curve);
      slots[placement.slot][Key::kItems].push_back(std::move(item));
    }
    for (const json& slot : slots) words_.tracks[slot[Key::kId].get<int32_t>()] = source.name;
    tracks_.push_back(std::move(slots[0]));
    tracks_.push_back(std::move(slots[1]));
    return std::nullopt;
  }

  const EditorialTimeline& timeline_;
  FrameClock clock_;
  TimelineWords words_;  // filled as the tracks are laid, by builder_ too
  ProjectBuilder builder_;
  bool keepHandles_;
  bool recordBlack_;              // of LayoutOptions
  std::vector<int> audioTracks_;  // of LayoutOptions
  Warnings* warnings_;
  double origin_ = 0;
  bool videoShown_ = false;  // a video track holds a clip
  int64_t audioEnd_ = 0;     // the end of the last audio clip
  std::vector<json> tracks_;
  int nextTrackId_ = kFirstSuperimposeTrack;
};

}  // namespace

Result<LaidOutTimeline> LayOutTimeline(const EditorialTimeline& timeline, const LayoutOptions& options,
                                       Warnings* warnings) {
  auto rate = ChooseFrameRate(timeline, options.frameRate, warnings);
  if (auto* failure = std::get_if<Failure>(&rate)) return *failure;
  LaidOutTimeline out;
  out.frameRate = std::get<int>(rate);
  out.title = timeline.name;
  out.dropFrame = timeline.dropFrame;
  std::optional<double> sourceRate = SourceRate(timeline);
  bool pulldown = sourceRate && IsPulldownRate(*sourceRate);
  if (!out.dropFrame && out.frameRate == 30 && pulldown) out.dropFrame = true;
  FrameClock clock(out.frameRate);
  if (timeline.globalStart) {
    bool offGrid = false;
    out.startFrame = clock.Frames(*timeline.globalStart, &offGrid);
    if (!out.startFrame) return InputFailure("the timeline's global start time is not a time");
    if (offGrid) Warn(warnings, "rounded-time", "the global start time is rounded to the nearest frame");
  }
  // Warnings name record times as the EDL will show them by default.
  bool dropFrame = out.dropFrame.value_or(false);
  int64_t startFrame =
      out.startFrame.value_or(FramesOf(*ParseTimecode(kDefaultRecordStart), out.frameRate, dropFrame));
  Layout layout(timeline, out.frameRate, dropFrame, startFrame, options, warnings);
  if (auto failed = layout.Run()) return InputFailure(*failed);
  out.reels.files = layout.ChooseFileReels(options, &out.reels.notes);
  out.project = layout.TakeProject();
  out.words = layout.TakeWords();
  return out;
}
