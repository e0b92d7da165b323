#include "app/import/FcpXmlReader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/import/FrameClock.h"
#include "app/import/NestedFlattening.h"
#include "app/json/Refusal.h"
#include "app/text/MessageText.h"

namespace {

/// An asset as the clips that name it play it.
struct Asset {
  EditorialMedia media;
  double start = 0;  // seconds: the media time of its first frame
  double rate = 0;   // frames per second of its format; 0 when it names none
  bool video = true, audio = false;
};

/// Seconds of an attribute; `fallback` when it is missing, a refusal when it
/// is no time.
double SecondsOf(const pugi::xml_node& node, const char* name, double fallback, const std::string& place) {
  pugi::xml_attribute attribute = node.attribute(name);
  if (!attribute) return fallback;
  std::optional<double> seconds = RationalSeconds(attribute.value());
  if (!seconds)
    Refuse(place, std::string("the ") + name + " " + QuoteForMessage(attribute.value()) + " is no time");
  return *seconds;
}

/// Lanes above and below the spine a timeline may have: far more than an
/// EDL's tracks, and a bound on the tracks a hostile lane number makes.
constexpr int kMaxLane = 64;

/// The role key of connected audio without a role: its lane (a role has no
/// '\x01', so none can take its place).
constexpr std::string_view kLaneRole = "\x01lane ";

/// The items of one track, placed by their start in seconds.
using Placed = std::vector<TimedPiece>;

/// Sound by main audio role, in order of appearance.
using RoleSounds = std::vector<std::pair<std::string, Placed>>;

/// A role without its subrole: "dialogue" of "dialogue.dialogue-1".
std::string MainRole(const std::string& role) { return role.substr(0, role.find('.')); }

/// The pieces of `role` in `sounds`, made when it has none yet.
Placed& PiecesOf(RoleSounds* sounds, const std::string& role) {
  auto found = std::find_if(sounds->begin(), sounds->end(),
                            [&](const std::pair<std::string, Placed>& sound) { return sound.first == role; });
  if (found != sounds->end()) return found->second;
  return sounds->emplace_back(role, Placed()).second;
}

/// The audio role of a story element: an audio element's `role`, any
/// other's `audioRole`.
std::string AudioRoleOf(const pugi::xml_node& node) {
  if (std::string(node.name()) == "audio") return node.attribute("role").value();
  return node.attribute("audioRole").value();
}

/// The main roles that a sync-clip's <sync-source> of `source`
/// ("storyline": its own elements, "connected": those on lanes) turns off:
/// those whose every <audio-role-source> is inactive or disabled.
std::set<std::string> SilencedRoles(const pugi::xml_node& sync, const char* source) {
  std::set<std::string> off, on;
  for (pugi::xml_node from : sync.children("sync-source")) {
    if (std::string(from.attribute("sourceID").value()) != source) continue;
    for (pugi::xml_node role : from.children("audio-role-source")) {
      bool plays = role.attribute("active").as_bool(true) && role.attribute("enabled").as_bool(true);
      (plays ? on : off).insert(MainRole(role.attribute("role").value()));
    }
  }
  for (const std::string& role : on) off.erase(role);
  return off;
}

class Reader {
 public:
  Reader(const XmlReadOptions& options, Warnings* warnings) : options_(options), warnings_(warnings) {}

  EditorialTimeline Read(const pugi::xml_document& document) {
    pugi::xml_node root = document.document_element();
    if (std::string(root.name()) != "fcpxml") {
      Refuse("", std::string("the root element is <") + root.name() + ">, not <fcpxml>");
    }
    ReadResources(root.child("resources"));
    pugi::xml_node project = ChooseProject(root);
    EditorialTimeline timeline = ReadProject(project);
    WarnLeftOut(markers_, "marker", warnings_);
    WarnLeftOut(filters_, "filter", warnings_);
    return timeline;
  }

 private:
  /// Seconds of an attribute as the layout counts them: 29.97 frames a
  /// second count as 30, so a frame lasts 1/30 of a counted second.
  double Seconds(const pugi::xml_node& node, const char* name, double fallback,
                 const std::string& place) const {
    return SecondsOf(node, name, fallback / Scale(), place) * Scale();
  }

  /// Counted seconds in a real one at the rate being read.
  double Scale() const { return rate_ / CountedRate(rate_); }

  void Warn(const std::string& kind, const std::string& text) {
    if (warnings_) warnings_->push_back({kind, text});
  }

