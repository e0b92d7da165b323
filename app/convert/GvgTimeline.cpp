#include "app/convert/GvgTimeline.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <limits>
#include <string_view>

#include "app/convert/LevelNotes.h"
#include "app/import/Cmx3600Tracks.h"
#include "app/lists/CheckGvgList.h"
#include "app/lists/ReadGvgList.h"

namespace {

constexpr std::string_view kBReelName = "B.REEL";
constexpr std::string_view kHeading = "GVG SUPER EDIT";
constexpr int kDefaultRate = 30;
constexpr int kWholeSpeed = 100;  // PEG percent of a reel at its own speed
constexpr int kAudioBits = 0xF;   // of ChannelBits: audio 1 to 4
constexpr int kKeyLevelMax = 10;  // a key's opacity: 0 to 10
constexpr int kGainMax = 20;      // audio gain: 0 to 20, 10 is 0 dB
constexpr std::string_view kEffectsNote = "EFFECTS NAME IS ";

std::string Trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

/// The tracks an event's channel text plays on: bit 4 video, bits 0-3 audio 1-4.
int ChannelBits(const std::string& channels) {
  int bits = channels.find('V') != std::string::npos ? 1 << 4 : 0;
  if (!channels.empty() && channels[0] == 'A') {
    for (char c : channels.substr(1)) {
      if (c >= '1' && c <= '4') bits |= 1 << (c - '1');
    }
  }
  return bits;
}

bool IsTransition(const GvgEventLine& line) { return line.code[0] == 'D' || line.code[0] == 'W'; }

/// Where a line plays from: its reel, or for a B-reel dub the reel and
/// source of the B-reel event whose record span holds the dub's source in.
struct LineSource {
  std::string reel;
  int64_t sourceIn = 0;
};

/// Puts the events of a list on the tracks of the timeline.
class ListLayer {
 public:
  ListLayer(const std::string& fileName, int rate, const GvgSection* bReel, Warnings* warnings)
      : fileName_(fileName), rate_(rate), bReel_(bReel), warnings_(warnings) {}

  /// Lays one event; a refusal when its times cannot be read.
  std::optional<Failure> Lay(const GvgEvent& event) {
    for (const GvgEventLine* line : {&event.edit, event.key ? &*event.key : nullptr}) {
      if (line && !(line->recordIn.Valid() && line->recordOut.Valid() && line->sourceIn.Valid()))
        return InputFailure(Place(line->line) + "event " + Number(event) + ": its times cannot be read");
    }
    SayWhatIsLeftOut(event);
    const GvgEventLine& edit = event.edit;
    if (edit.IsKeyCode()) {
      LayKey(event, edit);
    } else {
      LayEdit(event, edit);
    }
    if (event.key) LayKey(event, *event.key);
    return std::nullopt;
  }

  EditorialTimeline Timeline(const GvgList& list) {
    EditorialTimeline timeline;
    std::string title = Trimmed(list.main.title);
    timeline.name = title.empty() ? std::filesystem::path(fileName_).stem().string() : title;
    timeline.rate = rate_;
    timeline.recordsBlack = true;  // every video event of a list is recorded, BLK too
    if (first_) {
      timeline.globalStart = Frames(first_->frames);
      timeline.dropFrame = first_->dropFrame;
    }
    int64_t start = first_ ? first_->frames : 0;
    for (CmxPlacement& key : keyPlacements_) keys_.Place(std::move(key), warnings_);
    timeline.videoTracks.push_back(video_.Items(start));
    if (!keys_.Empty()) timeline.videoTracks.push_back(keys_.Items(start));
    LayAudio(start, &timeline.audioTracks);
    return timeline;
  }

 private:
  EditorialTime Frames(int64_t frames) const {
    return {static_cast<double>(frames), static_cast<double>(rate_)};
  }

  std::string Place(int32_t line) const { return fileName_ + ":" + std::to_string(line) + ": "; }

  static std::string Number(const GvgEvent& event) {
    std::string number = std::to_string(std::max(event.number, 0));
    return std::string(4 - std::min<size_t>(4, number.size()), '0') + number;
  }

