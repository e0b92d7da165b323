/*
 * Walks the JSON tree of an OTIO document once and builds an EditorialTimeline from it. Control
 * goes from the chosen timeline to its tracks, then to their children, where clips, transitions
 * and gaps become items; nested tracks and stacks are flattened into pieces and turned back into
 * items of the outer track. What can't be carried is reported as a warning or noted on its clip,
 * while a value that leaves the layout undefined is thrown as a refusal, which the entry point
 * turns into one message. Times are noted as they are read and checked last, because the project
 * rate is known only from the finished timeline.
 */
#include "app/import/OtioReader.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "app/import/FrameClock.h"
#include "app/import/NestedFlattening.h"
#include "app/import/OtioJson.h"
#include "app/import/OtioTapeNames.h"
#include "app/import/ReelNames.h"
#include "app/import/XmlDocument.h"
#include "app/text/MessageText.h"

namespace {

// Works byte by byte; the lambda takes unsigned char because std::tolower is undefined for
// negative values, which bytes above 127 can have as plain char.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

/// The string at metadata.cmx_3600.`key` of an object, or "".
std::string CmxMetadata(const OtioNode& node, const char* key) {
  // Each step is tried only when the one before found something, and a value that isn't a string
  // also gives "", so odd metadata never stops the import.
  std::optional<OtioNode> metadata = OtioField(node, "metadata");
  std::optional<OtioNode> cmx = metadata ? OtioField(*metadata, "cmx_3600") : std::nullopt;
  std::optional<OtioNode> value = cmx ? OtioField(*cmx, key) : std::nullopt;
  return value ? OtioStringOf(*value).value_or("") : "";
}

/// True for a colour that is black: "black", "#000000", [0, 0, 0 (, alpha)].
bool IsBlackColour(const OtioNode& colour) {
  if (std::optional<std::string> text = OtioStringOf(colour)) {
    std::string name = Lower(*text);
    return name == "black" || name == "#000000" || name == "#000" || name == "0x000000";
  }
  // An array of fewer than three channels is no colour and so not black.
  if (!OtioIsArray(colour) || OtioElementCount(colour) < 3) return false;
  bool black = true;
  ForEachOtioElement(colour, [&black](const OtioNode& channel, size_t i) {
    // Channels from the fourth on are ignored, so [0, 0, 0, 1] is black. A channel that isn't a
    // number compares unequal to 0.0 and makes the colour not black.
    black = black && (i >= 3 || OtioNumberOf(channel) == 0.0);
  });
  return black;
}

/// The wipe number a transition's parameters or CMX metadata give, or -1.
int WipeNumber(const OtioNode& transition) {
  if (std::optional<OtioNode> parameters = OtioField(transition, "parameters")) {
    for (const char* key : {"wipe_number", "smpte_wipe", "wipe"}) {
      std::optional<OtioNode> value = OtioField(*parameters, key);
      std::optional<int64_t> number = value ? OtioIntegerOf(*value) : std::nullopt;
      // A number outside 0 to 999 is passed over, and the next key gets its chance before the CMX
      // metadata is tried.
      if (number && *number >= 0 && *number <= 999) return static_cast<int>(*number);
    }
  }
  for (const char* key : {"transition", "transition_type"}) {
    std::string code = CmxMetadata(transition, key);  // "W001"
    // Accepts a W and one to four digits. The lower bound on the length leaves std::stoi at least
    // one digit and the upper bound keeps it from overflowing, so it can't throw here. "W001"
    // gives 1; "W" alone is passed over.
    if (code.size() >= 2 && (code[0] == 'W' || code[0] == 'w') &&
        std::all_of(code.begin() + 1, code.end(), [](unsigned char c) { return std::isdigit(c); }) &&
        code.size() <= 5) {
      return std::stoi(code.substr(1));
    }
  }
  return -1;
}

// Reads one document: the members gather what was found on the way and aren't reset, so a second
// document needs a new Reader.
class Reader {
 public:
  Reader(const OtioReadOptions& options, Warnings* warnings) : options_(options), warnings_(warnings) {}