  void ReadResources(const pugi::xml_node& resources) {
    for (pugi::xml_node format : resources.children("format")) {
      std::optional<double> frame = RationalSeconds(format.attribute("frameDuration").value());
      if (frame && *frame > 0) rates_[format.attribute("id").value()] = 1 / *frame;
    }
    for (pugi::xml_node asset : resources.children("asset"))
      assets_[asset.attribute("id").value()] = AssetOf(asset);
    for (pugi::xml_node media : resources.children("media")) media_[media.attribute("id").value()] = media;
    for (pugi::xml_node effect : resources.children("effect"))
      effects_[effect.attribute("id").value()] = effect.attribute("name").value();
  }

  Asset AssetOf(const pugi::xml_node& node) const {
    Asset asset;
    if (auto rate = rates_.find(node.attribute("format").value()); rate != rates_.end())
      asset.rate = rate->second;
    std::string place = ElementNamed("asset", node.attribute("name").value());
    asset.start = SecondsOf(node, "start", 0, place);
    asset.video = node.attribute("hasVideo").as_bool(true);
    asset.audio = node.attribute("hasAudio").as_bool(false);
    std::string src = node.attribute("src").value();
    if (src.empty()) src = node.child("media-rep").attribute("src").value();
    asset.media.name = node.attribute("name").value();
    asset.media.identity = !src.empty()                ? src
                           : !asset.media.name.empty() ? asset.media.name
                                                       : node.attribute("id").value();
    for (pugi::xml_node md : node.child("metadata").children("md")) {
      if (std::string(md.attribute("key").value()) == "com.apple.proapps.studio.reel")
        asset.media.tape = md.attribute("value").value();
    }
    return asset;
  }

  pugi::xml_node ChooseProject(const pugi::xml_node& root) {
    std::vector<NamedElement> held;
    for (pugi::xpath_node found : root.select_nodes("//project[sequence]")) {
      held.push_back({found.node(), found.node().attribute("name").value()});
    }
    auto chosen = ChooseNamed(held, options_, "project", "the file holds no project with a sequence");
    if (auto* why = std::get_if<std::string>(&chosen)) Refuse("", *why);
    return std::get<pugi::xml_node>(chosen);
  }

  /// The rate of a sequence's or media's format; a refusal without one.
  double RateOfFormat(const pugi::xml_node& sequence, const std::string& place) const {
    auto rate = rates_.find(sequence.attribute("format").value());
    if (rate == rates_.end()) Refuse(place, "the sequence's format has no frameDuration: it has no rate");
    return rate->second;
  }

  EditorialTimeline ReadProject(const pugi::xml_node& project) {
    EditorialTimeline timeline;
    timeline.name = project.attribute("name").value();
    std::string place = ElementNamed("project", timeline.name);
    pugi::xml_node sequence = project.child("sequence");
    rate_ = RateOfFormat(sequence, place);
    timeline.rate = rate_;
    double start = Seconds(sequence, "tcStart", 0, place);
    if (sequence.attribute("tcStart"))
      timeline.globalStart = EditorialTime{start * CountedRate(rate_), rate_};
    std::string format = sequence.attribute("tcFormat").value();
    if (format == "DF" || format == "NDF") timeline.dropFrame = format == "DF";
    markers_ += project.select_nodes(".//marker | .//chapter-marker").size();
    ReadSequence(sequence, start, place, &timeline.videoTracks, &timeline.audioTracks);
    return timeline;
  }

  /// The tracks of a sequence whose time begins at `start` seconds: the
  /// spine on V1, connected clips by lane; audio in order of its roles, the
  /// role of each to `soundRoles` where it is given.
  void ReadSequence(const pugi::xml_node& sequence, double start, const std::string& place,
                    std::vector<EditorialTrack>* video, std::vector<EditorialTrack>* audio,
                    std::vector<std::string>* soundRoles = nullptr) {
    std::vector<Placed> lanes(1);
    std::map<std::string, size_t> roles;
    std::vector<Placed> sounds;
    // Warnings name a track by where the editor shows it: the spine, a lane,
    // an audio role.
    EditorialTrack spine;
    spine.name = place + " / spine";
    spine.items = ReadSpine(sequence.child("spine"), start, spine.name, &lanes, &sounds, &roles);
    video->push_back(std::move(spine));
    for (size_t lane = 1; lane < lanes.size(); ++lane)
      video->push_back({place + " / lane " + std::to_string(lane), ItemsOf(Sorted(lanes[lane]))});
    std::vector<std::string> names(sounds.size());
    for (const auto& [role, index] : roles) names[index] = place + " / " + SoundName(role);
    for (size_t i = 0; i < sounds.size(); ++i) audio->push_back({names[i], ItemsOf(Sorted(sounds[i]))});
    if (soundRoles) {
      soundRoles->assign(sounds.size(), "");
      for (const auto& [role, index] : roles) (*soundRoles)[index] = role;
    }
  }