  void Warn(const char* kind, int32_t line, const std::string& what) const {
    if (warnings_) warnings_->push_back({kind, Place(line) + what});
  }

  /// SLV sources of picture and effect names have no place on the timeline:
  /// the first each at its line, the second once; a key type or level note
  /// that cannot be read, at its line.
  void SayWhatIsLeftOut(const GvgEvent& event) {
    bool audio = (ChannelBits(event.edit.channels) & kAudioBits) != 0;
    for (const GvgSubEvent& sub : event.subEvents) {
      if (audio && sub.source.Valid()) continue;  // a clip beside the event's (LaySubEvents)
      Warn("gvg-slv", sub.line,
           "event " + Number(event) + ": the SLV source " + sub.reel + " plays on no track; not carried");
    }
    for (const GvgNote& note : event.notes) {
      if (!effectNamesSaid_ && note.text.starts_with(kEffectsNote)) {
        effectNamesSaid_ = true;
        Warn("gvg-note", note.line,
             "\"* " + std::string(kEffectsNote) + "...\" notes are carried as OTIO markers only");
      }
      if (UnreadableNote(note.text))
        Warn("gvg-note", note.line, "\"* " + note.text + "\" cannot be read; not carried");
    }
  }

  /// The event's notes that are no key type or level: its effect's name, comments.
  static std::vector<std::string> OtherNotes(const GvgEvent& event) {
    std::vector<std::string> notes;
    for (const GvgNote& note : event.notes) {
      if (!IsLevelOrKeyNote(note.text)) notes.push_back(note.text);
    }
    return notes;
  }

  /// The key type the note after a key line names.
  static std::optional<int> KeyTypeOf(const GvgEvent& event, const GvgEventLine& key) {
    for (const GvgNote& note : event.notes) {
      if (note.line <= key.line) continue;
      if (std::optional<int> type = KeyTypeOfNote(note.text)) return type;
    }
    return std::nullopt;
  }

  /// The points of the event's key level notes (`key`) or audio gain notes,
  /// from `recordIn`; none without such notes.
  std::optional<EditorialLevels> LevelsOf(const GvgEvent& event, bool key, int64_t recordIn,
                                          bool dropFrame) const {
    EditorialLevels levels{key ? kKeyLevelMax : kGainMax, {}};
    for (const GvgNote& note : event.notes) {
      std::optional<LevelNote> point = LevelOfNote(note.text, rate_, dropFrame);
      if (point && point->key == key)
        levels.points.push_back({Frames(point->frame - recordIn), point->level});
    }
    if (levels.points.empty()) return std::nullopt;
    return levels;
  }

  LineSource SourceOf(const GvgEvent& event, const GvgEventLine& line) const {
    LineSource source{line.reel, line.sourceIn.frames};
    if (line.reel != kBReelName) return source;
    if (bReel_ == nullptr) {
      Warn("gvg-b-reel", line.line,
           "event " + Number(event) + " plays B.REEL and no B-reel list gives its source (--b-reel)");
      return source;
    }
    for (const GvgEvent& dub : bReel_->events) {
      const GvgEventLine& e = dub.edit;
      if (e.recordIn.Valid() && e.recordOut.Valid() && e.recordIn.frames <= line.sourceIn.frames &&
          line.sourceIn.frames < e.recordOut.frames && e.sourceIn.Valid()) {
        if (line.sourceOut.frames > e.recordOut.frames) {
          Warn("gvg-b-reel", line.line,
               "event " + Number(event) + " plays past B-reel event " + Number(dub) + "; its source runs on");
        }
        return {e.reel, e.sourceIn.frames + (line.sourceIn.frames - e.recordIn.frames)};
      }
    }
    Warn("gvg-b-reel", line.line,
         "event " + Number(event) + ": no event of the B-reel list holds its source " + line.sourceIn.text);
    return source;
  }

  /// The PEG speed the event gives `reel`: media frames per record frame.
  static double SpeedOf(const GvgEvent& event, const std::string& reel) {
    for (const GvgPeg& peg : event.pegs) {
      if (peg.reel == reel && peg.speed != 0) return static_cast<double>(peg.speed) / kWholeSpeed;
    }
    return 1.0;
  }

