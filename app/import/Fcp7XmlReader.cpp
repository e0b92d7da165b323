/*
 * Turns an xmeml tree into an editorial timeline: definitions of files and sequences are gathered
 * by id first, then the chosen sequence is read track by track into clips, gaps and transitions.
 * Record positions are frames at the rate of the sequence being read, held in rate_; a nested
 * sequence goes through the same item reader at its own rate and comes back as flattened items.
 * What cannot be placed ends the read through Refuse, which becomes the single message of the
 * result. Smaller losses become warnings, or notes on the clip for the layout to report.
 */
#include "app/import/Fcp7XmlReader.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/import/NestedFlattening.h"
#include "app/json/Refusal.h"
#include "app/text/MessageText.h"

namespace {

std::string Lower(std::string text) {
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which
  // the bytes of UTF-8 text are where char is signed.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Only `text` is folded to lower case, so `word` must be given in lower case to match at all.
bool Contains(const std::string& text, const char* word) {
  return Lower(text).find(word) != std::string::npos;
}

/// The rate of an element's <rate>: its timebase, 1000/1001 of it when
/// <ntsc> is TRUE; nothing without a positive timebase.
std::optional<double> RateOf(const pugi::xml_node& node) {
  pugi::xml_node rate = node.child("rate");
  std::optional<long long> timebase = ChildInteger(rate, "timebase");
  // Past this check the rate is positive and at most 1000, so callers may divide by it.
  if (!timebase || *timebase <= 0 || *timebase > 1000) return std::nullopt;
  double base = static_cast<double>(*timebase);
  // A timebase of 30 gives 30, or about 29.97 with <ntsc> TRUE; a missing flag counts as FALSE.
  return ChildFlag(rate, "ntsc", false) ? base * 1000 / 1001 : base;
}

/// The audio channels a sequence may name: far more than an EDL's four, and
/// a bound on the tracks a hostile channel number makes.
constexpr long long kMaxChannel = 64;

/// A <file> as the clips that name it play it.
struct FileMedia {
  EditorialMedia media;
  // Frames per second; 0 when the file states none, and ReadClip then falls back to the sequence's
  // rate.
  double rate = 0;
};

/// An item of a track with its record frames resolved.
struct TrackEntry {
  // A handle into the parsed document, not a copy: it is usable only while the document lives.
  pugi::xml_node node;
  // -1 stands for an end the source leaves open; Entries fills it from a neighbouring transition
  // where it can.
  double start = 0, end = 0;  // record frames
  double cut = 0;             // transitions: the cut point
};

// Holds the state of one read. The options are kept by reference and the sequences as handles into
// the document, so both must outlive the call to Read.
class Reader {
 public:
  Reader(const XmlReadOptions& options, Warnings* warnings) : options_(options), warnings_(warnings) {}

  EditorialTimeline Read(const pugi::xml_document& document) {
    pugi::xml_node root = document.document_element();
    if (std::string(root.name()) != "xmeml") {
      Refuse("", std::string("the root element is <") + root.name() + ">, not <xmeml>");
    }
    // Must run before any clip is read: ReadClip and NestedSequence look ids up in the maps this
    // fills.
    CollectDefinitions(root);
    pugi::xml_node sequence = ChooseSequence(root);
    EditorialTimeline timeline = ReadSequence(sequence);
    // The three counts are complete only once the sequence, with all it nests, has been read, so
    // each kind is reported here as a total.
    WarnLeftOut(markers_, "marker", warnings_);
    WarnLeftOut(filters_, "filter", warnings_);
    WarnLeftOut(links_, "link", warnings_);
    return timeline;
  }

 private:
  void Warn(const std::string& kind, const std::string& text) {
    if (warnings_) warnings_->push_back({kind, text});
  }

  /// The first full definition of every <file> and <sequence> with an id:
  /// later mentions name it by id alone.
  void CollectDefinitions(const pugi::xml_node& root) {
    for (pugi::xpath_node found : root.select_nodes("//file[@id]")) {
      pugi::xml_node file = found.node();
      // A mention by id alone has no children and is passed over; the count check keeps the
      // earlier definition when an id comes twice.
      if (file.first_child() && !files_.count(file.attribute("id").value()))
        files_[file.attribute("id").value()] = MediaOf(file);
    }
    for (pugi::xpath_node found : root.select_nodes("//sequence[@id]")) {
      pugi::xml_node sequence = found.node();
      // As with files, only an element with content counts as a definition, here one with <media>.
      if (sequence.child("media") && !sequences_.count(sequence.attribute("id").value()))
        sequences_[sequence.attribute("id").value()] = sequence;
    }
  }

  // Without a <frame> in its time code the origin keeps rate 0, which ReadClip takes as the sign
  // that the origin is unknown.
  static FileMedia MediaOf(const pugi::xml_node& file) {
    FileMedia found;
    EditorialMedia& media = found.media;
    std::string url = ChildText(file, "pathurl");
    media.name = ChildText(file, "name");
    // The most specific key wins, since clips with the same identity share one file in the
    // project: the URL, else the name, else the id.
    media.identity = !url.empty() ? url : !media.name.empty() ? media.name : file.attribute("id").value();
    pugi::xml_node timecode = file.child("timecode");
    media.tape = ChildText(timecode.child("reel"), "name");
    found.rate = RateOf(file).value_or(0);
    // The time code may run at a rate of its own; only without one does the file's rate apply.
    double timecodeRate = RateOf(timecode).value_or(found.rate);
    if (std::optional<long long> frame = ChildInteger(timecode, "frame"))
      media.timecodeOrigin = {static_cast<double>(*frame), timecodeRate};
    return found;
  }

  /// The sequences of the file that stand on their own (not inside a clip):
  /// the first, or the one --timeline names.
  pugi::xml_node ChooseSequence(const pugi::xml_node& root) {
    std::vector<NamedElement> held;
    // A sequence inside a clipitem is nested material, so it is not offered as a timeline.
    for (pugi::xpath_node found : root.select_nodes("//sequence[not(ancestor::clipitem)]")) {
      pugi::xml_node sequence = found.node();
      if (sequence.child("media")) held.push_back({sequence, ChildText(sequence, "name")});
    }
    auto chosen = ChooseNamed(held, options_, "sequence", "the file holds no sequence");
    // The choice holds either the reason for failing or the node, so the reason has to be dealt
    // with before the node is taken out.
    if (auto* why = std::get_if<std::string>(&chosen)) Refuse("", *why);
    return std::get<pugi::xml_node>(chosen);
  }

  EditorialTimeline ReadSequence(const pugi::xml_node& sequence) {
    EditorialTimeline timeline;
    timeline.name = ChildText(sequence, "name");
    std::string place = ElementNamed("sequence", timeline.name);
    std::optional<double> rate = RateOf(sequence);
    if (!rate) Refuse(place, "the sequence has no <rate> with a <timebase>");
    // Set before the tracks are read, because every item's duration and every gap is expressed at
    // rate_.
    rate_ = *rate;
    timeline.rate = rate_;
    pugi::xml_node timecode = sequence.child("timecode");
    if (std::optional<long long> frame = ChildInteger(timecode, "frame"))
      timeline.globalStart = EditorialTime{static_cast<double>(*frame), rate_};
    std::string format = ChildText(timecode, "displayformat");
    // Any other text, or none, leaves dropFrame unset, so the source counts as not having said.
    if (format == "DF" || format == "NDF") timeline.dropFrame = format == "DF";
    // The search goes to any depth, so markers on clips inside the sequence are counted along with
    // its own.
    markers_ += sequence.select_nodes(".//marker").size();
    timeline.videoTracks = ReadTracks(sequence.child("media").child("video"), place + " / video track ");
    timeline.audioTracks = ReadAudioTracks(sequence.child("media").child("audio"), place + " / audio track ");
    return timeline;
  }

  std::vector<EditorialTrack> ReadTracks(const pugi::xml_node& media, const std::string& place) {
    std::vector<EditorialTrack> tracks;
    for (pugi::xml_node track : media.children("track")) {
      // Warnings name a track by its place in the file, as the editor shows it.
      EditorialTrack read;
      read.name = place + std::to_string(tracks.size() + 1);
      // A disabled track is still added, but empty, so the tracks above it keep their index and
      // number.
      if (ChildFlag(track, "enabled", true)) read.items = ReadItems(track, read.name);
      tracks.push_back(std::move(read));
    }
    return tracks;
  }

  /// Audio tracks on the channels their <outputchannelindex> names (in
  /// order where they name none): a track whose channel an earlier one
  /// takes goes to the next free one, with a warning, and a channel no
  /// track names stays empty. Clips learn their channel while they are read.
  std::vector<EditorialTrack> ReadAudioTracks(const pugi::xml_node& media, const std::string& place) {
    // Indexed by channel - 1; an empty optional is a channel no track has taken yet.
    std::vector<std::optional<EditorialTrack>> channels;
    size_t position = 0;
    for (pugi::xml_node track : media.children("track")) {
      std::string name = place + std::to_string(++position);
      std::optional<long long> index = ChildInteger(track, "outputchannelindex");
      // A number outside 1 to kMaxChannel is treated like a missing one, and the track's position
      // decides.
      bool named = index && *index >= 1 && *index <= kMaxChannel;
      size_t wanted = named ? static_cast<size_t>(*index - 1) : position - 1;
      // If two tracks both name channel 1, the first takes slot 0 and the second moves on to slot
      // 1, channel 2, with a warning. The search may end just past the last slot, which the resize
      // below then adds.
      size_t slot = wanted;
      while (slot < channels.size() && channels[slot]) ++slot;
      if (slot != wanted)
        Warn("output-channel", name + ": audio channel " + std::to_string(wanted + 1) +
                                   " is an earlier track's; it goes to channel " + std::to_string(slot + 1));
      if (channels.size() <= slot) channels.resize(slot + 1);
      // Set before the items are read, since WarnSourceChannel compares each clip's source channel
      // with it.
      channel_ = static_cast<long long>(slot) + 1;
      // The slot is taken even by a disabled track, so a later track cannot move onto its channel.
      channels[slot] = EditorialTrack{name, {}};
      if (ChildFlag(track, "enabled", true)) channels[slot]->items = ReadItems(track, name);
    }
    channel_ = 0;
    std::vector<EditorialTrack> tracks;
    // Unused slots become empty tracks so that the index still gives the channel: a lone track on
    // channel 3 is preceded by two empty ones.
    for (size_t slot = 0; slot < channels.size(); ++slot)
      tracks.push_back(channels[slot] ? std::move(*channels[slot])
                                      : EditorialTrack{"audio channel " + std::to_string(slot + 1), {}});
    return tracks;
  }

  /// The record frames of a track's items, -1 ends taken from the
  /// transition next to them.
  static std::vector<TrackEntry> Entries(const pugi::xml_node& track) {
    std::vector<TrackEntry> entries;
    for (pugi::xml_node node : track.children()) {
      std::string name = node.name();
      if (name != "clipitem" && name != "transitionitem" && name != "generatoritem") continue;
      TrackEntry entry{node, static_cast<double>(ChildInteger(node, "start").value_or(-1)),
                       static_cast<double>(ChildInteger(node, "end").value_or(-1)), 0};
      if (name == "transitionitem") {
        // Only the beginning of the word counts, so "start-black" cuts at the start like "start".
        // Any other or missing alignment puts the cut in the middle: a transition from 100 to 130
        // cuts at 115.
        std::string alignment = Lower(ChildText(node, "alignment"));
        entry.cut = alignment.rfind("start", 0) == 0 ? entry.start
                    : alignment.rfind("end", 0) == 0 ? entry.end
                                                     : (entry.start + entry.end) / 2;
      }
      entries.push_back(entry);
    }
    // A second pass, because an open end needs the cut of the transition that follows. A clip
    // ending at -1 before a centred transition from 90 to 110 ends at 100. An open end with no
    // transition beside it stays -1, and ReadItems refuses it.
    for (size_t i = 0; i < entries.size(); ++i) {
      bool transition = std::string(entries[i].node.name()) == "transitionitem";
      if (transition) continue;
      if (entries[i].start < 0 && i > 0 && std::string(entries[i - 1].node.name()) == "transitionitem")
        entries[i].start = entries[i - 1].cut;
      if (entries[i].end < 0 && i + 1 < entries.size() &&
          std::string(entries[i + 1].node.name()) == "transitionitem")
        entries[i].end = entries[i + 1].cut;
    }
    return entries;
  }

  // Lays the items end to end from frame 0 without setting recordStart: every hole becomes a gap,
  // so the durations alone place each item. `cursor` is the record frame reached so far.
  std::vector<EditorialItem> ReadItems(const pugi::xml_node& track, const std::string& place) {
    std::vector<EditorialItem> items;
    double cursor = 0;
    for (const TrackEntry& entry : Entries(track)) {
      std::string name = entry.node.name();
      std::string where = ElementPlace(place, name, ChildText(entry.node, "name"));
      bool transition = name == "transitionitem";
      // A transition is placed at its cut, where its two neighbours meet, not at its start, which
      // lies inside the outgoing clip when it is centred.
      double from = transition ? entry.cut : entry.start;
      if (from < 0 || (!transition && entry.end < entry.start))
        Refuse(where, "its start and end cannot be placed");
      // The small tolerance absorbs floating-point error in fractional frames, such as those of a
      // nested rate or a cut between two frames.
      if (from < cursor - 1e-9) Refuse(where, "it starts before the item before it ends");
      if (from > cursor) items.push_back(GapOf(from - cursor));
      cursor = from;
      if (transition) {
        items.push_back(ReadTransition(entry, where));
        // The cursor stays at the cut, as a transition takes no record time of its own.
        continue;
      }
      if (!ChildFlag(entry.node, "enabled", true)) {
        // A disabled item leaves a gap of its own length, so that what follows keeps its place.
        items.push_back(GapOf(entry.end - entry.start));
      } else if (pugi::xml_node nested = NestedSequence(entry.node)) {
        // The parent of the track is <video> or <audio>, and its name selects the nested tracks of
        // the same kind.
        std::vector<EditorialItem> flat = Flatten(nested, entry, track.parent().name(), where);
        items.insert(items.end(), flat.begin(), flat.end());
      } else {
        items.push_back(name == "generatoritem" ? ReadGenerator(entry) : ReadClip(entry));
      }
      cursor = entry.end;
    }
    return items;
  }

  // The kind is a gap by default. The length is in frames at the current rate_, so Flatten must
  // restore the outer rate before it calls this.
  EditorialItem GapOf(double frames) const {
    EditorialItem gap;
    gap.duration = {frames, rate_};
    return gap;
  }

  pugi::xml_node NestedSequence(const pugi::xml_node& clip) const {
    pugi::xml_node sequence = clip.child("sequence");
    if (!sequence) return {};
    auto defined = sequences_.find(sequence.attribute("id").value());
    // The collected definition replaces a mention by id; a sequence not in the map is used as it
    // stands in the clip.
    return defined != sequences_.end() ? defined->second : sequence;
  }

  EditorialItem ReadClip(const TrackEntry& entry) {
    EditorialItem item;
    item.kind = EditorialItemKind::kClip;
    EditorialClip& clip = item.clip;
    clip.name = ChildText(entry.node, "name");
    clip.EditDetails().element = entry.node.name();
    item.duration = {entry.end - entry.start, rate_};
    pugi::xml_node file = entry.node.child("file");
    auto defined = files_.find(file.attribute("id").value());
    FileMedia media = defined != files_.end() ? defined->second : MediaOf(file);
    clip.media = media.media;
    // Without a file to tell it apart, the media is identified by the clip's name.
    if (clip.media.identity.empty()) clip.media.identity = clip.name;
    if (clip.media.name.empty()) clip.media.name = clip.name;
    // The clip's own rate comes first, then the file's, then that of the sequence being read.
    double rate = RateOf(entry.node).value_or(media.rate > 0 ? media.rate : rate_);
    // An unknown origin becomes 0 at the clip's rate, which also keeps the division below from
    // dividing by zero.
    if (clip.media.timecodeOrigin.rate <= 0) clip.media.timecodeOrigin = {0, rate};
    // The origin is converted to the clip's rate before the in point is added: 86400 at 24 becomes
    // 108000 at 30, and an in of 30 gives a source start of 108030.
    double origin = clip.media.timecodeOrigin.value * rate / clip.media.timecodeOrigin.rate;
    clip.sourceStart = {origin + static_cast<double>(ChildInteger(entry.node, "in").value_or(0)), rate};
    ReadFilters(entry.node, &clip);
    WarnSourceChannel(entry.node, &clip);
    links_ += static_cast<size_t>(
        std::distance(entry.node.children("link").begin(), entry.node.children("link").end()));
    return item;
  }

  /// A list's audio event names only the channels it records, so a clip
  /// whose <sourcetrack> plays another channel of its media than the one
  /// its track reaches is said.
  void WarnSourceChannel(const pugi::xml_node& node, EditorialClip* clip) const {
    pugi::xml_node source = node.child("sourcetrack");
    std::optional<long long> played = ChildInteger(source, "trackindex");
    // A channel_ of 0 means video or nested material, where there is no record channel to compare
    // with. A clip playing channel 2 on audio channel 1 gets the note; one playing channel 1 there
    // does not.
    if (channel_ == 0 || !played || *played == channel_ || ChildText(source, "mediatype") != "audio") return;
    clip->EditDetails().notCarried.push_back(
        {"source-channel", "it plays channel " + std::to_string(*played) + " of its media on audio channel " +
                               std::to_string(channel_) +
                               "; the EDL does not say which channel of the source plays"});
  }

  /// Speed from the time remap filter; every other filter is counted.
  void ReadFilters(const pugi::xml_node& node, EditorialClip* clip) {
    for (pugi::xml_node filter : node.children("filter")) {
      pugi::xml_node effect = filter.child("effect");
      std::string id = Lower(ChildText(effect, "effectid"));
      // A speed change is known by its effect id or by "speed" in the effect's name, whatever the
      // case.
      if (id != "timeremap" && !Contains(ChildText(effect, "name"), "speed")) {
        ++filters_;
        continue;
      }
      for (pugi::xml_node parameter : effect.children("parameter")) {
        std::string parameterId = Lower(ChildText(parameter, "parameterid"));
        std::string value = ChildText(parameter, "value");
        if (parameterId == "speed" && !value.empty()) {
          double percent = std::strtod(value.c_str(), nullptr);
          // The value is a percentage: 200 doubles the speed to 2. Zero or unreadable text leaves
          // the speed alone, and several values multiply.
          if (percent != 0) clip->speed *= percent / 100;
        }
        if (parameterId == "reverse" && Lower(value) == "true") {
          // Only the sign changes, so the order of the two parameters does not matter: 50 with
          // reverse gives -0.5 either way.
          clip->speed = -clip->speed;
          clip->EditDetails().notCarried.push_back({"reverse", "it plays backwards"});
        }
      }
    }
  }

  // Leaves the clip's media empty, since neither black nor an auxiliary source plays from a file.
  EditorialItem ReadGenerator(const TrackEntry& entry) {
    EditorialItem item;
    item.kind = EditorialItemKind::kClip;
    item.duration = {entry.end - entry.start, rate_};
    EditorialClip& clip = item.clip;
    clip.name = ChildText(entry.node, "name");
    clip.EditDetails().element = entry.node.name();
    clip.sourceStart = {0, rate_};
    pugi::xml_node effect = entry.node.child("effect");
    std::string kind = ChildText(effect, "name");
    // The id stands in for a missing name, both for the test below and in the note.
    if (kind.empty()) kind = ChildText(effect, "effectid");
    bool black = Contains(kind, "slug") || Contains(kind, "black");
    clip.kind = black ? EditorialClipKind::kBlack : EditorialClipKind::kAux;
    // Black has a kind of its own in the model, so nothing is lost and no note is needed.
    if (!black)
      clip.EditDetails().notCarried.push_back(
          {"generator", "the generator " + QuoteForMessage(kind) + " plays from the auxiliary source (AUX)"});
    return item;
  }

  /// The wipe number a transition's parameters give; -1 when they give none.
  static int WipeCode(const pugi::xml_node& effect) {
    for (pugi::xml_node parameter : effect.children("parameter")) {
      if (std::optional<int> wipe =
              WipeNumber(ChildText(parameter, "parameterid"), ChildText(parameter, "value")))
        return *wipe;
    }
    // Zero is a valid wipe number, so "none" has to be negative; ReadTransition tests for >= 0.
    return -1;
  }

  EditorialItem ReadTransition(const TrackEntry& entry, const std::string& where) const {
    EditorialItem item;
    item.kind = EditorialItemKind::kTransition;
    EditorialTransition& transition = item.EditTransition();
    pugi::xml_node effect = entry.node.child("effect");
    transition.name = ChildText(effect, "name");
    // The cut splits the length in two: from 100 to 130 with the cut at 115 gives 15 and 15, while
    // a cut at the start gives 0 and 30.
    transition.inOffset = {entry.cut - entry.start, rate_};
    transition.outOffset = {entry.end - entry.cut, rate_};
    if (transition.inOffset.value < 0 || transition.outOffset.value < 0)
      Refuse(where, "its end comes before its start");
    std::string category = ChildText(effect, "effectcategory");
    int wipe = WipeCode(effect);
    // A wipe number decides before the words do, so an effect that carries one is a wipe even if
    // its name says dissolve.
    if (wipe >= 0) {
      transition.kind = EditorialTransitionKind::kWipe;
      transition.wipeNumber = wipe;
    } else if (Contains(category, "dissolve") || Contains(transition.name, "dissolve") ||
               Contains(transition.name, "fade")) {
      transition.kind = EditorialTransitionKind::kDissolve;
    } else {
      transition.kind = EditorialTransitionKind::kOther;
    }
    return item;
  }

  /// A nested sequence as what it shows over the clip's in to out: the
  /// top-most clip of its tracks of the same kind at each time.
  std::vector<EditorialItem> Flatten(const pugi::xml_node& nested, const TrackEntry& entry,
                                     const std::string& kind, const std::string& where) {
    // The limit also ends a sequence that, through ids, nests itself.
    if (++depth_ > 16) Refuse(where, "nested sequences nest more than 16 deep");
    double outerRate = rate_;
    // Channel 0 silences WarnSourceChannel for nested clips, whose tracks do not stand for
    // channels of the outer timeline.
    long long outerChannel = std::exchange(channel_, 0);
    std::optional<double> rate = RateOf(nested);
    if (!rate) Refuse(where, "the nested sequence has no <rate> with a <timebase>");
    // ReadItems works at rate_, so the nested rate has to be in force while the nested tracks are
    // read.
    rate_ = *rate;
    std::vector<std::vector<TimedPiece>> layers;
    for (pugi::xml_node track : nested.child("media").child(kind.c_str()).children("track")) {
      if (!ChildFlag(track, "enabled", true)) continue;
      std::vector<EditorialItem> items =
          ReadItems(track, where + " / track " + std::to_string(layers.size() + 1));
      if (std::any_of(items.begin(), items.end(),
                      [](const EditorialItem& item) { return item.kind == EditorialItemKind::kTransition; }))
        Warn("nested-transition", where + ": transitions inside a nested sequence are not carried");
      layers.push_back(Sequence(items));
    }
    // Restored before the closing gap is made, and before the caller goes on with its own track.
    rate_ = outerRate;
    channel_ = outerChannel;
    --depth_;
    // The in point counts frames of the nested sequence and the duration frames of the outer one,
    // so both are turned into seconds: 48 at 24 is 2 s, 150 at 30 is 5 s.
    double in = static_cast<double>(ChildInteger(entry.node, "in").value_or(0)) / *rate;
    double duration = (entry.end - entry.start) / outerRate;
    std::vector<TimedPiece> pieces = Trim(Overlay(layers), in, duration);
    double shown = pieces.empty() ? 0 : pieces.back().end;
    std::vector<EditorialItem> items = ItemsOf(pieces);
    // Fills up to the clip's end where the nested material runs out: with 3 s shown of 5 s at an
    // outer rate of 30, a gap of 60 frames follows. ReadItems relies on this when it moves its
    // cursor to the clip's end.
    if (shown < duration - 1e-9) items.push_back(GapOf((duration - shown) * outerRate));
    return items;
  }

  const XmlReadOptions& options_;
  Warnings* warnings_;
  std::map<std::string, FileMedia> files_;
  std::map<std::string, pugi::xml_node> sequences_;
  // ReadSequence replaces the initial value before any item is read; Flatten swaps it for the
  // length of a nested read.
  double rate_ = 30;  // the rate of the sequence being read
  int depth_ = 0;
  long long channel_ = 0;  // the audio channel of the track being read; 0 for video and nested sequences
  size_t markers_ = 0, filters_ = 0, links_ = 0;
};

}  // namespace

Result<EditorialTimeline> ReadFcp7Xml(const std::string& text, const std::string& fileName,
                                      const XmlReadOptions& options, Warnings* warnings) {
  return CatchRefusal<EditorialTimeline>(
      [&] {
        // The document is held here for the whole read because Reader keeps handles into it; the
        // timeline returned holds none.
        std::unique_ptr<pugi::xml_document> document = ParseXml(text);
        return Reader(options, warnings).Read(*document);
      },
      [&](const Refusal& refusal) { return fileName + ": " + refusal.Message(); });
}