  /// An audio track by what gathers its clips: their role, a lane without
  /// one, or the spine's audio.
  static std::string SoundName(const std::string& role) {
    if (role.empty()) return "spine audio";
    if (role.rfind(kLaneRole, 0) == 0) return role.substr(1);
    return ElementNamed("audio role", role);
  }

  static Placed Sorted(Placed placed) {
    std::stable_sort(placed.begin(), placed.end(),
                     [](const TimedPiece& a, const TimedPiece& b) { return a.start < b.start; });
    return placed;
  }

  /// The spine's items end to end from `origin` seconds of the sequence;
  /// connected clips go to `lanes` (video) and `sounds` (audio, by role),
  /// the audio of the spine's own clips to their role unless the spine is
  /// itself audio (`picture` false: a storyline below the primary).
  std::vector<EditorialItem> ReadSpine(const pugi::xml_node& spine, double start, const std::string& place,
                                       std::vector<Placed>* lanes, std::vector<Placed>* sounds,
                                       std::map<std::string, size_t>* roles, double origin = 0,
                                       bool picture = true) {
    std::vector<EditorialItem> items;
    double cursor = 0;  // seconds from the spine's start
    bool any = false;
    for (pugi::xml_node node : spine.children()) {
      std::string name = node.name();
      std::string where = ElementPlace(place, name, node.attribute("name").value());
      if (name == "transition") {
        items.push_back(
            ReadTransition(node, any ? cursor : Seconds(node, "offset", start, where) - start, start, where));
        continue;
      }
      if (!IsStoryElement(name)) continue;
      double duration = Seconds(node, "duration", 0, where);
      RoleSounds own;
      std::vector<EditorialItem> read = ReadElement(node, duration, where, picture ? &own : nullptr);
      if (std::optional<Asset> asset = AssetFor(node);
          picture && asset && asset->audio && read.size() == 1 && read[0].kind == EditorialItemKind::kClip)
        Sound(sounds, roles, AudioRoleOf(node))
            .push_back({origin + cursor, origin + cursor + duration, read[0]});
      LaySounds(own, origin + cursor, sounds, roles);
      ReadConnected(node, origin + cursor, where, lanes, sounds, roles);
      items.insert(items.end(), read.begin(), read.end());
      cursor += duration;
      any = true;
    }
    return items;
  }

  static bool IsStoryElement(const std::string& name) {
    return name == "asset-clip" || name == "clip" || name == "ref-clip" || name == "gap" || name == "title" ||
           name == "video" || name == "audio" || name == "sync-clip" || name == "mc-clip";
  }

  /// `items` laid end to end on `track` from `from` seconds; a transition
  /// takes no time, standing between the items around it.
  static void Lay(const std::vector<EditorialItem>& items, double from, Placed* track) {
    for (const EditorialItem& item : items) {
      double length = item.kind == EditorialItemKind::kTransition ? 0 : CountedSeconds(item.duration);
      track->push_back({from, from + length, item});
      from += length;
    }
  }

  /// The audio track of a role, made in order of appearance.
  static Placed& Sound(std::vector<Placed>* sounds, std::map<std::string, size_t>* roles,
                       const std::string& role) {
    auto [at, made] = roles->emplace(MainRole(role), sounds->size());
    if (made) sounds->emplace_back();
    return (*sounds)[at->second];
  }

  /// `own` (an element's sound, from 0 at its start) on the audio tracks of
  /// its roles, the element starting at `at` seconds.
  static void LaySounds(const RoleSounds& own, double at, std::vector<Placed>* sounds,
                        std::map<std::string, size_t>* roles) {
    for (const auto& [role, pieces] : own) {
      Placed& track = Sound(sounds, roles, role);
      for (const TimedPiece& piece : pieces) track.push_back({at + piece.start, at + piece.end, piece.item});
    }
  }