  void NoteRecordIn(const GvgTime& recordIn) {
    if (!first_ || recordIn.frames < first_->frames) first_ = recordIn;
  }

  CmxPlacement PlacementOf(const GvgEvent& event, const GvgEventLine& line) {
    NoteRecordIn(line.recordIn);
    CmxPlacement placement;
    placement.recordIn = line.recordIn.frames;
    placement.recordOut = line.recordOut.frames;
    placement.event = "event " + Number(event);
    placement.place = Place(line.line);
    EditorialClip& clip = placement.clip;
    LineSource source = SourceOf(event, line);
    clip.name = source.reel;
    if (source.reel == "BLK") {
      clip.kind = EditorialClipKind::kBlack;  // a key or B-reel dub of black
    } else if (source.reel == "AUX") {
      clip.kind = EditorialClipKind::kAux;
    } else {
      clip.media.identity = clip.media.tape = clip.media.name = source.reel;
      clip.media.timecodeOrigin = Frames(0);
    }
    clip.sourceStart = Frames(clip.kind == EditorialClipKind::kAux ? 0 : source.sourceIn);
    clip.speed = SpeedOf(event, line.reel);
    return placement;
  }

  /// A cut, dissolve or wipe (its outgoing line only names what plays
  /// before it, which the event before already laid), or a K B background.
  void LayEdit(const GvgEvent& event, const GvgEventLine& line) {
    if (line.recordOut.frames <= line.recordIn.frames) {
      if (!line.recordIn.Valid() || line.recordOut.frames < line.recordIn.frames ||
          ChannelBits(line.channels) != 0)
        Warn("gvg-empty-event", line.line, "event " + Number(event) + " has no length; skipped");
      return;
    }
    bool transition = IsTransition(line) && event.outgoing;
    // Black is where nothing plays: a gap, but it may start the timeline,
    // and a transition into black is a fade to it.
    if (line.reel == "BLK" && !transition) {
      NoteRecordIn(line.recordIn);
      return;
    }
    CmxPlacement placement = PlacementOf(event, line);
    if (transition) placement.transitionIn = TransitionOf(line, placement);
    if (std::vector<std::string> notes = OtherNotes(event); !notes.empty())
      placement.clip.EditDetails().notes = std::move(notes);
    int bits = ChannelBits(line.channels);
    if (bits & (1 << 4)) {
      video_.Place(placement, warnings_);
      if (placement.clip.details) placement.clip.details->notes.clear();  // the picture holds them
    }
    if (bits & kAudioBits) {
      if (auto levels = LevelsOf(event, false, placement.recordIn, line.recordIn.dropFrame))
        placement.clip.EditDetails().levels = std::move(levels);
      audioPlacements_.push_back({bits & kAudioBits, 0, placement});
      LaySubEvents(event, bits & kAudioBits, placement);
    }
  }

  /// An audio event's SLV sources: each plays on the event's channels over
  /// the event, from its source time, on a track beside the event's (the
  /// same channels' second track, which the export makes sub-events of).
  void LaySubEvents(const GvgEvent& event, int bits, const CmxPlacement& main) {
    for (const GvgSubEvent& sub : event.subEvents) {
      if (!sub.source.Valid()) continue;
      CmxPlacement placement = main;
      placement.transitionIn = std::nullopt;
      EditorialClip& clip = placement.clip;
      clip = EditorialClip{};
      clip.name = sub.reel;
      if (sub.reel == "AUX") {
        clip.kind = EditorialClipKind::kAux;
      } else {
        clip.media.identity = clip.media.tape = clip.media.name = sub.reel;
        clip.media.timecodeOrigin = Frames(0);
      }
      clip.sourceStart = Frames(clip.kind == EditorialClipKind::kAux ? 0 : sub.source.frames);
      audioPlacements_.push_back({bits, 1, std::move(placement)});
    }
  }