  // The order matters: the rate is chosen from the whole timeline, and the marker count is
  // complete only after reading. A refused time ends the call before the marker warning is given.
  EditorialTimeline Read(const OtioNode& root) {
    EditorialTimeline timeline = ReadFoundTimeline(root);
    RefuseOversizedTimes(timeline);
    if (markers_ > 0) {
      Warn("markers", std::to_string(markers_) + (markers_ == 1 ? " marker is" : " markers are") +
                          " not carried into the EDL");
    }
    return timeline;
  }

 private:
  /// Refuses the first time that the project's frame numbers cannot hold,
  /// now that the rate the timeline is laid out at is known.
  void RefuseOversizedTimes(const EditorialTimeline& timeline) const {
    // When every time read fits every layout rate, the result can't depend on the rate, so none is
    // chosen.
    if (!limits_.Any()) return;
    Result<int> rate = ChooseFrameRate(timeline, options_.frameRate, nullptr);
    // A rate no layout has is the layout's refusal, with its own remedy.
    if (Succeeded(rate)) limits_.RefuseBeyond(std::get<int>(rate));
  }

  void Warn(const std::string& kind, const std::string& text) {
    if (warnings_) warnings_->push_back({kind, text});
  }

  /// The timeline of the file: the file itself, or the first of its
  /// collection (the one asked for, if any).
  EditorialTimeline ReadFoundTimeline(const OtioNode& root) {
    std::string schema = OtioSchemaName(root);
    if (schema == "Timeline") {
      // A lone timeline must also bear the name asked for; it isn't taken as a substitute for
      // another.
      if (options_.timelineName && OtioText(root, "name") != *options_.timelineName) {
        root.Refuse(NoTimelineNamed(*options_.timelineName, "timeline", {OtioText(root, "name")}));
      }
      return ReadTimeline(root);
    }
    if (schema != "SerializableCollection") {
      root.Refuse("expected a Timeline or a SerializableCollection, found " +
                  (schema.empty() ? std::string("no OTIO_SCHEMA") : "the schema " + QuoteForMessage(schema)));
    }
    std::vector<size_t> way;
    Collect(root, way);
    if (!found_) {
      root.Refuse(options_.timelineName ? NoTimelineNamed(*options_.timelineName, "timeline", names_)
                                        : "the collection holds no timeline");
    }
    return ReadTimelineAt(root, 0);
  }

  /// Finds the collection's first timeline (only the one asked for, if
  /// any), depth first, looking at every one; `way` leads to `collection`.
  void Collect(const OtioNode& collection, std::vector<size_t>& way) {
    // The walk goes on after a match, but found_ is set once, so of several timelines with the
    // same name the first in document order wins. If there is no match, names_ holds every
    // timeline name for the message.
    ForEachChild(collection, [&](const OtioNode& child, size_t index) {
      // The index stays on the path while the child is visited and is popped afterwards, so
      // siblings start from the same path. For the second child of a collection that is itself the
      // third child of the root, way is {2, 1}.
      way.push_back(index);
      std::string schema = OtioSchemaName(child);
      if (schema == "SerializableCollection") Collect(child, way);
      if (schema == "Timeline") names_.push_back(OtioText(child, "name"));
      if (schema == "Timeline" &&
          (!options_.timelineName || OtioText(child, "name") == *options_.timelineName) && !found_) {
        found_ = way;
      }
      way.pop_back();
    });
  }

  /// Reads the timeline found, going down to it from `node`, the collection
  /// `depth` steps along the way: a node's parents live only on the descent.
  EditorialTimeline ReadTimelineAt(const OtioNode& node, size_t depth) {
    // All steps are taken, so this node is the timeline itself. A depth below that means the node
    // is still a collection.
    if (depth == found_->size()) return ReadTimeline(node);
    // Needs no check for a missing field, and the index below none for its range: Collect came
    // through these same children to record the path.
    OtioNode children = *OtioField(node, "children");
    size_t index = (*found_)[depth];
    return ReadTimelineAt(children.Element(children.Elements().at(index).value_unsafe(), index), depth + 1);
  }