  /// The clips connected to `parent` (which starts at `at` seconds of the
  /// sequence): positive lanes above the spine, negative ones audio below.
  void ReadConnected(const pugi::xml_node& parent, double at, const std::string& place,
                     std::vector<Placed>* lanes, std::vector<Placed>* sounds,
                     std::map<std::string, size_t>* roles) {
    // A parent's own time line begins where its start says, else where its media does.
    std::optional<Asset> parentAsset = AssetFor(parent);
    double parentStart = Seconds(parent, "start", parentAsset ? parentAsset->start * Scale() : 0, place);
    // A sync-clip may turn the sound of its connected clips off by role.
    std::set<std::string> silenced;
    if (std::string(parent.name()) == "sync-clip") silenced = SilencedRoles(parent, "connected");
    for (pugi::xml_node child : parent.children()) {
      if (!child.attribute("lane")) continue;
      int lane = child.attribute("lane").as_int();
      std::string where = ElementPlace(place, child.name(), child.attribute("name").value());
      if (lane > kMaxLane || lane < -kMaxLane)
        Refuse(where, "its lane is beyond the " + std::to_string(kMaxLane) + " a timeline may have");
      double from = at + Seconds(child, "offset", parentStart, where) - parentStart;
      std::vector<EditorialItem> read;
      RoleSounds own;
      if (std::string(child.name()) == "spine") {
        // A connected storyline: its elements and transitions end to end.
        pugi::xml_node first =
            child.find_child([](const pugi::xml_node& node) { return IsStoryElement(node.name()); });
        if (++depth_ > 16) Refuse(where, "storylines nest more than 16 deep");
        read =
            ReadSpine(child, Seconds(first, "offset", 0, where), where, lanes, sounds, roles, from, lane > 0);
        --depth_;
      } else if (IsStoryElement(child.name())) {
        read = ReadElement(child, Seconds(child, "duration", 0, where), where, lane > 0 ? &own : nullptr);
      } else {
        continue;
      }
      std::optional<Asset> asset = AssetFor(child);
      bool audioOnly = lane < 0 || std::string(child.name()) == "audio" || (asset && !asset->video);
      if (audioOnly) {
        std::string role = AudioRoleOf(child);
        if (!role.empty() && silenced.count(MainRole(role))) continue;
        Lay(read, from,
            &Sound(sounds, roles, role.empty() ? std::string(kLaneRole) + std::to_string(lane) : role));
        continue;
      }
      LaySounds(own, from, sounds, roles);
      if (lanes->size() <= static_cast<size_t>(lane)) lanes->resize(static_cast<size_t>(lane) + 1);
      Lay(read, from, &(*lanes)[static_cast<size_t>(lane)]);
    }
  }

  std::optional<Asset> AssetFor(const pugi::xml_node& node) const {
    pugi::xml_node referring = node;
    if (std::string(node.name()) == "clip") {
      referring = node.child("video");
      if (!referring) referring = node.child("asset-clip");
    }
    auto asset = assets_.find(referring.attribute("ref").value());
    if (asset == assets_.end()) return std::nullopt;
    return asset->second;
  }

  /// A spine element as items (a compound clip flattens to several). The
  /// sound a sync-clip, compound clip or multicam clip holds goes to `sound` by role, from
  /// 0 at its start; without `sound` it is said not to be carried.
  std::vector<EditorialItem> ReadElement(const pugi::xml_node& node, double duration,
                                         const std::string& where, RoleSounds* sound = nullptr) {
    std::string name = node.name();
    filters_ += static_cast<size_t>(node.select_nodes("filter-video | filter-audio | adjust-transform | "
                                                      "adjust-blend | adjust-volume | adjust-crop")
                                        .size());
    EditorialItem item;
    item.duration = {duration * CountedRate(rate_), rate_};
    if (name == "gap" || !node.attribute("enabled").as_bool(true)) return {item};
    if (name == "ref-clip") return Flatten(node, duration, where, sound);
    if (name == "sync-clip") return FlattenSync(node, duration, where, sound);
    if (name == "mc-clip") return FlattenMulticam(node, duration, where, sound);
    item.kind = EditorialItemKind::kClip;
    EditorialClip& clip = item.clip;
    clip.name = node.attribute("name").value();
    clip.EditDetails().element = name;
    std::optional<Asset> asset = AssetFor(node);
    if (!asset) {
      clip.kind = EditorialClipKind::kAux;
      clip.sourceStart = {0, rate_};
      clip.EditDetails().notCarried.push_back({"generator", "it plays from the auxiliary source (AUX)"});
      return {item};
    }
    clip.media = asset->media;
    if (clip.media.name.empty()) clip.media.name = clip.name;
    clip.media.timecodeOrigin = {asset->start * Scale() * CountedRate(rate_), rate_};
    double start = Seconds(node, "start", asset->start * Scale(), where);
    if (name == "clip") {
      pugi::xml_node inner = node.child("video") ? node.child("video") : node.child("asset-clip");
      double innerOffset = Seconds(inner, "offset", 0, where);
      start = Seconds(inner, "start", asset->start * Scale(), where) +
              Seconds(node, "start", innerOffset, where) - innerOffset;
    }
    double media = ReadSpeed(node, start, duration, &clip, where);
    double conform = ConformFactor(node, *asset, &clip);
    clip.media.timecodeOrigin.value *= conform;
    clip.sourceStart = {media * CountedRate(rate_) * conform, rate_};
    return {item};
  }

