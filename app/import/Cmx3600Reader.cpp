#include "app/import/Cmx3600Reader.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <utility>

#include "app/import/Cmx3600List.h"
#include "app/import/Cmx3600Tracks.h"
#include "app/import/ReelNames.h"
#include "app/text/MessageText.h"
#include "app/text/TimeCodes.h"

namespace {

/// Characters the EDL Output dialog's title field takes.
constexpr size_t kLongestTitle = 255;

constexpr int kLargestWipe = 99;  // the project codes a wipe as WI + two digits

/// Puts the events of a list on the tracks of an edit controller.
class EventLayer {
 public:
  EventLayer(const std::string& fileName, int rate, Warnings* warnings)
      : fileName_(fileName), rate_(rate), warnings_(warnings) {}

  void Lay(const CmxEvent& event) {
    for (size_t i = 0; i < event.lines.size(); ++i) {
      const CmxEventLine& line = event.lines[i];
      const CmxEventLine* next = i + 1 < event.lines.size() ? &event.lines[i + 1] : nullptr;
      // A line of channels past the fourth alone has no track; the list warned of it.
      if (line.channels == 0 && line.channelLeftOut != 0) continue;
      switch (line.transition) {
        case CmxTransition::kCut:
          LayCut(event, line, next);
          break;
        case CmxTransition::kDissolve:
        case CmxTransition::kWipe:
          LayTransition(event, event.lines[i - 1], line);
          break;
        case CmxTransition::kKeyBackground:
          LayClip(event, line, line.channels, std::nullopt);
          break;
        case CmxTransition::kKey:
        case CmxTransition::kKeyOut:
          LayKey(event, line, next);
          if (next && next->transition == CmxTransition::kKeyOut && line.transition == CmxTransition::kKey)
            ++i;
          break;
      }
    }
  }

  /// Makes room on each track for the lines of `list` that record on it,
  /// the lines of a key on the second video track.
  void Reserve(const CmxList& list) {
    size_t counts[6] = {};  // V1, V2, A1 to A4
    for (const CmxEvent& event : list.events) {
      for (const CmxEventLine& line : event.lines) {
        bool key = line.transition == CmxTransition::kKey || line.transition == CmxTransition::kKeyOut;
        if (line.channels & kCmxVideo) ++counts[key ? 1 : 0];
        for (size_t k = 0; k < 4; ++k) {
          if ((line.channels >> k) & 1) ++counts[2 + k];
        }
      }
    }
    for (size_t k = 0; k < 2; ++k) video_[k].Reserve(counts[k]);
    for (size_t k = 0; k < 4; ++k) audio_[k].Reserve(counts[2 + k]);
  }

  /// The timeline of the events laid; the video tracks' clips are moved into it.
  EditorialTimeline Timeline(const CmxList& list) && {
    EditorialTimeline timeline;
    timeline.name = list.title.empty() ? std::filesystem::path(fileName_).stem().string() : TitleOf(list);
    timeline.rate = rate_;
    timeline.dropFrame = list.dropFrame;
    int64_t start = FirstRecordIn(list);
    if (!list.events.empty()) timeline.globalStart = Frames(start);
    timeline.videoTracks.push_back(std::move(video_[0]).Items(start));
    if (!video_[1].Empty()) timeline.videoTracks.push_back(std::move(video_[1]).Items(start));
    AppendAudioTracks(audio_, start, &timeline.audioTracks);
    return timeline;
  }

 private:
  // The earliest record in of any line, not that of the first event, since events need not stand
  // in record order. No placement begins before it: a split only moves a start later.
  static int64_t FirstRecordIn(const CmxList& list) {
    int64_t first = std::numeric_limits<int64_t>::max();
    for (const CmxEvent& event : list.events) {
      for (const CmxEventLine& line : event.lines) first = std::min(first, line.recordIn);
    }
    return list.events.empty() ? 0 : first;
  }

  EditorialTime Frames(int64_t frames) const {
    return {static_cast<double>(frames), static_cast<double>(rate_)};
  }

  std::string Place(int line) const { return fileName_ + ":" + std::to_string(line) + ": "; }

  /// The list's title, cut to what the EDL Output dialog's title field
  /// takes (a longer one would be refused as though --title had given it).
  std::string TitleOf(const CmxList& list) const {
    size_t characters = 0;
    for (size_t at = 0; at < list.title.size(); ++at) {
      bool starts = (static_cast<unsigned char>(list.title[at]) & 0xC0) != 0x80;
      if (starts && characters++ == kLongestTitle) {
        Warn("cmx-title", list.titleLine,
             "the title has more than " + std::to_string(kLongestTitle) +
                 " characters, more than the EDL's title takes; it is cut to " +
                 std::to_string(kLongestTitle));
        return list.title.substr(0, at);
      }
    }
    return list.title;
  }

