#include "app/verify/ListPlays.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <utility>
#include <vector>

#include "app/text/KeyTypeNames.h"
#include "app/verify/LevelCurveRuns.h"

namespace {

constexpr std::string_view kBReelName = "B.REEL";
constexpr int kVideoBit = 1 << 4;

/// The channels an event's channel text records: bit 4 video, bits 0-3 audio 1-4.
int ChannelBitsOf(const std::string& channels) {
  int bits = channels.find('V') != std::string::npos ? kVideoBit : 0;
  if (!channels.empty() && channels[0] == 'A') {
    for (char c : channels.substr(1)) {
      if (c >= '1' && c <= '4') bits |= 1 << (c - '1');
    }
  }
  return bits;
}

bool Readable(const GvgEventLine& line) {
  return line.recordIn.Valid() && line.recordOut.Valid() && line.sourceIn.Valid();
}

class ListRecorder {
 public:
  ListRecorder(const GvgSection* bReel, int64_t startFrame, const TransitionCodes& codes)
      : bReel_(bReel), startFrame_(startFrame), codes_(codes) {
    if (bReel_ != nullptr) IndexDubs();
  }

  void Record(const GvgEvent& event) {
    if (!Readable(event.edit)) return;
    if (event.edit.IsKeyCode()) {
      RecordKey(event, event.edit);
    } else {
      RecordEdit(event);
    }
    if (event.key && Readable(*event.key)) RecordKey(event, *event.key);
  }

  /// Room in each channel for one run an event of a list of `events`.
  void Reserve(size_t events) {
    for (RunPainter& painter : painters_) painter.Reserve(events);
  }

  PlayedChannels Take() {
    PlayedChannels plays;
    for (size_t c = 0; c < kPlayedChannels; ++c) plays.channels[c] = painters_[c].Take();
    return plays;
  }

 private:
  /// `reel` from `frame` at record frame `at`, as `event` plays it; a
  /// B.REEL dub's mapped back to the reel and source it was dubbed from.
  PlayedSource SourceOf(const GvgEvent& event, const std::string& reel, int64_t at, const GvgTime& time,
                        bool* unknown) const {
    int64_t frame = time.frames;
    PlayedSource source{reel, at, frame, SpeedOf(event, reel)};
    source.dropFrame = time.dropFrame;
    *unknown = reel == kBReelName;
    if (!*unknown || bReel_ == nullptr) return source;
    if (const GvgEventLine* e = DubAt(frame)) {
      *unknown = false;
      source.reel = e->reel;
      source.frame = e->sourceIn.frames + (frame - e->recordIn.frames);
      source.dropFrame = e->sourceIn.dropFrame;
    }
    return source;
  }

  /// The B-reel list's readable events, when they follow one another
  /// without overlaps (as a written B-reel list's do): a dub is then found
  /// by halving, not by reading them all.
  void IndexDubs() {
    for (const GvgEvent& dub : bReel_->events) {
      const GvgEventLine& e = dub.edit;
      if (!Readable(e)) continue;
      if (!dubs_.empty() && dubs_.back()->recordOut.frames > e.recordIn.frames) {
        dubs_.clear();
        dubsInOrder_ = false;
        return;
      }
      dubs_.push_back(&e);
    }
  }

  /// The first B-reel event whose record span holds `frame`; null for none.
  const GvgEventLine* DubAt(int64_t frame) const {
    if (dubsInOrder_) {
      auto after = std::upper_bound(dubs_.begin(), dubs_.end(), frame,
                                    [](int64_t f, const GvgEventLine* e) { return f < e->recordIn.frames; });
      if (after == dubs_.begin()) return nullptr;
      const GvgEventLine* e = *std::prev(after);
      return frame < e->recordOut.frames ? e : nullptr;
    }
    for (const GvgEvent& dub : bReel_->events) {
      const GvgEventLine& e = dub.edit;
      if (Readable(e) && e.recordIn.frames <= frame && frame < e.recordOut.frames) return &e;
    }
    return nullptr;
  }

  PlayedSource SourceOf(const GvgEvent& event, const GvgEventLine& line, bool* unknown) const {
    return SourceOf(event, line.reel, line.recordIn.frames - startFrame_, line.sourceIn, unknown);
  }

  /// The key type an event's note names; -1 for none (a list need not say it).
  static int16_t KeyTypeOf(const GvgEvent& event) {
    constexpr std::string_view kNote = "KEY TYPE IS ";
    for (const GvgNote& note : event.notes) {
      if (!note.text.starts_with(kNote)) continue;
      std::string_view name = std::string_view(note.text).substr(kNote.size());
      while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
      return static_cast<int16_t>(KeyTypeNamed(name));
    }
    return -1;
  }