  /// The clip's speed from its timeMap: the media time shown at `start` is
  /// returned. A ramp plays at its average speed over the clip's
  /// `duration`, so that the list's first and last frames are the clip's,
  /// with a warning.
  double ReadSpeed(const pugi::xml_node& node, double start, double duration, EditorialClip* clip,
                   const std::string& where) {
    std::vector<std::pair<double, double>> points;
    for (pugi::xml_node point : node.child("timeMap").children("timept"))
      points.emplace_back(Seconds(point, "time", 0, where), Seconds(point, "value", 0, where));
    for (size_t i = 1; i < points.size(); ++i) {
      if (points[i].first <= points[i - 1].first) Refuse(where, "the times of its timeMap do not increase");
    }
    if (points.size() < 2) return start;
    auto slope = [&](size_t i) {
      return (points[i].second - points[i - 1].second) / (points[i].first - points[i - 1].first);
    };
    // Media time at clip time `t`: between points on their line, beyond
    // them on the line of the nearest segment.
    auto media = [&](double t) {
      size_t i = 1;
      while (i + 1 < points.size() && t > points[i].first) ++i;
      return points[i - 1].second + (t - points[i - 1].first) * slope(i);
    };
    double first = media(start);
    double speed = duration > 0 ? (media(start + duration) - first) / duration : slope(1);
    for (size_t i = 2; i < points.size(); ++i) {
      if (std::fabs(slope(i) - slope(1)) > 1e-9) {
        clip->EditDetails().notCarried.push_back(
            {"speed-ramp",
             "its speed changes (a ramp); the EDL plays it at its average speed, from "
             "the frame it starts on to the one it ends on"});
        break;
      }
    }
    if (speed < 0) clip->EditDetails().notCarried.push_back({"reverse", "it plays backwards"});
    if (speed != 0) clip->speed = speed;
    return first;
  }

  /// Media frames per sequence frame of a clip whose <conform-rate> plays
  /// its media frame for frame at the sequence's rate (1 for any other):
  /// its source times then count the media's own frames at the sequence's
  /// rate, with a warning, since its time code runs at another.
  double ConformFactor(const pugi::xml_node& node, const Asset& asset, EditorialClip* clip) const {
    pugi::xml_node conform = node.child("conform-rate");
    if (!conform && std::string(node.name()) == "clip") conform = node.child("video").child("conform-rate");
    if (!conform || !conform.attribute("scaleEnabled").as_bool(true)) return 1;
    double source = SourceFrameRate(conform.attribute("srcFrameRate").value()).value_or(asset.rate);
    if (source <= 0 || std::fabs(source - rate_) < 1e-6) return 1;
    clip->EditDetails().notCarried.push_back(
        {"conform-rate", "it is conformed from " + RateName(source) + " to " + RateName(rate_) +
                             " frames a second: its source times count its frames at " + RateName(rate_)});
    return source / rate_;
  }

  /// The rate a <conform-rate srcFrameRate> names: its NTSC rates are the
  /// whole rates' 1000/1001.
  static std::optional<double> SourceFrameRate(const std::string& text) {
    static const std::map<std::string, double> kNtsc = {{"23.98", 24000.0 / 1001},
                                                        {"29.97", 30000.0 / 1001},
                                                        {"47.95", 48000.0 / 1001},
                                                        {"59.94", 60000.0 / 1001},
                                                        {"119.88", 120000.0 / 1001}};
    if (auto ntsc = kNtsc.find(text); ntsc != kNtsc.end()) return ntsc->second;
    char* end = nullptr;
    double rate = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || !(rate > 0 && rate <= 1000)) return std::nullopt;
    return rate;
  }