  EditorialTimeline ReadTimeline(const OtioNode& node) {
    EditorialTimeline timeline;
    timeline.name = OtioText(node, "name");
    if (std::optional<OtioNode> start = OtioField(node, "global_start_time"))
      timeline.globalStart = OtioTime(*start, &limits_);
    std::optional<OtioNode> stack = OtioField(node, "tracks");
    // A timeline without tracks, or with null there, is accepted and keeps just its name and
    // global start.
    if (!stack) return timeline;
    if (OtioSchemaName(*stack) != "Stack") stack->Refuse("expected a Stack of tracks");
    CountMarkers(*stack);
    ForEachChild(*stack, [&](const OtioNode& child, size_t) {
      // A track without a kind counts as video, and case is ignored.
      std::string kind = Lower(OtioText(child, "kind", "Video"));
      if (OtioSchemaName(child) != "Track" || (kind != "video" && kind != "audio")) {
        Warn("not-a-track", child.Place() + ": only video and audio tracks are carried; it is left out");
        return;
      }
      auto& tracks = kind == "video" ? timeline.videoTracks : timeline.audioTracks;
      EditorialTrack track;
      // Names count the tracks carried so far of the same kind: video, audio, video become V1, A1,
      // V2. A child that is left out uses up no number.
      track.name = (kind == "video" ? "V" : "A") + std::to_string(tracks.size() + 1);
      track.items = ReadTrackItems(child, track.name);
      tracks.push_back(std::move(track));
    });
    return timeline;
  }

  /// Calls `visit(child, index)` with each of the node's children, when it has any.
  template <typename Visit>
  static void ForEachChild(const OtioNode& node, Visit visit) {
    if (std::optional<OtioNode> children = OtioField(node, "children")) ForEachOtioElement(*children, visit);
  }

  void CountMarkers(const OtioNode& node) {
    std::optional<OtioNode> markers = OtioField(node, "markers");
    // A markers field that isn't an array is passed over instead of refused, since markers aren't
    // carried anyway.
    if (markers && OtioIsArray(*markers)) markers_ += OtioElementCount(*markers);
  }

  bool Enabled(const OtioNode& node) {
    std::optional<OtioNode> enabled = OtioField(node, "enabled");
    // Only an explicit false disables; a missing field or one of another type leaves the object
    // enabled.
    return !enabled || OtioBoolOf(*enabled).value_or(true);
  }

  // Keeps the track's timing whatever is disabled: each item's place follows from the lengths
  // before it, so a disabled clip or nested track must leave a gap of its own length. A disabled
  // track is treated as if every child were disabled.
  std::vector<EditorialItem> ReadTrackItems(const OtioNode& track, const std::string& trackName) {
    std::vector<EditorialItem> items;
    // One item a child, but for nested tracks: reserved, an item is not moved as the track grows.
    std::optional<OtioNode> children = OtioField(track, "children");
    if (children && OtioIsArray(*children)) items.reserve(children->Elements().size());
    bool enabled = Enabled(track);
    CountMarkers(track);
    ForEachChild(track, [&](const OtioNode& child, size_t) {
      CountMarkers(child);
      std::string schema = OtioSchemaName(child);
      if (schema == "Track" || schema == "Stack") {
        std::vector<EditorialItem> flat = ItemsOf(Flatten(child, trackName));
        // The nested content is flattened first even when disabled, because its length is known
        // only from its pieces.
        if (!enabled || !Enabled(child)) flat = {GapOf(flat)};
        items.insert(items.end(), flat.begin(), flat.end());
        return;
      }
      EditorialItem item = ReadItem(child, schema, trackName);
      if ((!enabled || !Enabled(child)) && item.kind == EditorialItemKind::kClip)
        item.kind = EditorialItemKind::kGap;
      // A transition overlaps its neighbours and takes no time of its own, so a disabled one can
      // be dropped without moving what follows.
      if ((!enabled || !Enabled(child)) && item.kind == EditorialItemKind::kTransition) return;
      items.push_back(std::move(item));
    });
    return items;
  }

