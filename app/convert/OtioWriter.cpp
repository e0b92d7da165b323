/*
 * Builds the whole document as a JSON tree in memory and turns it into text at the end. The video
 * tracks come first, then the audio tracks as TracksByChannel lays them out, and Track picks a
 * clip, gap or transition for every item. Times keep their own values when written; converting
 * them to whole frames at the writer's rate serves to place items and level points.
 */
#include "app/convert/OtioWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "app/convert/TracksByChannel.h"

namespace {

using Json = nlohmann::ordered_json;

// Holds only the rate and the drop-frame mode that the conversions below need; its methods are
// const, so nothing carries over from one track or item to the next.
class DocumentWriter {
 public:
  DocumentWriter(int frameRate, bool dropFrame) : rate_(frameRate), dropFrame_(dropFrame) {}

  Json Timeline(const EditorialTimeline& timeline) const {
    Json stack = Object("Stack.1", "tracks");
    stack["children"] = Json::array();
    // Record times count from the global start, so the first gap of a track is measured from here
    // and not from zero.
    int64_t start = timeline.globalStart ? Frames(*timeline.globalStart) : 0;
    for (const EditorialTrack& track : timeline.videoTracks)
      stack["children"].push_back(Track(track, "Video", start));
    // With null for the warnings, clips that overlap on a channel are resolved without a message.
    for (const EditorialTrack& track : TracksByChannel(timeline, nullptr))
      stack["children"].push_back(Track(track, "Audio", start));
    stack["effects"] = Json::array();
    stack["markers"] = Json::array();
    stack["source_range"] = nullptr;
    Json document = Object("Timeline.1", timeline.name);
    document["global_start_time"] = timeline.globalStart ? Time(*timeline.globalStart) : Json(nullptr);
    document["tracks"] = stack;
    return document;
  }

 private:
  // The JSON type keeps insertion order, so the order of the assignments here and in the builders
  // below is the order of the fields in the document.
  static Json Object(const char* schema, const std::string& name) {
    Json object = Json::object();
    object["OTIO_SCHEMA"] = schema;
    object["metadata"] = Json::object();
    object["name"] = name;
    return object;
  }

  // A time with no rate of its own (0 or less) counts at the writer's rate.
  double RateOf(const EditorialTime& time) const { return time.rate > 0 ? time.rate : rate_; }

  // Rescales to whole frames at rate_, rounding the time's own rate first so that 29.97 counts as
  // 30. With rate_ at 30, 48 frames at 24 give 48 * 30 / 24 = 60.
  int64_t Frames(const EditorialTime& time) const {
    return std::llround(time.value * rate_ / std::round(RateOf(time)));
  }

  /// A time as OTIO holds it. Drop-frame material runs at 29.97, which
  /// counts as 30: the value stays, the rate says it is NTSC.
  Json Time(const EditorialTime& time) const {
    Json value = Json::object();
    value["OTIO_SCHEMA"] = "RationalTime.1";
    bool ntsc = dropFrame_ && std::round(RateOf(time)) == 30;
    value["rate"] = ntsc ? 30000.0 / 1001.0 : RateOf(time);
    value["value"] = time.value;
    return value;
  }

  Json Range(const EditorialTime& start, const EditorialTime& duration) const {
    Json range = Json::object();
    range["OTIO_SCHEMA"] = "TimeRange.1";
    range["duration"] = Time(duration);
    range["start_time"] = Time(start);
    return range;
  }

  Json Gap(const EditorialTime& duration) const {
    Json gap = Object("Gap.1", "");
    gap["effects"] = Json::array();
    gap["markers"] = Json::array();
    gap["source_range"] = Range({0, RateOf(duration)}, duration);
    return gap;
  }

