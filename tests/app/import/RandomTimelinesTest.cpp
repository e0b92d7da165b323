// Generated OTIO timelines, each read, laid out and converted by the module
// as `gvedl export --audio separately` does, the list read back, and what it
// plays compared with the timeline frame by frame, coarsely: on video the
// background's source (or the mix of a transition), the key over it, and
// the source of each audio channel. Every frame where the two differ must lie
// in a stretch that a warning names by its record times, or be one that the
// list cannot hold (the frames of a fade: a key's or a crossfade's level is
// not compared; docs/otio.md says which). The seeds are fixed: a failure
// names its seed, and the same timeline comes again.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "app/import/OtioReader.h"
#include "app/import/TimelineLayout.h"
#include "app/lists/ReadGvgList.h"
#include "tests/support/ProjectFixture.h"
#include "tests/support/TestHost.h"

namespace {

using nlohmann::json;

constexpr int kTimelines = 300;

// ---------------------------------------------------------------- timelines

class Generator {
 public:
  explicit Generator(unsigned seed) : random_(seed) {
    const int rates[] = {24, 25, 30};
    rate_ = rates[Pick(0, 2)];
  }

  int Rate() const { return rate_; }

  json Timeline() {
    json tracks = json::array();
    tracks.push_back(Track("Video", RollItems()));
    for (int k = Pick(0, 3); k > 0; --k) tracks.push_back(Track("Video", LayerItems("KEY", 3, 0)));
    for (int k = Pick(0, 3); k > 0; --k) tracks.push_back(Track("Audio", LayerItems("TAPE", 4, 10)));
    return {{"OTIO_SCHEMA", "Timeline.1"},
            {"name", "Random"},
            {"tracks", {{"OTIO_SCHEMA", "Stack.1"}, {"children", tracks}}}};
  }

 private:
  int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  bool Chance(int percent) { return Pick(1, 100) <= percent; }

  /// A time of `frames` frames; now and then at twice the rate.
  json Time(int frames, bool twice = false) const {
    return {{"OTIO_SCHEMA", "RationalTime.1"},
            {"value", twice ? 2 * frames : frames},
            {"rate", twice ? 2 * rate_ : rate_}};
  }
  json Range(int start, int length, bool twice = false) const {
    return {{"OTIO_SCHEMA", "TimeRange.1"},
            {"start_time", Time(start, twice)},
            {"duration", Time(length, twice)}};
  }

  json Clip(const std::string& media, int mediaNumber, int length) {
    int origin = 3600 * rate_ * mediaNumber / 6;
    int handle = Chance(15) ? 0 : Pick(0, 400);
    bool twice = Chance(15);
    json reference = {{"OTIO_SCHEMA", "ExternalReference.1"},
                      {"name", media + "0" + std::to_string(mediaNumber)},
                      {"target_url", "file:///media/" + media + std::to_string(mediaNumber) + ".mov"},
                      {"available_range", Range(origin, 3600 * rate_)}};
    return {{"OTIO_SCHEMA", "Clip.2"},
            {"name", "c" + std::to_string(++clips_)},
            {"source_range", Range(origin + handle, length, twice)},
            {"media_references", {{"DEFAULT_MEDIA", reference}}},
            {"active_media_reference_key", "DEFAULT_MEDIA"}};
  }
  json Gap(int length) { return {{"OTIO_SCHEMA", "Gap.1"}, {"source_range", Range(0, length)}}; }
  json Transition(bool wipe) {
    int before = Pick(0, 12), after = Pick(before == 0 ? 1 : 0, 12);
    json transition = {{"OTIO_SCHEMA", "Transition.1"},
                       {"transition_type", wipe ? "SMPTE_Wipe" : "SMPTE_Dissolve"},
                       {"in_offset", Time(before)},
                       {"out_offset", Time(after)}};
    if (wipe) transition["parameters"] = {{"wipe_number", Pick(1, 17)}};
    return transition;
  }
  static json Track(const char* kind, json children) {
    return {{"OTIO_SCHEMA", "Track.1"}, {"kind", kind}, {"children", std::move(children)}};
  }

