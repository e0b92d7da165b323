#include "app/import/FcpXmlReader.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "app/import/FrameClock.h"
#include "app/import/NestedFlattening.h"
#include "app/json/Refusal.h"

namespace {

/// An asset as the clips that name it play it.
struct Asset {
  EditorialMedia media;
  double start = 0;  // seconds: the media time of its first frame
  bool video = true, audio = false;
};

/// Seconds of an attribute; `fallback` when it is missing, a refusal when it
/// is no time.
double SecondsOf(const pugi::xml_node& node, const char* name, double fallback, const std::string& place) {
  pugi::xml_attribute attribute = node.attribute(name);
  if (!attribute) return fallback;
  std::optional<double> seconds = RationalSeconds(attribute.value());
  if (!seconds) Refuse(place, std::string("the ") + name + " \"" + attribute.value() + "\" is no time");
  return *seconds;
}

/// Lanes above and below the spine a timeline may have: far more than an
/// EDL's tracks, and a bound on the tracks a hostile lane number makes.
constexpr int kMaxLane = 64;

/// The items of one track, placed by their start in seconds.
using Placed = std::vector<TimedPiece>;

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
  }

  static Asset AssetOf(const pugi::xml_node& node) {
    Asset asset;
    std::string place = "asset \"" + std::string(node.attribute("name").value()) + "\"";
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
    std::vector<std::string> names;
    pugi::xml_node chosen;
    for (pugi::xpath_node found : root.select_nodes("//project[sequence]")) {
      pugi::xml_node project = found.node();
      std::string name = project.attribute("name").value();
      names.push_back(name);
      if (!chosen && (!options_.timelineName || name == *options_.timelineName)) chosen = project;
    }
    if (chosen) return chosen;
    if (options_.timelineName) Refuse("", NoTimelineNamed(*options_.timelineName, "project", names));
    Refuse("", "the file holds no project with a sequence");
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
    std::string place = "project \"" + timeline.name + "\"";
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
  /// spine on V1, connected clips by lane; audio in order of its roles.
  void ReadSequence(const pugi::xml_node& sequence, double start, const std::string& place,
                    std::vector<EditorialTrack>* video, std::vector<EditorialTrack>* audio) {
    std::vector<Placed> lanes(1);
    std::map<std::string, size_t> roles;
    std::vector<Placed> sounds;
    EditorialTrack spine;
    spine.name = "V1";
    spine.items = ReadSpine(sequence.child("spine"), start, place + " / spine", &lanes, &sounds, &roles);
    video->push_back(std::move(spine));
    for (size_t lane = 1; lane < lanes.size(); ++lane)
      video->push_back({"V" + std::to_string(lane + 1), ItemsOf(Sorted(lanes[lane]))});
    for (size_t i = 0; i < sounds.size(); ++i)
      audio->push_back({"A" + std::to_string(i + 1), ItemsOf(Sorted(sounds[i]))});
  }

  static Placed Sorted(Placed placed) {
    std::stable_sort(placed.begin(), placed.end(),
                     [](const TimedPiece& a, const TimedPiece& b) { return a.start < b.start; });
    return placed;
  }

  /// The spine's items end to end; connected clips go to `lanes` (video)
  /// and `sounds` (audio, by role), the spine's own audio to the first role.
  std::vector<EditorialItem> ReadSpine(const pugi::xml_node& spine, double start, const std::string& place,
                                       std::vector<Placed>* lanes, std::vector<Placed>* sounds,
                                       std::map<std::string, size_t>* roles) {
    std::vector<EditorialItem> items;
    double cursor = 0;  // seconds from the sequence's start
    bool any = false;
    for (pugi::xml_node node : spine.children()) {
      std::string name = node.name();
      std::string where = ElementPlace(place, name, node.attribute("name").value());
      if (name == "transition") {
        items.push_back(
            ReadTransition(node, any ? cursor : Seconds(node, "offset", start, where) - start, start, where));
        continue;
      }
      if (name != "asset-clip" && name != "clip" && name != "ref-clip" && name != "gap" && name != "title" &&
          name != "video" && name != "audio" && name != "sync-clip" && name != "mc-clip") {
        continue;
      }
      double duration = Seconds(node, "duration", 0, where);
      std::vector<EditorialItem> read = ReadElement(node, duration, where);
      if (std::optional<Asset> asset = AssetFor(node);
          asset && asset->audio && read.size() == 1 && read[0].kind == EditorialItemKind::kClip)
        Sound(sounds, roles, node.attribute("audioRole").value())
            .push_back({cursor, cursor + duration, read[0]});
      ReadConnected(node, cursor, where, lanes, sounds, roles);
      items.insert(items.end(), read.begin(), read.end());
      cursor += duration;
      any = true;
    }
    return items;
  }

  /// The audio track of a role, made in order of appearance.
  static Placed& Sound(std::vector<Placed>* sounds, std::map<std::string, size_t>* roles,
                       const std::string& role) {
    std::string key = role.substr(0, role.find('.'));
    auto [at, made] = roles->emplace(key, sounds->size());
    if (made) sounds->emplace_back();
    return (*sounds)[at->second];
  }

  /// The clips connected to `parent` (which starts at `at` seconds of the
  /// sequence): positive lanes above the spine, negative ones audio below.
  void ReadConnected(const pugi::xml_node& parent, double at, const std::string& place,
                     std::vector<Placed>* lanes, std::vector<Placed>* sounds,
                     std::map<std::string, size_t>* roles) {
    // A parent's own time line begins where its start says, else where its media does.
    std::optional<Asset> parentAsset = AssetFor(parent);
    double parentStart = Seconds(parent, "start", parentAsset ? parentAsset->start * Scale() : 0, place);
    for (pugi::xml_node child : parent.children()) {
      if (!child.attribute("lane")) continue;
      int lane = child.attribute("lane").as_int();
      std::string where = place + " / " + child.name() + " \"" + child.attribute("name").value() + "\"";
      if (lane > kMaxLane || lane < -kMaxLane)
        Refuse(where, "its lane is beyond the " + std::to_string(kMaxLane) + " a timeline may have");
      double duration = Seconds(child, "duration", 0, where);
      double from = at + Seconds(child, "offset", parentStart, where) - parentStart;
      std::vector<EditorialItem> read = ReadElement(child, duration, where);
      if (read.size() != 1) continue;
      std::optional<Asset> asset = AssetFor(child);
      bool audioOnly = lane < 0 || std::string(child.name()) == "audio" || (asset && !asset->video);
      if (audioOnly) {
        std::string role = child.attribute("audioRole").value();
        Sound(sounds, roles, role.empty() ? "lane " + std::to_string(lane) : role)
            .push_back({from, from + duration, read[0]});
        continue;
      }
      if (lanes->size() <= static_cast<size_t>(lane)) lanes->resize(static_cast<size_t>(lane) + 1);
      (*lanes)[static_cast<size_t>(lane)].push_back({from, from + duration, read[0]});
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

  /// A spine element as items (a compound clip flattens to several).
  std::vector<EditorialItem> ReadElement(const pugi::xml_node& node, double duration,
                                         const std::string& where) {
    std::string name = node.name();
    filters_ += static_cast<size_t>(node.select_nodes("filter-video | filter-audio | adjust-transform | "
                                                      "adjust-blend | adjust-volume | adjust-crop")
                                        .size());
    EditorialItem item;
    item.duration = {duration * CountedRate(rate_), rate_};
    if (name == "gap" || !node.attribute("enabled").as_bool(true)) return {item};
    if (name == "ref-clip") return Flatten(node, duration, where);
    item.kind = EditorialItemKind::kClip;
    EditorialClip& clip = item.clip;
    clip.name = node.attribute("name").value();
    std::optional<Asset> asset = AssetFor(node);
    if (!asset) {
      clip.kind = EditorialClipKind::kAux;
      clip.sourceStart = {0, rate_};
      clip.notCarried.push_back(
          {"generator", "the " + name + " \"" + clip.name + "\" plays from the auxiliary source (AUX)"});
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
    clip.sourceStart = {ReadSpeed(node, start, &clip, where) * CountedRate(rate_), rate_};
    return {item};
  }

  /// The clip's speed from its timeMap (constant: the first segment, a ramp
  /// warned); the media time shown at `start` is returned.
  double ReadSpeed(const pugi::xml_node& node, double start, EditorialClip* clip, const std::string& where) {
    pugi::xml_node map = node.child("timeMap");
    std::vector<std::pair<double, double>> points;
    for (pugi::xml_node point : map.children("timept"))
      points.emplace_back(Seconds(point, "time", 0, where), Seconds(point, "value", 0, where));
    if (points.size() < 2 || points[1].first <= points[0].first) return start;
    double speed = (points[1].second - points[0].second) / (points[1].first - points[0].first);
    for (size_t i = 2; i < points.size(); ++i) {
      double segment = (points[i].second - points[i - 1].second) / (points[i].first - points[i - 1].first);
      if (std::fabs(segment - speed) > 1e-9) {
        clip->notCarried.push_back({"speed-ramp", "its speed changes; the EDL plays it at its first speed"});
        break;
      }
    }
    if (speed < 0) clip->notCarried.push_back({"reverse", "it plays backwards"});
    if (speed != 0) clip->speed = speed;
    return points[0].second + (start - points[0].first) * speed;
  }

  /// A compound clip as what its media's sequence shows over the clip's
  /// start and duration.
  std::vector<EditorialItem> Flatten(const pugi::xml_node& node, double duration, const std::string& where) {
    auto media = media_.find(node.attribute("ref").value());
    if (media == media_.end()) Refuse(where, "it names no media of the resources");
    pugi::xml_node sequence = media->second.child("sequence");
    if (++depth_ > 16) Refuse(where, "compound clips nest more than 16 deep");
    double outerRate = rate_;
    rate_ = RateOfFormat(sequence, where);
    double sequenceStart = Seconds(sequence, "tcStart", 0, where);
    std::vector<EditorialTrack> video, audio;
    ReadSequence(sequence, sequenceStart, where, &video, &audio);
    rate_ = outerRate;
    --depth_;
    std::vector<std::vector<TimedPiece>> layers;
    layers.reserve(video.size());
    for (const EditorialTrack& track : video) layers.push_back(Sequence(track.items));
    double start = Seconds(node, "start", sequenceStart, where) - sequenceStart;
    std::vector<TimedPiece> pieces = Trim(Overlay(layers), start, duration);
    double shown = pieces.empty() ? 0 : pieces.back().end;
    if (shown < duration - 1e-9) {
      TimedPiece tail{shown, duration, {}};
      tail.item.duration = {(duration - shown) * CountedRate(rate_), rate_};
      pieces.push_back(tail);
    }
    return ItemsOf(pieces);
  }

  /// A transition over the cut at `cut` seconds of the sequence.
  EditorialItem ReadTransition(const pugi::xml_node& node, double cut, double start,
                               const std::string& where) const {
    EditorialItem item;
    item.kind = EditorialItemKind::kTransition;
    EditorialTransition& transition = item.transition;
    transition.name = node.attribute("name").value();
    double from = Seconds(node, "offset", start + cut, where) - start;
    double to = from + Seconds(node, "duration", 0, where);
    double counted = CountedRate(rate_);
    transition.inOffset = {std::max(0.0, cut - from) * counted, rate_};
    transition.outOffset = {std::max(0.0, to - cut) * counted, rate_};
    std::string name = transition.name;
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    transition.kind = name.find("dissolve") != std::string::npos || name.find("fade") != std::string::npos
                          ? EditorialTransitionKind::kDissolve
                          : EditorialTransitionKind::kOther;
    return item;
  }

  const XmlReadOptions& options_;
  Warnings* warnings_;
  std::map<std::string, double> rates_;  // format id -> frames per second
  std::map<std::string, Asset> assets_;
  std::map<std::string, pugi::xml_node> media_;
  double rate_ = 30;  // the rate of the sequence being read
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