  /// The items of `track` in order, a gap before each placed later than the
  /// end of the one before.
  Json Track(const EditorialTrack& track, const char* kind, int64_t start) const {
    Json children = Json::array();
    int64_t cursor = start;
    for (const EditorialItem& item : track.items) {
      // A transition takes up no time of its own, so the cursor stays where it is.
      if (item.kind == EditorialItemKind::kTransition) {
        children.push_back(Transition(item.Transition()));
        continue;
      }
      // With the cursor at 108000, an item placed at 108150 gets a gap of 150 frames first. An
      // item with no record start, or one not later than the cursor, follows directly.
      if (item.recordStart && Frames(*item.recordStart) > cursor) {
        children.push_back(
            Gap({static_cast<double>(Frames(*item.recordStart) - cursor), static_cast<double>(rate_)}));
        cursor = Frames(*item.recordStart);
      }
      cursor += Frames(item.duration);
      // Black has no media to refer to; as a gap it still fills its time on the track.
      bool black = item.kind == EditorialItemKind::kGap || item.clip.kind == EditorialClipKind::kBlack;
      children.push_back(black ? Gap(item.duration) : Clip(item));
    }
    Json object = Object("Track.1", track.name);
    object["children"] = children;
    object["effects"] = Json::array();
    object["kind"] = kind;
    object["markers"] = Json::array();
    object["source_range"] = nullptr;
    return object;
  }

  Json Clip(const EditorialItem& item) const {
    const EditorialClip& clip = item.clip;
    Json reference;
    if (clip.kind == EditorialClipKind::kAux || clip.media.auxiliary) {
      reference = Object("GeneratorReference.1", "AUX");
      reference["generator_kind"] = "auxiliary";
      reference["parameters"] = Json::object();
    } else {
      reference = Object("ExternalReference.1", clip.media.name);
      // An identity equal to the tape name is only a reel name, not a place to find the media, so
      // the target stays empty.
      reference["target_url"] = clip.media.identity == clip.media.tape ? "" : clip.media.identity;
    }
    reference["available_range"] = nullptr;
    Json object = Object("Clip.1", clip.name);
    if (!clip.media.tape.empty()) object["metadata"]["cmx_3600"]["reel"] = clip.media.tape;
    // OTIO's schema has no key types or level curves: they ride in our own namespace.
    const EditorialClipDetails& details = clip.Details();
    if (details.keyType) object["metadata"]["gvedl"]["key_type"] = *details.keyType;
    if (details.levels) {
      Json points = Json::array();
      // Each point is a pair of frame and level, the frame counted at rate_ and not at the time's
      // own rate.
      for (const EditorialLevelPoint& point : details.levels->points)
        points.push_back(Json::array({Frames(point.time), point.level}));
      object["metadata"]["gvedl"]["levels"] = {{"max", details.levels->max}, {"points", points}};
    }
    object["effects"] = Json::array();
    if (clip.speed != 1.0) {
      Json warp = Object("LinearTimeWarp.1", "");
      warp["effect_name"] = "LinearTimeWarp";
      warp["time_scalar"] = clip.speed;
      object["effects"].push_back(warp);
    }
    object["markers"] = Json::array();
    for (const std::string& note : details.notes) object["markers"].push_back(Marker(note, clip.sourceStart));
    object["media_reference"] = reference;
    // The duration is the item's, not multiplied by the speed, which the time warp above carries.
    object["source_range"] = Range(clip.sourceStart, item.duration);
    return object;
  }

  /// A note on a clip, marking its first frame (in the clip's own media time).
  Json Marker(const std::string& note, const EditorialTime& at) const {
    Json marker = Object("Marker.2", note);
    marker["color"] = "RED";
    marker["comment"] = "";
    marker["marked_range"] = Range(at, {0, RateOf(at)});
    return marker;
  }

  Json Transition(const EditorialTransition& transition) const {
    Json object = Object("Transition.1", "");
    object["in_offset"] = Time(transition.inOffset);
    object["out_offset"] = Time(transition.outOffset);
    if (transition.kind == EditorialTransitionKind::kWipe) {
      // OTIO's transition has no parameters: the wipe rides in the CMX metadata, as "W003".
      char code[16];
      // The clamp keeps the number within three digits: 3 gives "W003" and 1200 gives "W999".
      std::snprintf(code, sizeof code, "W%03d", std::clamp(transition.wipeNumber, 0, 999));
      object["metadata"]["cmx_3600"]["transition"] = code;
      object["transition_type"] = "Custom_Transition";
    } else {
      object["transition_type"] = "SMPTE_Dissolve";
    }
    return object;
  }

  int rate_;
  bool dropFrame_;
};

}  // namespace

std::string WriteOtio(const EditorialTimeline& timeline, int frameRate) {
  // A timeline that does not say its frame-count mode is written as non-drop.
  return DocumentWriter(frameRate, timeline.dropFrame.value_or(false)).Timeline(timeline).dump(4) + "\n";
}