  /// The audio events on their tracks: one a channel, unless an event plays
  /// on more than one (A12, A34, AA/V) or has SLV sources; then one a set of
  /// channels (and a second for the SLV sources), each track naming its
  /// own, so that such an event stays one clip.
  void LayAudio(int64_t start, std::vector<EditorialTrack>* tracks) {
    bool together =
        std::any_of(audioPlacements_.begin(), audioPlacements_.end(), [](const AudioPlacement& placed) {
          return (placed.bits & (placed.bits - 1)) != 0 || placed.layer != 0;
        });
    if (!together) {
      for (auto& [bits, layer, placement] : audioPlacements_) {
        for (size_t k = 0; k < 4; ++k) {
          if (!(bits & (1 << k))) continue;
          audio_[k].Place(placement, warnings_);
          if (placement.clip.details)
            placement.clip.details->notes.clear();  // the first channel's clip holds them
        }
      }
      AppendAudioTracks(audio_, start, tracks);
      return;
    }
    // Each set of channels and layer, in the order it first plays.
    std::vector<std::pair<std::pair<int, int>, CmxTrack>> byChannels;
    for (auto& [bits, layer, placement] : audioPlacements_) {
      std::pair<int, int> key{bits, layer};
      auto found = std::find_if(byChannels.begin(), byChannels.end(),
                                [&key](const auto& track) { return track.first == key; });
      if (found == byChannels.end()) {
        byChannels.emplace_back(key, CmxTrack(ChannelsName(bits), rate_));
        found = byChannels.end() - 1;
      }
      found->second.Place(std::move(placement), warnings_);
    }
    for (const auto& [key, track] : byChannels) {
      tracks->push_back(track.Items(start));
      tracks->back().channels = key.first;
    }
  }

  /// "A1", "A12", "A34": the channels as the list names them.
  static std::string ChannelsName(int bits) {
    std::string name = "A";
    for (int k = 0; k < 4; ++k) {
      if (bits & (1 << k)) name += static_cast<char>('1' + k);
    }
    return name;
  }

  EditorialTransition TransitionOf(const GvgEventLine& line, const CmxPlacement& placement) const {
    EditorialTransition transition;
    transition.name = Trimmed(line.code);
    if (line.code[0] == 'W') {
      transition.kind = EditorialTransitionKind::kWipe;
      // Wnnn: a code whose digits cannot be read is wipe 0, which the checker names.
      std::string_view digits = std::string_view(line.code).substr(1, 3);
      std::from_chars(digits.data(), digits.data() + digits.size(), transition.wipeNumber);
    }
    int64_t duration =
        std::min<int64_t>(std::max(line.duration, 0), placement.recordOut - placement.recordIn);
    transition.inOffset = Frames(0);
    transition.outOffset = Frames(duration);
    return transition;
  }

  /// The key's type and level notes, on its clip.
  void MarkKey(const GvgEvent& event, const GvgEventLine& line, CmxPlacement* key) const {
    EditorialClipDetails& details = key->clip.EditDetails();
    details.keyType = KeyTypeOf(event, line);
    details.levels = LevelsOf(event, true, key->recordIn, line.recordIn.dropFrame);
  }

  /// A key line: K fades in over its duration from its record in; K O holds
  /// to its record out and fades out over its duration after it, joining
  /// the key of its reel that ends where it starts.
  void LayKey(const GvgEvent& event, const GvgEventLine& line) {
    int64_t fade = std::max(line.duration, 0);
    bool fadesOut = line.code[2] == 'O';
    if (!fadesOut) {
      CmxPlacement key = PlacementOf(event, line);
      MarkKey(event, line, &key);
      if (fade > 0) {
        EditorialTransition fadeIn;
        fadeIn.name = "K";
        fadeIn.inOffset = Frames(0);
        fadeIn.outOffset = Frames(std::min(fade, key.recordOut - key.recordIn));
        key.transitionIn = fadeIn;
      }
      keyPlacements_.push_back(std::move(key));
      return;
    }
    if (!keyPlacements_.empty() && keyPlacements_.back().recordOut == line.recordIn.frames &&
        keyPlacements_.back().clip.name == line.reel && keyPlacements_.back().fadeOut == 0) {
      CmxPlacement& joined = keyPlacements_.back();
      joined.recordOut = line.recordOut.frames + fade;
      joined.fadeOut = fade;
      // Its level notes go on along the key it joins.
      if (auto levels = LevelsOf(event, true, joined.recordIn, line.recordIn.dropFrame)) {
        std::optional<EditorialLevels>& joinedLevels = joined.clip.EditDetails().levels;
        if (!joinedLevels) joinedLevels = EditorialLevels{kKeyLevelMax, {}};
        auto& points = joinedLevels->points;
        points.insert(points.end(), levels->points.begin(), levels->points.end());
      }
      return;
    }
    CmxPlacement key = PlacementOf(event, line);
    MarkKey(event, line, &key);
    key.recordOut += fade;
    key.fadeOut = fade;
    if (key.recordOut > key.recordIn) keyPlacements_.push_back(std::move(key));
  }