  /// Video track 1: clips, gaps, dissolves and wipes, speeds, nested tracks.
  json RollItems() {
    json items = json::array();
    bool lastWasClip = false;
    for (int n = Pick(3, 8); n > 0; --n) {
      if (lastWasClip && Chance(20)) {
        if (Chance(20)) items.push_back(Transition(false));  // to black
        items.push_back(Gap(Pick(10, 60)));
        lastWasClip = false;
        continue;
      }
      if (Chance(lastWasClip ? 40 : 15)) items.push_back(Transition(Chance(30)));
      if (Chance(10)) {
        json nested =
            json::array({Clip("TAPE", Pick(1, 4), Pick(30, 80)), Clip("TAPE", Pick(1, 4), Pick(30, 80))});
        items.push_back(Track("Video", nested));
      } else if (Chance(8)) {
        // A nested stack: its upper track's clip over the first part of the lower one's.
        int length = Pick(40, 100);
        json layers = json::array({Track("Video", json::array({Clip("TAPE", Pick(1, 4), length)})),
                                   Track("Video", json::array({Clip("TAPE", Pick(1, 4), length / 2)}))});
        items.push_back({{"OTIO_SCHEMA", "Stack.1"}, {"children", layers}});
      } else {
        json clip = Clip("TAPE", Pick(1, 4), Pick(30, 120));
        if (Chance(10)) {
          clip["effects"] =
              json::array({{{"OTIO_SCHEMA", "LinearTimeWarp.1"}, {"time_scalar", Chance(50) ? 2.0 : 0.5}}});
        }
        items.push_back(clip);
      }
      lastWasClip = true;
    }
    return items;
  }

  /// An upper video track or an audio track: clips with gaps between, now
  /// and then two clips that meet, with a dissolve (a crossfade) or a fade.
  json LayerItems(const char* media, int mediaCount, int firstMedia) {
    json items = json::array();
    for (int n = Pick(1, 5); n > 0; --n) {
      bool meets = !items.empty() && Chance(40);
      if (!meets) items.push_back(Gap(Pick(10, 90)));
      if (Chance(35)) items.push_back(Transition(false));
      items.push_back(Clip(media, firstMedia + Pick(1, mediaCount), Pick(30, 120)));
      if (Chance(15)) items.push_back(Transition(false));
    }
    return items;
  }

  std::mt19937 random_;
  int rate_ = 30;
  int clips_ = 0;
};

// ------------------------------------------------------ what plays, a frame

/// What one layer plays at one frame: a source and its frame, or nothing.
struct Shown {
  std::string source;  // the media's identity; empty: nothing (black, no key, silence)
  int64_t frame = -1;  // source frame from the media's start; -1: not compared (a speed)
  /// A transition's frame (a dissolve, a wipe, a fade, a crossfade): `source`
  /// and `other` are its two sides, `frame` and `otherFrame` their frames.
  bool mix = false;
  std::string other;
  int64_t otherFrame = -1;
  int64_t start = 0, end = 0;  // the timeline's transitions: the span, which a higher layer may hide in part
};

using Frames = std::vector<Shown>;

/// One side of a transition of a track as read: its media and its source
/// frame at the cut (-1 at a speed, where frames are not compared).
struct Side {
  std::string source;
  int64_t atCut = -1;
};

/// A transition of a track as read: its span and the clips it joins.
struct Joint {
  int64_t start, cut, end;
  Side before, after;  // empty sources for black
};

/// What a track of the timeline (as read) plays at each frame. In a
/// transition's frames both sides play: the outgoing clip runs on past the
/// cut and the incoming one starts before it, their sources with them.
Frames TrackFrames(const EditorialTrack& track, int rate, int64_t length) {
  Frames frames(static_cast<size_t>(length));
  auto at = [rate](const EditorialTime& time) { return std::llround(time.value * rate / time.rate); };
  int64_t position = 0;
  Side previous;  // the item before, when a clip: its media and its source at its end
  std::vector<Joint> joints;
  for (const EditorialItem& item : track.items) {
    if (item.kind == EditorialItemKind::kTransition) {
      joints.push_back({position - at(item.Transition().inOffset),
                        position,
                        position + at(item.Transition().outOffset),
                        previous,
                        {}});
      continue;
    }
    int64_t end = position + at(item.duration);
    previous = {};
    if (item.kind == EditorialItemKind::kClip && item.clip.kind == EditorialClipKind::kClip) {
      const EditorialClip& clip = item.clip;
      bool counted = clip.speed == 1.0;
      int64_t source = at(clip.sourceStart) - at(clip.media.timecodeOrigin);
      if (!joints.empty() && joints.back().cut == position)
        joints.back().after = {clip.media.identity, counted ? source : -1};
      previous = {clip.media.identity, counted ? source + (end - position) : -1};
      for (int64_t t = position; t < end && t < length; ++t)
        frames[static_cast<size_t>(t)] = {
            clip.media.identity, counted ? source + (t - position) : -1, false, "", -1, 0, 0};
    }
    position = end;
  }
  for (const Joint& joint : joints) {
    auto frameAt = [](const Side& side, int64_t t, int64_t cut) {
      return side.atCut < 0 ? -1 : side.atCut + (t - cut);
    };
    for (int64_t t = std::max<int64_t>(0, joint.start); t < joint.end && t < length; ++t) {
      frames[static_cast<size_t>(t)] = {joint.before.source,
                                        frameAt(joint.before, t, joint.cut),
                                        true,
                                        joint.after.source,
                                        frameAt(joint.after, t, joint.cut),
                                        joint.start,
                                        joint.end};
    }
  }
  return frames;
}

/// The top layer of `tracks` that plays, frame by frame.
Frames TopFrames(const std::vector<EditorialTrack>& tracks, size_t first, int rate, int64_t length) {
  Frames top(static_cast<size_t>(length));
  for (size_t k = first; k < tracks.size(); ++k) {
    Frames frames = TrackFrames(tracks[k], rate, length);
    for (size_t t = 0; t < frames.size(); ++t) {
      if (!frames[t].source.empty() || !frames[t].other.empty()) top[t] = frames[t];
    }
  }
  return top;
}

/// What the list plays: the background, the key and audio channels 1 to 4.
struct ListFrames {
  Frames picture, key;
  std::vector<Frames> audio;
};

/// The media of each reel of the list, and the frame its time code starts at.
struct ListSources {
  std::map<std::string, std::string> media;
  std::map<std::string, int64_t> origins;