  void Warn(const char* kind, int line, const std::string& what) const {
    if (warnings_) warnings_->push_back({kind, Place(line) + what});
  }

  /// A zero-length cut before a transition is its outgoing line, laid by the
  /// transition; any other zero-length cut records nothing.
  void LayCut(const CmxEvent& event, const CmxEventLine& line, const CmxEventLine* next) {
    bool outgoing =
        next && (next->transition == CmxTransition::kDissolve || next->transition == CmxTransition::kWipe);
    if (line.recordOut == line.recordIn) {
      if (!outgoing) Warn("cmx-empty-event", line.line, "event " + event.number + " has no length; skipped");
      // What plays before the transition is the event before, at its own speed.
      if (outgoing && line.speed) {
        Warn("cmx-speed", line.speedLine,
             "the M2 line names the outgoing reel " + QuoteForMessage(line.reel) + " of event " +
                 event.number + ", which plays at the speed of its own event; skipped");
      }
      return;
    }
    LayClip(event, line, line.channels, std::nullopt);
  }

  // Only the incoming line is laid here. An outgoing line that has a length was already laid by
  // LayCut, and one without length merely names what should be playing.
  void LayTransition(const CmxEvent& event, const CmxEventLine& outgoing, const CmxEventLine& incoming) {
    if (outgoing.recordOut != outgoing.recordIn && outgoing.recordOut != incoming.recordIn) {
      Warn("cmx-transition", incoming.line,
           "event " + event.number + ": the outgoing line does not end where the transition begins");
    }
    // This has to come before LayClip, which may trim an earlier clip so that it ends exactly at
    // the transition and would then hide that nothing ended there as the list was written.
    CheckOutgoing(event, outgoing, incoming);
    EditorialTransition transition;
    int64_t length = incoming.recordOut - incoming.recordIn;
    int64_t duration = incoming.duration;
    // The effect may not outlast the incoming clip: 60 frames asked for on an event of 48 become
    // 48.
    if (duration > length) {
      Warn("cmx-transition", incoming.line,
           "event " + event.number + ": the transition of " + std::to_string(duration) +
               " frames is longer than its event; it is cut to " + std::to_string(length));
      duration = length;
    }
    // With nothing before the cut point, the whole effect lies within the incoming clip, starting
    // at its record in.
    transition.inOffset = Frames(0);
    transition.outOffset = Frames(duration);
    transition.name =
        incoming.transition == CmxTransition::kDissolve ? "D" : "W" + std::to_string(incoming.wipeNumber);
    // A higher wipe number, say 120, keeps the default kind and carries its number only in the
    // name, W120.
    if (incoming.transition == CmxTransition::kWipe && incoming.wipeNumber <= kLargestWipe) {
      transition.kind = EditorialTransitionKind::kWipe;
      transition.wipeNumber = incoming.wipeNumber;
    } else if (incoming.transition == CmxTransition::kWipe) {
      Warn("cmx-wipe", incoming.line,
           "event " + event.number + ": wipe " + std::to_string(incoming.wipeNumber) +
               " has no two-digit code; written as a dissolve");
    }
    LayClip(event, incoming, incoming.channels, transition);
  }

  /// What plays before the transition is the clip that ends at its start: the
  /// outgoing line only names it. Say so where the two disagree.
  void CheckOutgoing(const CmxEvent& event, const CmxEventLine& outgoing,
                     const CmxEventLine& incoming) const {
    const CmxPlacement* before = FirstTrackOf(incoming.channels).EndingAt(incoming.recordIn);
    std::string what;
    if (outgoing.source == CmxSource::kBlack) {
      if (before && before->clip.kind != EditorialClipKind::kBlack)
        what =
            "the transition is from black, but " + before->event + " plays up to it; it comes from that clip";
    } else if (!before) {
      what = "no event before it plays reel " + QuoteForMessage(outgoing.reel) +
             "; the transition comes from black";
    } else if (before->clip.media.identity != outgoing.reel && outgoing.source == CmxSource::kReel) {
      what = "the outgoing reel " + QuoteForMessage(outgoing.reel) + " is not that of " + before->event +
             ", which plays up to it; the transition comes from that clip";
    } else if (outgoing.source == CmxSource::kReel &&
               !ContinuesAt(*before, SourceAtEnd(outgoing), incoming.recordIn)) {
      what = "the outgoing source " + FormatFrames(SourceAtEnd(outgoing), rate_, false) +
             " does not continue " + before->event + "; the transition comes from that clip as it runs on";
    }
    if (!what.empty()) Warn("cmx-transition", outgoing.line, "event " + event.number + ": " + what);
  }