  /// A rate as people say it: 24, 25, 23.976, 29.97.
  static std::string RateName(double rate) {
    char text[16];
    std::snprintf(text, sizeof text, "%.3f", rate);
    std::string name = text;
    while (name.back() == '0') name.pop_back();
    if (name.back() == '.') name.pop_back();
    return name;
  }

  /// A compound clip as what its media's sequence shows over the clip's
  /// start and duration.
  /// Its sound goes to `sound` by role, from 0 at the clip's start (said not
  /// to be carried without it); transitions inside it are said not to be.
  std::vector<EditorialItem> Flatten(const pugi::xml_node& node, double duration, const std::string& where,
                                     RoleSounds* sound) {
    auto media = media_.find(node.attribute("ref").value());
    if (media == media_.end()) Refuse(where, "it names no media of the resources");
    pugi::xml_node sequence = media->second.child("sequence");
    if (++depth_ > 16) Refuse(where, "compound clips nest more than 16 deep");
    double outerRate = rate_;
    rate_ = RateOfFormat(sequence, where);
    double sequenceStart = Seconds(sequence, "tcStart", 0, where);
    std::vector<EditorialTrack> video, audio;
    std::vector<std::string> soundRoles;
    ReadSequence(sequence, sequenceStart, where, &video, &audio, &soundRoles);
    rate_ = outerRate;
    --depth_;
    double start = Seconds(node, "start", sequenceStart, where) - sequenceStart;
    bool transitions = false, lostSound = false;
    auto pieces = [&](const EditorialTrack& track) {
      transitions =
          transitions || std::any_of(track.items.begin(), track.items.end(), [](const EditorialItem& item) {
            return item.kind == EditorialItemKind::kTransition;
          });
      return Sequence(track.items);
    };
    for (size_t i = 0; i < audio.size(); ++i) {
      Placed heard = Trim(pieces(audio[i]), start, duration);
      lostSound = lostSound || (!sound && Length(heard) > 0);
      if (!sound) continue;
      Placed& into = PiecesOf(sound, soundRoles[i]);
      into.insert(into.end(), heard.begin(), heard.end());
    }
    std::vector<std::vector<TimedPiece>> layers;
    layers.reserve(video.size());
    for (const EditorialTrack& track : video) layers.push_back(pieces(track));
    if (transitions) Warn("inner-transition", where + ": the transitions inside it are not carried");
    if (lostSound) Warn("inner-audio", where + ": the audio of the clips inside it is not carried");
    return Shown(layers, start, duration);
  }

  /// What `layers` show over [start, start + duration) seconds of their
  /// time: the top-most at each time, a gap where none shows.
  std::vector<EditorialItem> Shown(const std::vector<Placed>& layers, double start, double duration) const {
    std::vector<TimedPiece> pieces = Trim(Overlay(layers), start, duration);
    double shown = pieces.empty() ? 0 : pieces.back().end;
    if (shown < duration - 1e-9) {
      TimedPiece tail{shown, duration, {}};
      tail.item.duration = {(duration - shown) * CountedRate(rate_), rate_};
      pieces.push_back(tail);
    }
    return ItemsOf(pieces);
  }

  /// What LayChildren gathers of a clip's elements: their picture; their
  /// sound by role where it is wanted, else whether they had any; whether
  /// they had transitions.
  struct Gathered {
    Placed picture;
    RoleSounds* sound = nullptr;     // null: their sound is not carried
    std::set<std::string> silenced;  // main roles whose sound the clip turns off
    bool transitions = false, lostSound = false;
  };

  /// What the story elements among `parent`'s children that have no lane
  /// show, each at its offset (else where the one before it ends), counted
  /// from `origin` seconds; their sound to `sound` by role, unless `parent`'s
  /// storyline source turns it off. What of them the list cannot show is said
  /// once for `where`: their transitions, their sound when `sound` is null.
  Placed LaidByOffset(const pugi::xml_node& parent, double origin, const std::string& where,
                      RoleSounds* sound = nullptr) {
    Gathered gathered;
    gathered.sound = sound;
    if (sound) gathered.silenced = SilencedRoles(parent, "storyline");
    LayChildren(parent, origin, where, &gathered);
    if (gathered.transitions) Warn("inner-transition", where + ": the transitions inside it are not carried");
    if (gathered.lostSound) Warn("inner-audio", where + ": the audio of the clips inside it is not carried");
    return Sorted(gathered.picture);
  }