  /// One gap as long as `items` together.
  static EditorialItem GapOf(const std::vector<EditorialItem>& items) {
    EditorialItem gap;
    double seconds = 0;
    // Lengths are added in seconds because the items may have different rates.
    for (const EditorialItem& item : items) seconds += CountedSeconds(item.duration);
    // Without items this leaves a gap of 0 at rate 30, so the rate is still positive. Otherwise
    // the first item's rate is used: if the items count as 2 and 1 seconds and that rate counts as
    // 24, the value is 72.
    gap.duration = {seconds * 30, 30};
    if (!items.empty())
      gap.duration = {seconds * CountedRate(items[0].duration.rate), items[0].duration.rate};
    return gap;
  }

  // Callers handle Track and Stack before calling this, so what is neither clip nor transition is
  // a gap or an unknown schema. An unknown one is tolerated as long as it gives a length, since
  // the items after it can then still be placed.
  EditorialItem ReadItem(const OtioNode& node, const std::string& schema, const std::string& trackName) {
    if (schema == "Clip") return ReadClip(node);
    if (schema == "Transition") return ReadTransition(node, trackName);
    EditorialItem gap;
    if (std::optional<OtioNode> range = OtioField(node, "source_range")) {
      // Only the length of the range counts for a gap; its start is dropped. A source_range is
      // preferred to a duration field.
      gap.duration = OtioRange(*range, &limits_).duration;
    } else if (std::optional<OtioNode> duration = OtioField(node, "duration")) {
      gap.duration = OtioTime(*duration, &limits_);
    } else {
      node.Refuse((schema.empty() ? std::string("an object without OTIO_SCHEMA")
                                  : "the schema " + QuoteForMessage(schema)) +
                  " has no duration; it cannot be placed");
    }
    if (schema != "Gap") {
      Warn("unknown-schema",
           node.Place() + ": the schema " + QuoteForMessage(schema) + " is not known; it becomes a gap");
    }
    return gap;
  }

  /// The active media reference of a clip among its `references` (Clip.2's
  /// media_references), else its older media_reference, if any.
  static std::optional<OtioNode> MediaReference(const OtioNode& clip,
                                                const std::optional<OtioNode>& references) {
    // Once media_references is there, the older field isn't consulted, even if the active key
    // names no entry; the clip then has no reference.
    if (!references) return OtioField(clip, "media_reference");
    return OtioField(*references, OtioText(clip, "active_media_reference_key", "DEFAULT_MEDIA"));
  }

  EditorialItem ReadClip(const OtioNode& node) {
    EditorialItem item;
    item.kind = EditorialItemKind::kClip;
    EditorialClip& clip = item.clip;
    clip.name = OtioText(node, "name");
    // Held here and not inside MediaReference, so that the parent of the reference taken from it
    // is still alive while the reference is read.
    std::optional<OtioNode> references = OtioField(node, "media_references");
    std::optional<OtioNode> reference = MediaReference(node, references);
    std::optional<EditorialRange> available;
    std::string mediaName, url;
    // The reference is read before the clip's own range: it supplies the fallback range, and
    // ReadGenerator sets the clip kind that is tested further down.
    if (reference) {
      if (std::optional<OtioNode> range = OtioField(*reference, "available_range"))
        available = OtioRange(*range, &limits_);
      mediaName = OtioText(*reference, "name");
      std::string schema = OtioSchemaName(*reference);
      if (schema == "ExternalReference") url = OtioText(*reference, "target_url");
      if (schema == "ImageSequenceReference") {
        // An image sequence has no single file, so base and prefix together stand for it: "shots/"
        // and "a." give "shots/a.".
        url = OtioText(*reference, "target_url_base") + OtioText(*reference, "name_prefix");
      }
      if (schema == "GeneratorReference") ReadGenerator(*reference, &clip);
    }
    EditorialRange range;
    // The clip's own range wins, else all of the available media is used. With neither there is no
    // length, and the clip is refused.
    if (std::optional<OtioNode> source = OtioField(node, "source_range")) {
      range = OtioRange(*source, &limits_);
    } else if (available) {
      range = *available;
    } else {
      node.Refuse("the clip has no source_range and its media no available_range");
    }
    item.duration = range.duration;
    clip.sourceStart = range.start;
    // An auxiliary source starts at zero whatever the range says, but keeps the range's rate. A
    // black clip keeps its start.
    if (clip.kind == EditorialClipKind::kAux) clip.sourceStart = {0, range.start.rate};
    clip.media.timecodeOrigin = available ? available->start : EditorialTime{0, range.start.rate};
    clip.media.available = available;
    // The identity prefers the URL, then the media name, then the clip name. The display name
    // below prefers the media name and takes the URL's file stem only after it.
    clip.media.identity = !url.empty() ? url : !mediaName.empty() ? mediaName : clip.name;
    clip.media.tape = OtioTapeName(node, reference);
    clip.media.name = !mediaName.empty() ? mediaName : FileStemOf(url);
    if (clip.media.name.empty()) clip.media.name = clip.name;
    ReadEffects(node, &clip);
    return item;
  }