  /// The source where a line ends: its in point for the usual outgoing line of no length.
  static int64_t SourceAtEnd(const CmxEventLine& line) {
    return line.recordOut == line.recordIn ? line.sourceIn : line.sourceOut;
  }

  // Whether the clip, running on at its own speed, shows `source` at `recordTime`. A clip with
  // source start 1000 at record 0 and speed 0.5 has reached 1024 at record 48. The result is
  // rounded because a speed seldom lands on a whole frame.
  static bool ContinuesAt(const CmxPlacement& before, int64_t source, int64_t recordTime) {
    double at =
        before.clip.sourceStart.value + static_cast<double>(recordTime - before.recordIn) * before.clip.speed;
    return std::llround(at) == source;
  }

  // Video comes first, then the lowest audio channel. A line with no channel falls back to V1,
  // though LayClip will then skip it.
  const CmxTrack& FirstTrackOf(int channels) const {
    if (channels & kCmxVideo) return video_[0];
    for (size_t k = 0; k < 4; ++k) {
      if (channels & (1 << k)) return audio_[k];
    }
    return video_[0];
  }

  /// A key over its background: the K line (fading in), a KO line (fading
  /// out) of the same reel after it joining it as one key.
  void LayKey(const CmxEvent& event, const CmxEventLine& line, const CmxEventLine* next) {
    CmxPlacement key = PlacementOf(event, line);
    if (line.transition == CmxTransition::kKey && line.duration > 0) {
      EditorialTransition fadeIn;
      fadeIn.name = "K";
      fadeIn.inOffset = Frames(0);
      // A fade longer than the key is held to the key's length, here and for the fade-out below.
      fadeIn.outOffset = Frames(std::min(line.duration, key.recordOut - key.recordIn));
      key.transitionIn = fadeIn;
    }
    // A KO line with no K directly before it is a key in its own right, and its duration fades out
    // its own end.
    const CmxEventLine* fadeOutLine = line.transition == CmxTransition::kKeyOut ? &line : nullptr;
    if (line.transition == CmxTransition::kKey && next && next->transition == CmxTransition::kKeyOut) {
      // Where the two lines disagree, the K line's reel and times stand; the KO line gives nothing
      // but the fade length.
      if (next->reel != line.reel || next->recordOut != line.recordOut) {
        Warn("cmx-key", next->line,
             "event " + event.number + ": the key out does not end the key before it; it ends it");
      }
      fadeOutLine = next;
    }
    if (fadeOutLine) key.fadeOut = std::min(fadeOutLine->duration, key.recordOut - key.recordIn);
    video_[1].Place(std::move(key), warnings_);
  }

  void LayClip(const CmxEvent& event, const CmxEventLine& line, int channels,
               const std::optional<EditorialTransition>& transition) {
    if (channels == 0) {
      Warn("cmx-no-channels", line.line, "event " + event.number + " records no channel (NONE); skipped");
      return;
    }
    // Checked here and not in LayOn, so that a line recorded on several channels is reported once.
    CheckLengths(event, line);
    // Video and audio get opposite flags, so just one side of a split edit waits while the other
    // starts at the record in as written.
    if (channels & kCmxVideo) LayOn(video_[0], event, line, transition, !event.audioDelayed);
    for (size_t k = 0; k < 4; ++k) {
      if (channels & (1 << k)) LayOn(audio_[k], event, line, transition, event.audioDelayed);
    }
  }

  /// The line's clip on one track. The part of a split edit that waits
  /// starts later, its source with it, and what plays before it on its
  /// track runs on until then:
  ///   video:  | A      | B ........ |
  ///   audio:  | A ......... | B ... |     AUDIO DELAY
  void LayOn(CmxTrack& track, const CmxEvent& event, const CmxEventLine& line,
             const std::optional<EditorialTransition>& transition, bool delayed) {
    CmxPlacement clip = PlacementOf(event, line);
    clip.transitionIn = transition;
    if (delayed && event.splitDelay > 0) {
      if (event.splitDelay >= clip.recordOut - clip.recordIn) {
        Warn("cmx-split", event.splitLine,
             "the split of event " + event.number + " is as long as the event; not carried");
      } else {
        track.RunOn(clip.recordIn, event.splitDelay);
        clip.clip.sourceStart.value += static_cast<double>(event.splitDelay) * clip.clip.speed;
        clip.recordIn += event.splitDelay;
        clip.transitionIn = std::nullopt;
      }
    }
    track.Place(std::move(clip), warnings_);
  }