  void LayChildren(const pugi::xml_node& parent, double origin, const std::string& place,
                   Gathered* gathered) {
    double cursor = origin;
    for (pugi::xml_node child : parent.children()) {
      std::string name = child.name();
      if (child.attribute("lane")) continue;
      std::string where = ElementPlace(place, name, child.attribute("name").value());
      gathered->transitions = gathered->transitions || name == "transition";
      if (name == "spine") {
        if (++depth_ > 16) Refuse(where, "storylines nest more than 16 deep");
        LayChildren(child, origin, where, gathered);
        --depth_;
      }
      if (!IsStoryElement(name)) continue;
      std::optional<Asset> asset = AssetFor(child);
      double from = Seconds(child, "offset", cursor, where);
      double duration = Seconds(child, "duration", 0, where);
      cursor = from + duration;
      std::vector<EditorialItem> read = ReadElement(child, duration, where);
      if (name == "audio" || (asset && asset->audio)) {
        std::string role = MainRole(AudioRoleOf(child));
        gathered->lostSound = gathered->lostSound || !gathered->sound;
        if (gathered->sound && !gathered->silenced.count(role))
          Lay(read, from - origin, &PiecesOf(gathered->sound, role));
      }
      if (name == "audio" || (asset && !asset->video)) continue;
      Lay(read, from - origin, &gathered->picture);
    }
  }

  /// A clip of clips that play in sync (picture and its sound): what its
  /// elements without a lane show over its start and duration, their sound
  /// to `sound` by role (said not to be carried without it); its lanes are
  /// connected clips.
  std::vector<EditorialItem> FlattenSync(const pugi::xml_node& node, double duration,
                                         const std::string& where, RoleSounds* sound) {
    if (++depth_ > 16) Refuse(where, "clips nest more than 16 deep");
    RoleSounds inner;
    std::vector<Placed> layers = {LaidByOffset(node, 0, where, sound ? &inner : nullptr)};
    --depth_;
    double start = Seconds(node, "start", 0, where);
    if (sound) TakeSound(inner, start, duration, where, sound);
    return Shown(layers, start, duration);
  }

  /// What of `inner` (a clip's sound by role, on its own time line) plays
  /// over [start, start + duration), to `sound` from 0; sounds of one role
  /// that overlap are said.
  void TakeSound(const RoleSounds& inner, double start, double duration, const std::string& where,
                 RoleSounds* sound) {
    for (const auto& [role, pieces] : inner) {
      Placed all = Trim(Sorted(pieces), start, duration);
      Placed heard = Trim(Overlay({Sorted(pieces)}), start, duration);
      if (Length(heard) < Length(all) - 1e-9)
        Warn("sync-audio-overlap",
             where + ": its sounds " +
                 (role.empty() ? "without a role" : "of " + ElementNamed("audio role", role)) +
                 " overlap; where they do, the EDL plays the one that starts first");
      sound->emplace_back(role, std::move(heard));
    }
  }

  /// The seconds the clips among `pieces` last together.
  static double Length(const Placed& pieces) {
    double length = 0;
    for (const TimedPiece& piece : pieces) {
      if (piece.item.kind == EditorialItemKind::kClip) length += piece.end - piece.start;
    }
    return length;
  }