  const std::string& fileName_;
  int rate_;
  const GvgSection* bReel_;
  Warnings* warnings_;
  std::optional<GvgTime> first_;  // the earliest record in laid
  bool effectNamesSaid_ = false;
  std::vector<CmxPlacement> keyPlacements_;  // joined before they are laid on keys_
  /// An audio clip to lay: its channels (audio bits of ChannelBits), 0 for
  /// an event's own clip or 1 for an SLV source beside it.
  struct AudioPlacement {
    int bits;
    int layer;
    CmxPlacement placement;
  };
  std::vector<AudioPlacement> audioPlacements_;  // in list order
  CmxTrack video_{"V1", rate_};
  CmxTrack keys_{"V2", rate_};
  CmxTrack audio_[4] = {CmxTrack("A1", rate_), CmxTrack("A2", rate_), CmxTrack("A3", rate_),
                        CmxTrack("A4", rate_)};
};

/// Says every problem `gvedl check` finds in `read` as a warning naming its line.
void WarnProblems(const GvgRead& read, const std::string& fileName, Warnings* warnings) {
  GvgProblems problems = read.problems;
  GvgProblems fit = CheckGvgList(read.list);
  problems.insert(problems.end(), fit.begin(), fit.end());
  SortByPlace(problems);
  if (warnings == nullptr) return;
  for (const GvgProblem& problem : problems) {
    warnings->push_back(
        {"gvg-check", fileName + ":" + std::to_string(problem.place.line) + ": " + problem.text});
  }
}

}  // namespace

bool LooksLikeGvgList(const std::string& text) {
  size_t start = 0;
  for (int line = 0; line < 4 && start < text.size(); ++line) {
    if (std::string_view(text).substr(start).starts_with(kHeading)) return true;
    size_t end = text.find('\n', start);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return false;
}

Result<EditorialTimeline> TimelineOfGvgList(const GvgList& list, const GvgSection* bReel,
                                            const std::string& fileName, Warnings* warnings) {
  ListLayer layer(fileName, list.frameRate, bReel, warnings);
  for (const GvgEvent& event : list.main.events) {
    if (std::optional<Failure> refusal = layer.Lay(event)) return *refusal;
  }
  return layer.Timeline(list);
}

Result<EditorialTimeline> ReadGvgTimeline(const GvgListFile& list, const std::optional<GvgListFile>& bReel,
                                          std::optional<int> frameRate, Warnings* warnings,
                                          std::string* note) {
  int rate = frameRate.value_or(kDefaultRate);
  if (!frameRate)
    *note = list.fileName + ": a GVG list does not say its frame rate; read at 30 (--frame-rate)";
  GvgRead read = ReadGvgList(list.text, rate);
  WarnProblems(read, list.fileName, warnings);
  std::optional<GvgSection> dubs = read.list.bReel;
  if (bReel) {
    GvgRead bReelRead = ReadGvgList(bReel->text, rate);
    WarnProblems(bReelRead, bReel->fileName, warnings);
    dubs = bReelRead.list.main;
  }
  return TimelineOfGvgList(read.list, dubs ? &*dubs : nullptr, list.fileName, warnings);
}