  void ReadGenerator(const OtioNode& reference, EditorialClip* clip) {
    std::string kind = Lower(OtioText(reference, "generator_kind"));
    std::optional<OtioNode> parameters = OtioField(reference, "parameters");
    bool blackColour = false;
    for (const char* key : {"color", "colour"}) {
      std::optional<OtioNode> colour = parameters ? OtioField(*parameters, key) : std::nullopt;
      // Both spellings are looked at, and one black value is enough.
      blackColour = blackColour || (colour && IsBlackColour(*colour));
    }
    // "black" in the kind decides alone, whereas "solid" also needs a black colour: "SolidColor"
    // with "#000000" is black, with "#ff0000" it plays from AUX and a note is added to the clip.
    bool black =
        kind.find("black") != std::string::npos || (kind.find("solid") != std::string::npos && blackColour);
    clip->kind = black ? EditorialClipKind::kBlack : EditorialClipKind::kAux;
    if (!black) {
      clip->EditDetails().notCarried.push_back(
          {"generator", "the generator " + QuoteForMessage(OtioText(reference, "generator_kind")) +
                            " plays from the auxiliary source (AUX)"});
    }
  }

  void ReadEffects(const OtioNode& node, EditorialClip* clip) {
    std::optional<OtioNode> effects = OtioField(node, "effects");
    // An effects field that isn't an array is ignored.
    if (!effects || !OtioIsArray(*effects)) return;
    ForEachOtioElement(*effects, [&](const OtioNode& effect, size_t) {
      std::string schema = OtioSchemaName(effect);
      if (schema == "LinearTimeWarp") {
        std::optional<OtioNode> scalar = OtioField(effect, "time_scalar");
        double factor = scalar ? OtioNumber(*scalar) : 1.0;
        // Time warps multiply, so factors 2 and -0.5 change the speed by -1 in all; a missing
        // scalar counts as 1. A factor of 0 would wipe out the speed, so it goes on to be noted as
        // an effect that isn't carried.
        if (factor != 0) {
          clip->speed *= factor;
          return;
        }
      }
      // The schema stands in for an effect_name that is missing, and below for one that is empty.
      std::string name = OtioText(effect, "effect_name", schema);
      clip->EditDetails().notCarried.push_back(
          {"effect", "the effect " + QuoteForMessage(name.empty() ? schema : name) + " is not carried"});
    });
  }

  EditorialItem ReadTransition(const OtioNode& node, const std::string& trackName) {
    EditorialItem item;
    item.kind = EditorialItemKind::kTransition;
    EditorialTransition& transition = item.EditTransition();
    std::string type = OtioText(node, "transition_type");
    transition.name = type;
    if (std::optional<OtioNode> in = OtioField(node, "in_offset"))
      transition.inOffset = OtioTime(*in, &limits_);
    if (std::optional<OtioNode> out = OtioField(node, "out_offset"))
      transition.outOffset = OtioTime(*out, &limits_);
    if (transition.inOffset.value < 0 || transition.outOffset.value < 0) {
      node.Refuse("a transition's offsets cannot be negative");
    }
    int wipe = WipeNumber(node);
    // A wipe number outweighs the type: an SMPTE_Dissolve that carries one becomes a wipe. Without
    // a number, any other type is kOther and keeps its name, or is named after the track, as in
    // "V1 transition".
    if (type == "SMPTE_Dissolve" && wipe < 0) {
      transition.kind = EditorialTransitionKind::kDissolve;
    } else if (wipe >= 0) {
      transition.kind = EditorialTransitionKind::kWipe;
      transition.wipeNumber = wipe;
    } else {
      transition.kind = EditorialTransitionKind::kOther;
      if (transition.name.empty()) transition.name = trackName + " transition";
    }
    return item;
  }