  /// A multicam clip: what its active video angle shows over its start and
  /// duration; the sound of its active audio angle to `sound` by role (said
  /// not to be carried without it).
  std::vector<EditorialItem> FlattenMulticam(const pugi::xml_node& node, double duration,
                                             const std::string& where, RoleSounds* sound) {
    auto media = media_.find(node.attribute("ref").value());
    if (media == media_.end()) Refuse(where, "it names no media of the resources");
    pugi::xml_node multicam = media->second.child("multicam");
    if (!multicam) Refuse(where, "its media holds no multicam");
    std::string videoAngle, audioAngle;
    for (pugi::xml_node source : node.children("mc-source")) {
      std::string enabled = source.attribute("srcEnable").as_string("all");
      if (videoAngle.empty() && (enabled == "all" || enabled == "video"))
        videoAngle = source.attribute("angleID").value();
      if (audioAngle.empty() && (enabled == "all" || enabled == "audio"))
        audioAngle = source.attribute("angleID").value();
    }
    auto angleOf = [&](const std::string& id) {
      return id.empty() ? pugi::xml_node()
                        : multicam.find_child_by_attribute("mc-angle", "angleID", id.c_str());
    };
    pugi::xml_node angle = angleOf(videoAngle), heard = angleOf(audioAngle);
    if (heard && !sound)
      Warn("multicam-audio", where + ": the audio of its angle " +
                                 QuoteForMessage(heard.attribute("name").value()) + " is not carried");
    if (!angle)
      Warn("multicam-video", where + ": no angle of it is active for its video; it is left as a gap");
    if (!angle && !(heard && sound)) return Shown({}, 0, duration);
    if (++depth_ > 16) Refuse(where, "clips nest more than 16 deep");
    double outerRate = rate_;
    rate_ = RateOfFormat(multicam, where);
    double multicamStart = Seconds(multicam, "tcStart", 0, where);
    auto placeOf = [&](const pugi::xml_node& of) {
      return ElementPlace(where, "mc-angle", of.attribute("name").value());
    };
    // The angle heard is read once when it is also the one shown.
    RoleSounds inner;
    RoleSounds* innerSound = heard && sound ? &inner : nullptr;
    std::vector<Placed> layers;
    if (angle)
      layers.push_back(
          LaidByOffset(angle, multicamStart, placeOf(angle), heard == angle ? innerSound : nullptr));
    if (innerSound && heard != angle) LaidByOffset(heard, multicamStart, placeOf(heard), innerSound);
    rate_ = outerRate;
    --depth_;
    double start = Seconds(node, "start", multicamStart, where) - multicamStart;
    if (sound) TakeSound(inner, start, duration, where, sound);
    return Shown(layers, start, duration);
  }

  /// A transition over the cut at `cut` seconds of the sequence.
  EditorialItem ReadTransition(const pugi::xml_node& node, double cut, double start,
                               const std::string& where) const {
    EditorialItem item;
    item.kind = EditorialItemKind::kTransition;
    EditorialTransition& transition = item.EditTransition();
    transition.name = node.attribute("name").value();
    double from = Seconds(node, "offset", start + cut, where) - start;
    double to = from + Seconds(node, "duration", 0, where);
    double counted = CountedRate(rate_);
    transition.inOffset = {std::max(0.0, cut - from) * counted, rate_};
    transition.outOffset = {std::max(0.0, to - cut) * counted, rate_};
    // Its kind from its name and those of the effects it applies; a wipe's
    // number from their parameters.
    std::string names = transition.name;
    for (pugi::xml_node filter : node.children("filter-video")) {
      names += ' ';
      names += filter.attribute("name").value();
      if (auto effect = effects_.find(filter.attribute("ref").value()); effect != effects_.end())
        names += ' ' + effect->second;
      for (pugi::xml_node param : filter.children("param")) {
        if (std::optional<int> wipe =
                WipeNumber(param.attribute("name").value(), param.attribute("value").value());
            wipe && transition.kind != EditorialTransitionKind::kWipe) {
          transition.kind = EditorialTransitionKind::kWipe;
          transition.wipeNumber = *wipe;
        }
      }
    }
    if (transition.kind == EditorialTransitionKind::kWipe) return item;
    std::transform(names.begin(), names.end(), names.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    transition.kind = names.find("dissolve") != std::string::npos || names.find("fade") != std::string::npos
                          ? EditorialTransitionKind::kDissolve
                          : EditorialTransitionKind::kOther;
    return item;
  }

  const XmlReadOptions& options_;
  Warnings* warnings_;
  std::map<std::string, double> rates_;  // format id -> frames per second
  std::map<std::string, Asset> assets_;
  std::map<std::string, pugi::xml_node> media_;
  std::map<std::string, std::string> effects_;  // effect id -> its name
  double rate_ = 30;                            // the rate of the sequence being read
  int depth_ = 0;
  size_t markers_ = 0, filters_ = 0;
};

}  // namespace

Result<EditorialTimeline> ReadFcpXml(const std::string& text, const std::string& fileName,
                                     const XmlReadOptions& options, Warnings* warnings) {
  return CatchRefusal<EditorialTimeline>(
      [&] {
        std::unique_ptr<pugi::xml_document> document = ParseXml(text);
        return Reader(options, warnings).Read(*document);
      },
      [&](const Refusal& refusal) { return fileName + ": " + refusal.Message(); });
}