  void CheckLengths(const CmxEvent& event, const CmxEventLine& line) const {
    // Out before in is how some lists write a clip played backwards; only
    // an M2 line with a negative speed says so here.
    if (line.sourceOut < line.sourceIn && !(line.speed && *line.speed < 0)) {
      Warn("cmx-reverse", line.line,
           "event " + event.number +
               ": the source out is before the source in; the clip plays forward from the source in "
               "(an M2 line with a negative speed plays it in reverse)");
    }
    if (line.speed && *line.speed == 0) return;
    double speed = line.speed ? *line.speed / rate_ : 1.0;
    double expected = static_cast<double>(line.recordOut - line.recordIn) * std::abs(speed);
    double written = static_cast<double>(std::llabs(line.sourceOut - line.sourceIn));
    if (std::abs(expected - written) > (line.speed ? 1.0 : 0.0)) {
      Warn("cmx-length", line.line,
           "event " + event.number + ": the source length differs from the record length" +
               (line.speed ? " at its speed" : "") + "; the record length is kept");
    }
  }

  CmxPlacement PlacementOf(const CmxEvent& event, const CmxEventLine& line) const {
    CmxPlacement placement;
    placement.recordIn = line.recordIn;
    placement.recordOut = line.recordOut;
    placement.event = "event " + event.number;
    placement.place = Place(line.line);
    EditorialClip& clip = placement.clip;
    clip.kind = line.source == CmxSource::kBlack ? EditorialClipKind::kBlack : EditorialClipKind::kClip;
    clip.name = line.clipName.empty() ? line.reel : line.clipName;
    clip.media = MediaOf(line);
    clip.sourceStart = Frames(line.sourceIn);
    clip.speed = SpeedOf(event, line);
    return placement;
  }

  /// A reel is a tape. AX stands for a file-based clip where a source file
  /// or clip name says which, each a source of its own; AX alone is the
  /// auxiliary source. All keep their source times.
  EditorialMedia MediaOf(const CmxEventLine& line) const {
    EditorialMedia media;
    media.timecodeOrigin = Frames(0);
    if (line.source != CmxSource::kAux) {
      media.identity = media.tape = media.name = line.reel;
    } else if (!line.sourceFile.empty() || !line.clipName.empty()) {
      media.identity = "AX " + (line.sourceFile.empty() ? line.clipName : line.sourceFile);
      media.name = line.sourceFile.empty() ? line.clipName : FileStemOf(line.sourceFile);
    } else {
      media.identity = media.name = line.reel;
      media.auxiliary = true;
    }
    return media;
  }

  // The M2 speed as a ratio to the list's rate: 12.5 at rate 25 gives 0.5, and -25 gives -1, which
  // makes the source run backwards wherever a start is moved.
  double SpeedOf(const CmxEvent& event, const CmxEventLine& line) const {
    if (!line.speed) return 1.0;
    if (*line.speed == 0) {
      Warn("cmx-freeze", line.speedLine,
           "event " + event.number + ": a freeze frame is not carried; the clip plays at normal speed");
      return 1.0;
    }
    if (*line.speed < 0) {
      Warn("cmx-reverse", line.speedLine,
           "event " + event.number +
               ": plays in reverse; the GVG speed record shows its rate, not its direction");
    }
    return *line.speed / rate_;
  }

  // Held by reference, so the caller's string must outlive the layer.
  const std::string& fileName_;
  // Must stay declared before the tracks: their initializers read it, and members are initialized
  // in order of declaration.
  int rate_;
  Warnings* warnings_;
  CmxTrack video_[2] = {CmxTrack("V1", rate_), CmxTrack("V2", rate_)};
  CmxTrack audio_[4] = {CmxTrack("A1", rate_), CmxTrack("A2", rate_), CmxTrack("A3", rate_),
                        CmxTrack("A4", rate_)};
};

}  // namespace

Result<EditorialTimeline> ReadCmx3600(const std::string& text, const std::string& fileName, int frameRate,
                                      Warnings* warnings, int writtenRate) {
  auto list = ReadCmxList(text, fileName, frameRate, warnings, writtenRate);
  if (auto* failure = std::get_if<Failure>(&list)) return *failure;
  const CmxList& events = std::get<CmxList>(list);
  EventLayer layer(fileName, frameRate, warnings);
  layer.Reserve(events);
  for (const CmxEvent& event : events.events) layer.Lay(event);
  return std::move(layer).Timeline(events);
}