  /// A nested stack or track, as the pieces it shows, trimmed by its own source range.
  std::vector<TimedPiece> Flatten(const OtioNode& node, const std::string& trackName) {
    std::vector<TimedPiece> pieces;
    if (OtioSchemaName(node) == "Stack") {
      std::vector<std::vector<TimedPiece>> layers;
      ForEachChild(node, [&](const OtioNode& child, size_t) {
        CountMarkers(child);
        std::string schema = OtioSchemaName(child);
        if (schema == "Track" || schema == "Stack") {
          // Children of a stack play at the same time, so a disabled one can be left out whole
          // without moving the others; in a track it would have to become a gap.
          if (Enabled(child)) layers.push_back(Flatten(child, trackName));
        } else {
          // The item is read before its enabled flag is looked at, so a disabled child without a
          // length is still refused.
          EditorialItem item = ReadItem(child, schema, trackName);
          if (item.kind != EditorialItemKind::kTransition && Enabled(child))
            layers.push_back(Sequence({item}));
        }
      });
      pieces = Overlay(layers);
    } else {
      std::vector<EditorialItem> items = ReadTrackItems(node, trackName);
      // One warning is given for the nested track, however many transitions it holds.
      if (std::any_of(items.begin(), items.end(), [](const EditorialItem& item) {
            return item.kind == EditorialItemKind::kTransition;
          })) {
        Warn("nested-transition", node.Place() + ": transitions inside a nested track are not carried");
      }
      pieces = Sequence(items);
    }
    if (std::optional<OtioNode> range = OtioField(node, "source_range")) {
      EditorialRange trim = OtioRange(*range, &limits_);
      pieces = Trim(pieces, CountedSeconds(trim.start), CountedSeconds(trim.duration));
      // The nested object must fill its whole source range, or the items after it in the outer
      // track would move up. The tolerance keeps rounding in the seconds from adding a sliver of a
      // gap.
      if (pieces.empty() || pieces.back().end < CountedSeconds(trim.duration) - 1e-9) {
        // Fills from the last piece, or from 0 if none is left, to the end of the range. With 3
        // seconds of content and a range starting at 1 and lasting 5, the tail runs from 2 to 5;
        // at a counted rate of 24 its length is 72.
        TimedPiece tail{pieces.empty() ? 0 : pieces.back().end, CountedSeconds(trim.duration), {}};
        tail.item.duration = {(tail.end - tail.start) * CountedRate(trim.duration.rate), trim.duration.rate};
        pieces.push_back(tail);
      }
    }
    return pieces;
  }

  // Held by reference, so the options must outlive the reader.
  const OtioReadOptions& options_;
  Warnings* warnings_;
  std::optional<std::vector<size_t>> found_;  // the child index of each collection down to the timeline
  std::vector<std::string> names_;            // of every timeline of the collection, in the order found
  size_t markers_ = 0;
  OtioTimeLimits limits_;  // every time read
};

}  // namespace

Result<EditorialTimeline> ReadOtio(const std::string& text, const std::string& fileName,
                                   const OtioReadOptions& options, Warnings* warnings) {
  return CatchRefusal<EditorialTimeline>(
      [&] {
        // Parsed inside the callback so that a syntax error is caught like any other refusal. The
        // document must stay alive until Read returns, because the nodes point into it.
        OtioDocument document(text);
        return Reader(options, warnings).Read(document.Root());
      },
      [&](const Refusal& refusal) { return fileName + ": " + refusal.Message(); });
}