  std::string MediaOf(const std::string& reel) const {
    auto found = media.find(reel);
    return found == media.end() ? std::string() : found->second;
  }
  /// The source frame from the media's start of `time` on `reel`.
  int64_t FrameOf(const std::string& reel, const GvgTime& time) const {
    auto found = origins.find(reel);
    return time.frames - (found == origins.end() ? 0 : found->second);
  }
};

/// Lays `line` over `frames` from its record in to `out` (frames of the
/// timeline); its first `mixFrames` mix from `from` (an outgoing line).
void Lay(Frames* frames, const GvgEventLine& line, int64_t out, const ListSources& sources, int64_t start,
         int64_t mixFrames, bool counted, const GvgEventLine* from) {
  int64_t in = line.recordIn.frames - start;
  for (int64_t t = std::max<int64_t>(0, in); t < out && t < static_cast<int64_t>(frames->size()); ++t) {
    Shown shown;
    shown.source = sources.MediaOf(line.reel);
    shown.frame = counted ? sources.FrameOf(line.reel, line.sourceIn) + (t - in) : -1;
    if (t < in + mixFrames && from) {
      shown.mix = true;
      shown.other = sources.MediaOf(from->reel);
      shown.otherFrame = counted ? sources.FrameOf(from->reel, from->sourceIn) + (t - in) : -1;
    }
    (*frames)[static_cast<size_t>(t)] = shown;
  }
}

ListFrames ListedFrames(const GvgList& list, const ListSources& sources, int64_t length) {
  ListFrames out{Frames(static_cast<size_t>(length)), Frames(static_cast<size_t>(length)),
                 std::vector<Frames>(4, Frames(static_cast<size_t>(length)))};
  int64_t start = 3600LL * list.frameRate;
  for (const GvgEvent& event : list.main.events) {
    const GvgEventLine& edit = event.edit;
    bool transition = edit.code[0] != 'C' && edit.code[0] != 'K';
    int64_t mix = transition ? std::max(edit.duration, 0) : 0;
    bool counted = event.pegs.empty() || event.pegs.front().speed == 0;
    const GvgEventLine* from = event.outgoing ? &*event.outgoing : nullptr;
    int64_t editOut = edit.recordOut.frames - start;
    if (edit.channels.find('V') != std::string::npos)
      Lay(&out.picture, edit, editOut, sources, start, mix, counted, from);
    for (int channel = 1; channel <= 4; ++channel) {
      if (edit.channels.find(static_cast<char>('0' + channel)) != std::string::npos)
        Lay(&out.audio[static_cast<size_t>(channel - 1)], edit, editOut, sources, start, mix, false, from);
    }
    if (!event.key) continue;
    // A key's fade is a mix with nothing: over its duration after the record
    // in (fading in) or, for "K O", after the record out (fading out).
    const GvgEventLine& key = *event.key;
    int64_t fade = std::max(key.duration, 0);
    bool fadesOut = key.code[2] == 'O';
    int64_t keyIn = key.recordIn.frames - start,
            keyOut = key.recordOut.frames - start + (fadesOut ? fade : 0);
    Lay(&out.key, key, keyOut, sources, start, 0, true, nullptr);
    for (int64_t t = std::max<int64_t>(0, keyIn); t < keyOut && t < length; ++t) {
      Shown& shown = out.key[static_cast<size_t>(t)];
      shown.mix = fadesOut ? t >= keyOut - fade : t < keyIn + fade;
    }
  }
  return out;
}

// --------------------------------------------------------------- the check

/// The record stretches the warnings name: from their first time code to
/// their last, or around a single one (a clip's or a transition's place) by
/// the longest transition the generator makes.
std::vector<std::pair<int64_t, int64_t>> WarnedSpans(const Warnings& warnings, int rate) {
  static const std::regex kTime(R"((\d\d):(\d\d):(\d\d)[:;](\d\d))");
  std::vector<std::pair<int64_t, int64_t>> spans;
  for (const Warning& warning : warnings) {
    std::vector<int64_t> times;
    for (std::sregex_iterator it(warning.text.begin(), warning.text.end(), kTime), end; it != end; ++it) {
      const std::smatch& m = *it;
      times.push_back(((std::stoll(m[1]) - 1) * 3600 + std::stoll(m[2]) * 60 + std::stoll(m[3])) * rate +
                      std::stoll(m[4]));
    }
    if (times.size() >= 2)
      spans.push_back(
          {*std::min_element(times.begin(), times.end()), *std::max_element(times.begin(), times.end())});
    if (times.size() == 1) spans.push_back({times[0] - 24, times[0] + 24});
  }
  return spans;
}

bool Warned(const std::vector<std::pair<int64_t, int64_t>>& spans, int64_t frame) {
  return std::any_of(spans.begin(), spans.end(),
                     [frame](const auto& span) { return span.first <= frame && frame < span.second; });
}

bool Same(const std::string& a, int64_t aFrame, const std::string& b, int64_t bFrame) {
  return a == b && (aFrame < 0 || bFrame < 0 || aFrame == bFrame);
}

enum class LayerKind { kPicture, kKey, kAudio };

/// True when the list's frame `b` holds the timeline's frame `a` on a layer
/// of `kind`; `joint` says where `a` stands in a run of transition frames.
///   picture: exactly, a dissolve or wipe as one, from the same outgoing to
///            the same incoming source;
///   key:     a dissolve between two keys is the outgoing key up to a point
///            and the incoming one from there (its first frame the outgoing,
///            its last the incoming, never back); a fade may be nothing;
///   audio:   the source, or in a crossfade or fade either side or silence.
bool Holds(LayerKind kind, const Shown& a, const Shown& b, bool first, bool last, bool* incomingSeen) {
  bool outgoing = Same(a.source, a.frame, b.source, b.frame);
  bool incoming = a.mix && Same(a.other, a.otherFrame, b.source, b.frame);
  bool fade = a.mix && (a.source.empty() || a.other.empty());
  switch (kind) {
    case LayerKind::kPicture:
      if (a.mix != b.mix) return false;
      return !a.mix ? outgoing
                    : Same(a.other, a.otherFrame, b.source, b.frame) &&
                          Same(a.source, a.frame, b.other, b.otherFrame);
    case LayerKind::kKey:
      if (!a.mix) return outgoing;
      if (fade) return outgoing || incoming || b.source.empty();
      if (incoming) *incomingSeen = true;
      if (first) return outgoing;
      if (last) return incoming;
      return incoming || (outgoing && !*incomingSeen);
    case LayerKind::kAudio:
      if (!a.mix && !b.mix) return a.source == b.source;
      return b.source == a.source || (a.mix && b.source == a.other) || (fade && b.source.empty()) ||
             (b.mix && (b.other == a.source || (a.mix && b.other == a.other)));
  }
  return false;
}

/// The first frame where `listed` does not hold `timeline`, outside warned
/// stretches; -1 when none.
int64_t FirstDifference(LayerKind kind, const Frames& timeline, const Frames& listed,
                        const std::vector<std::pair<int64_t, int64_t>>& warned) {
  bool incomingSeen = false;
  for (size_t t = 0; t < timeline.size(); ++t) {
    const Shown& a = timeline[t];
    auto frame = static_cast<int64_t>(t);
    bool first = a.mix && frame == std::max<int64_t>(0, a.start);
    bool last = a.mix && frame + 1 == a.end;
    if (a.mix && (t == 0 || timeline[t - 1].start != a.start)) incomingSeen = false;
    if (!Holds(kind, a, listed[t], first, last, &incomingSeen) && !Warned(warned, static_cast<int64_t>(t)))
      return static_cast<int64_t>(t);
  }
  return -1;
}

std::string Describe(const Shown& shown) {
  auto one = [](const std::string& source, int64_t frame) {
    if (source.empty()) return std::string("nothing");
    return source + (frame >= 0 ? " frame " + std::to_string(frame) : "");
  };
  std::string text = one(shown.source, shown.frame);
  if (shown.mix) text += " mixed with " + one(shown.other, shown.otherFrame);
  return text;
}

/// The list the module writes for `project`, audio separately.
std::string Convert(const json& project, int rate) {
  LoadedProject loaded = LoadTestProject(project.dump());
  TestHost host;
  ExportSettings settings{};
  settings.startTime = TimeRecord{3600 * rate, 0, static_cast<uint8_t>(rate)};
  std::strcpy(settings.title, "RANDOM");
  settings.levelNotes = kLevelNotesNone;
  settings.audioProcessing = kAudioSeparately;
  return ConvertedEdl(host, loaded, settings, "random_timelines");
}

TEST(RandomTimelines, EveryDifferenceIsWarnedOrOneTheListCannotHold) {
  for (unsigned seed = 1; seed <= kTimelines; ++seed) {
    Generator generator(seed);
    json otio = generator.Timeline();
    Warnings warnings;
    auto read = ReadOtio(otio.dump(), "random.otio", {}, &warnings);
    ASSERT_TRUE(std::holds_alternative<EditorialTimeline>(read))
        << "seed " << seed << ": " << std::get<Failure>(read).message;
    const EditorialTimeline& timeline = std::get<EditorialTimeline>(read);
    auto laid = LayOutTimeline(timeline, {}, &warnings);
    ASSERT_TRUE(std::holds_alternative<LaidOutTimeline>(laid))
        << "seed " << seed << ": " << std::get<Failure>(laid).message;
    const LaidOutTimeline& layout = std::get<LaidOutTimeline>(laid);
    int rate = layout.frameRate;
    ASSERT_EQ(rate, generator.Rate()) << "seed " << seed;
    std::string edl = Convert(layout.project, rate);
    GvgRead back = ReadGvgList(edl, rate);
    ASSERT_TRUE(back.problems.empty()) << "seed " << seed << ": " << back.problems.front().text << "\n"
                                       << edl;

    ListSources sources;
    for (size_t i = 0; i < layout.reels.files.size(); ++i) {
      const ImportedReel& reel = layout.reels.files[i];
      sources.media[reel.chosen.reel] = reel.source.identity;
      sources.origins[reel.chosen.reel] = layout.project["files"][i]["timecode"]["frames"].get<int64_t>();
    }
    int64_t length = 0;
    for (const json& track : layout.project["tracks"]) {
      for (const json& item : track["items"]) length = std::max<int64_t>(length, item["end"].get<int64_t>());
    }
    ListFrames listed = ListedFrames(back.list, sources, length);
    auto warned = WarnedSpans(warnings, rate);
    std::string context = "seed " + std::to_string(seed) + "\n" + otio.dump() + "\n" + edl;
    for (const Warning& warning : warnings) context += "\nwarning: " + warning.text;

    struct Layer {
      LayerKind kind;
      const char* name;
      Frames timeline;
      const Frames* listed;
    };
    std::vector<Layer> layers = {
        {LayerKind::kPicture, "picture", TrackFrames(timeline.videoTracks[0], rate, length), &listed.picture},
        {LayerKind::kKey, "key", TopFrames(timeline.videoTracks, 1, rate, length), &listed.key}};
    for (size_t k = 0; k < timeline.audioTracks.size() && k < 4; ++k)
      layers.push_back(
          {LayerKind::kAudio, "audio", TrackFrames(timeline.audioTracks[k], rate, length), &listed.audio[k]});
    for (const Layer& layer : layers) {
      int64_t t = FirstDifference(layer.kind, layer.timeline, *layer.listed, warned);
      ASSERT_LT(t, 0) << layer.name << " at frame " << t << ": the timeline plays "
                      << Describe(layer.timeline[static_cast<size_t>(t)]) << ", the list "
                      << Describe((*layer.listed)[static_cast<size_t>(t)]) << "\n"
                      << context;
    }
  }
}

}  // namespace