  /// The effect name an event's note says; empty for none.
  static std::string_view EffectNameOf(const GvgEvent& event) {
    constexpr std::string_view kNote = "EFFECTS NAME IS ";
    for (const GvgNote& note : event.notes) {
      if (!note.text.starts_with(kNote)) continue;
      std::string_view name = std::string_view(note.text).substr(kNote.size());
      while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
      return name;
    }
    return {};
  }

  /// A PEG's speed for `reel`; a reel without one plays at its own.
  static int32_t SpeedOf(const GvgEvent& event, const std::string& reel) {
    for (const GvgPeg& peg : event.pegs) {
      if (peg.reel == reel && peg.speed != 0) return peg.speed;
    }
    return kOwnSpeed;
  }

  PlayedRun RunOf(const GvgEvent& event, const GvgEventLine& line) const {
    PlayedRun run;
    run.start = line.recordIn.frames - startFrame_;
    run.end = line.recordOut.frames - startFrame_;
    run.source = SourceOf(event, line, &run.unknownSource);
    run.kind = line.reel == "BLK" ? PlayedKind::kBlack : PlayedKind::kSource;
    return run;
  }

  RunPainter& Painter(PlayedChannel channel) { return painters_[static_cast<size_t>(channel)]; }

  void RecordEdit(const GvgEvent& event) {
    const GvgEventLine& line = event.edit;
    PlayedRun run = RunOf(event, line);
    std::string_view kind = codes_.KindOf(std::string_view(line.code));
    if (!kind.empty() && event.outgoing) {
      PlayedMix mix{kind, run.start, std::min<int64_t>(std::max(line.duration, 0), run.end - run.start),
                    std::nullopt};
      mix.effect = EffectNameOf(event);
      if (event.outgoing->reel != "BLK" && event.outgoing->sourceIn.Valid()) {
        bool unknown = false;
        mix.from = SourceOf(event, *event.outgoing, &unknown);
      }
      std::copy_n(line.code.begin(), std::min<size_t>(line.code.size(), mix.code.size()), mix.code.begin());
      run.mix = mix;
    }
    for (const GvgSubEvent& sub : event.subEvents) {
      if (!sub.source.Valid()) continue;
      bool unknown = false;
      PlayedSource slave = SourceOf(event, sub.reel, run.start, sub.source, &unknown);
      slave.slave = true;
      run.unknownSource = run.unknownSource || unknown;
      run.also.push_back(slave);
    }
    int bits = ChannelBitsOf(line.channels);
    bool audio = (bits & (kVideoBit - 1)) != 0;
    if (bits & kVideoBit) {
      PlayedRun picture = run;
      // Sub-events play on the event's audio channels when it has any.
      if (audio) picture.also.clear();
      Painter(PlayedChannel::kVideo).Paint(std::move(picture));
    }
    for (int k = 0; k < 4; ++k) {
      if (bits & (1 << k))
        Painter(static_cast<PlayedChannel>(static_cast<int>(PlayedChannel::kAudio1) + k)).Paint(run);
    }
  }

  /// K fades in over its duration from its record in; K O holds on past its
  /// record out for its duration, fading out.
  void RecordKey(const GvgEvent& event, const GvgEventLine& line) {
    PlayedRun key = RunOf(event, line);
    key.keyType = KeyTypeOf(event);
    int64_t fade = std::max(line.duration, 0);
    // A key line has no level of its own: it fades from nothing to the
    // whole key, or from the whole key to nothing.
    if (line.code[2] != 'O' && fade > 0) {
      key.mix = PlayedMix{kKeyFadeIn, key.start, std::min(fade, key.end - key.start), std::nullopt};
      key.level = PlayedLevel{key.start, fade, 0, kFullLevel};
    }
    Painter(PlayedChannel::kKey).Paint(key);  // a fade out is laid from it below
    if (line.code[2] == 'O' && fade > 0) {
      PlayedRun out = key.From(key.end);
      out.end = key.end + fade;
      out.mix = PlayedMix{kKeyFadeOut, out.start, fade, std::nullopt};
      out.level = PlayedLevel{out.start, fade, kFullLevel, 0};
      Painter(PlayedChannel::kKey).Paint(std::move(out));
    }
  }

  const GvgSection* bReel_;
  std::vector<const GvgEventLine*> dubs_;  // the B-reel list's readable events, when in order
  bool dubsInOrder_ = true;
  int64_t startFrame_;
  const TransitionCodes& codes_;
  RunPainter painters_[kPlayedChannels];
};

}  // namespace

PlayedChannels ListPlays(const GvgSection& list, const GvgSection* bReel, int64_t startFrame,
                         const TransitionCodes& codes) {
  ListRecorder recorder(bReel, startFrame, codes);
  recorder.Reserve(list.events.size());
  for (const GvgEvent& event : list.events) recorder.Record(event);
  return recorder.Take();
}
