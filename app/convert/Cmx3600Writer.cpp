#include "app/convert/Cmx3600Writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "app/text/CsvField.h"
#include "app/text/TimeCodes.h"

namespace {

constexpr int64_t kDefaultStartSeconds = 3600;  // 01:00:00:00
constexpr size_t kReelWidth = 8;
constexpr int kVideo = 16;  // channel bits: audio 1 to 4 are 1, 2, 4, 8
constexpr int kAudio3 = 4;
constexpr int kAudio4 = 8;
constexpr char kReelTableHeading[] = "reel,sources,first record in,last record out,source in,source out\n";

/// Where one reel of the list plays.
struct ReelUse {
  std::string reel;
  int64_t recordIn = 0, recordOut = 0, sourceIn = 0, sourceOut = 0;
};

/// A transition into a segment: "D", "W003", or a key's fade ("K").
struct SegmentTransition {
  std::string code;
  int64_t duration = 0;
};

/// What one track plays over a stretch of record time.
struct Segment {
  int64_t in = 0, out = 0;  // record frames, out exclusive
  std::string reel;         // "BL" for black
  std::string clipName;
  int64_t source = 0;  // the source frame at `in`
  double speed = 1.0;
  std::optional<SegmentTransition> transition;  // into the segment, at `in`
  int64_t fadeOut = 0;                          // a key's fade-out before `out`
  bool gap = false;                             // black that no transition needs is left out
  int channels = 0;
  std::string outgoingReel = "BL";  // before a transition: what plays, from where
  int64_t outgoingSource = 0;

  int64_t SourceAt(int64_t record) const {
    return source + std::llround(static_cast<double>(record - in) * speed);
  }
  bool SameAs(const Segment& o) const {
    return in == o.in && out == o.out && reel == o.reel && source == o.source && speed == o.speed &&
           transition.has_value() == o.transition.has_value() &&
           (!transition ||
            (transition->code == o.transition->code && transition->duration == o.transition->duration));
  }
};

class ListWriter {
 public:
  ListWriter(const EditorialTimeline& timeline, int rate, bool dropFrame, Warnings* warnings)
      : timeline_(timeline), rate_(rate), dropFrame_(dropFrame && rate == 30), warnings_(warnings) {}

  Cmx3600Text Write() {
    start_ = timeline_.globalStart ? Frames(*timeline_.globalStart) : kDefaultStartSeconds * rate_;
    std::vector<Segment> events;
    std::vector<std::vector<Segment>> tracks;
    for (size_t k = 0; k < timeline_.videoTracks.size(); ++k) {
      if (k > 1) {
        Warn("cmx-track", "video track " + std::to_string(k + 1) + " has no place in the list; not written");
        continue;
      }
      tracks.push_back(SegmentsOf(timeline_.videoTracks[k], kVideo));
    }
    SayWhatIsLeftOut();
    std::string text = "TITLE: " + timeline_.name + "\r\n";
    text += dropFrame_ ? "FCM: DROP FRAME\r\n" : "FCM: NON-DROP FRAME\r\n";
    if (tracks.empty()) tracks.emplace_back();
    std::vector<Segment>& video = tracks[0];
    if (tracks.size() > 1) {
      WriteWithKeys(video, tracks[1], events);
    } else {
      events.insert(events.end(), video.begin(), video.end());
    }
    std::vector<Segment> laidAudio;  // of the tracks before
    for (size_t k = 0; k < timeline_.audioTracks.size(); ++k) {
      int channels = timeline_.audioTracks[k].channels;
      if (channels == 0 && k > 3) {
        Warn("cmx-track", "audio track " + std::to_string(k + 1) + " has no place in the list; not written");
        continue;
      }
      std::vector<Segment> audio = SegmentsOf(timeline_.audioTracks[k], channels != 0 ? channels : 1 << k);
      LeaveOutUnder(audio, laidAudio);
      laidAudio.insert(laidAudio.end(), audio.begin(), audio.end());
    }
    events.insert(events.end(), laidAudio.begin(), laidAudio.end());
    Merge(events);
    std::stable_sort(events.begin(), events.end(),
                     [](const Segment& a, const Segment& b) { return a.in < b.in; });
    for (const Segment& e : events) text += EventText(e);
    return {text, ReelTable(events)};
  }

 private:
  /// Frames at the list's rate of a time on the source's clock (23.976 and
  /// 29.97 count as 24 and 30).
  int64_t Frames(const EditorialTime& time) const {
    double rate = time.rate > 0 ? std::round(time.rate) : rate_;
    return std::llround(time.value * rate_ / rate);
  }

  void Warn(const char* kind, const std::string& what) const {
    if (warnings_) warnings_->push_back({kind, what});
  }

  /// Sound of a later track on channels an earlier one plays at the same
  /// time (a GVG list's SLV source) would replace it in the list, as the
  /// later event wins: it is left out, and said.
  void LeaveOutUnder(std::vector<Segment>& audio, const std::vector<Segment>& laid) {
    size_t before = audio.size();
    std::erase_if(audio, [&laid](const Segment& s) {
      return std::any_of(laid.begin(), laid.end(), [&s](const Segment& l) {
        return (l.channels & s.channels) != 0 && l.in < s.out && s.in < l.out;
      });
    });
    if (audio.size() != before && !underSaid_) {
      underSaid_ = true;
      Warn("cmx-track",
           "sound that plays on the channels of other sound at the same time has no place in the list; "
           "not written");
    }
  }

  /// Key types and level curves have no field or note in the list.
  void SayWhatIsLeftOut() const {
    for (const auto* tracks : {&timeline_.videoTracks, &timeline_.audioTracks}) {
      for (const EditorialTrack& track : *tracks) {
        for (const EditorialItem& item : track.items) {
          if (item.kind == EditorialItemKind::kClip &&
              (item.clip.Details().levels || item.clip.Details().keyType)) {
            Warn("cmx-levels", "key types and level curves have no place in a CMX 3600 list; not written");
            return;
          }
        }
      }
    }
  }

  /// The reel of the clip's source, chosen on its first use: its tape (else
  /// media) name in the characters a reel holds, cut to eight, numbered
  /// where another source has that reel already. Media of one tape share it.
  std::string ReelOf(const EditorialClip& clip) {
    if (clip.kind == EditorialClipKind::kBlack) return "BL";
    if (clip.kind == EditorialClipKind::kAux || clip.media.auxiliary) return "AX";
    std::string reel = clip.media.tape.empty() ? clip.media.name : clip.media.tape;
    std::string identity = clip.media.identity.empty() ? reel : clip.media.identity;
    auto [found, made] = reelOf_.try_emplace(clip.media.tape.empty() ? "media " + identity : "tape " + reel);
    if (made) found->second = NewReel(reel);
    std::string source = identity == reel ? reel : reel + " (" + identity + ")";
    std::vector<std::string>& sources = sourcesOf_[found->second];
    if (std::find(sources.begin(), sources.end(), source) == sources.end()) sources.push_back(source);
    return found->second;
  }

  std::string NewReel(const std::string& reel) {
    std::string kept;
    for (char c : reel) {
      if (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-') kept += c;
    }
    kept = kept.empty() ? std::string("AX") : Unused(kept.substr(0, kReelWidth));
    if (kept != reel) Warn("cmx-reel", "reel \"" + reel + "\" is written as " + kept);
    taken_.insert(kept);
    return kept;
  }

  /// `reel`, or where another source has it its first numbered form that
  /// none has: LONGTAP2, LONGTAP3, ..., LONGTA10.
  std::string Unused(const std::string& reel) const {
    std::string candidate = reel;
    for (int n = 2; taken_.count(candidate) != 0; ++n) {
      std::string number = std::to_string(n);
      candidate = reel.substr(0, kReelWidth - number.size()) + number;
    }
    return candidate;
  }

  /// The table of the reels `events` show, in the order they first play.
  std::string ReelTable(const std::vector<Segment>& events) const {
    std::vector<ReelUse> uses;
    std::map<std::string, size_t> byReel;
    for (const Segment& e : events) {
      if (e.reel == "BL") continue;
      auto [found, made] = byReel.try_emplace(e.reel, uses.size());
      int64_t sourceOut = e.SourceAt(e.out);
      if (made)
        uses.push_back({e.reel, e.in, e.out, std::min(e.source, sourceOut), std::max(e.source, sourceOut)});
      ReelUse& use = uses[found->second];
      use.recordIn = std::min(use.recordIn, e.in);
      use.recordOut = std::max(use.recordOut, e.out);
      use.sourceIn = std::min({use.sourceIn, e.source, sourceOut});
      use.sourceOut = std::max({use.sourceOut, e.source, sourceOut});
    }
    std::string table = kReelTableHeading;
    for (const ReelUse& use : uses) {
      auto sources = sourcesOf_.find(use.reel);
      std::string from = "the auxiliary source";
      if (sources != sourcesOf_.end()) {
        from.clear();
        for (const std::string& source : sources->second) from += (from.empty() ? "" : ", ") + source;
      }
      table += CsvField(use.reel) + "," + CsvField(from) + "," + Time(use.recordIn) + "," +
               Time(use.recordOut) + "," + Time(use.sourceIn) + "," + Time(use.sourceOut) + "\n";
    }
    return table;
  }

  /// The track's clips and the black between them, record order; a
  /// transition stands on the item after it, which starts earlier by its
  /// in offset, the one before ending there.
  std::vector<Segment> SegmentsOf(const EditorialTrack& track, int channels) {
    std::vector<Segment> segments;
    int64_t cursor = start_;
    std::optional<EditorialTransition> pending;
    for (const EditorialItem& item : track.items) {
      if (item.kind == EditorialItemKind::kTransition) {
        pending = item.Transition();
        continue;
      }
      Segment s;
      s.channels = channels;
      s.in = item.recordStart ? Frames(*item.recordStart) : cursor;
      s.out = s.in + Frames(item.duration);
      cursor = s.out;
      if (item.kind == EditorialItemKind::kGap || item.clip.kind == EditorialClipKind::kBlack) {
        s.reel = "BL";
        s.gap = item.kind == EditorialItemKind::kGap;
      } else {
        s.reel = ReelOf(item.clip);
        // An AX line with a clip name is a file of its own to a reader.
        if (item.clip.kind == EditorialClipKind::kClip) s.clipName = item.clip.name;
        s.speed = item.clip.speed;
        s.source = item.clip.kind == EditorialClipKind::kAux ? 0 : Frames(item.clip.sourceStart);
      }
      if (pending) Join(segments, s, *pending);
      pending.reset();
      segments.push_back(std::move(s));
    }
    if (pending) {
      // A fade to black after the last clip.
      Segment black;
      black.channels = channels;
      black.reel = "BL";
      black.in = cursor;
      black.out = cursor + Frames(pending->outOffset);
      Join(segments, black, *pending);
      segments.push_back(black);
    }
    std::erase_if(segments, [](const Segment& s) { return s.gap && !s.transition; });
    std::erase_if(segments, [](const Segment& s) { return s.out <= s.in; });
    return segments;
  }

  void Join(std::vector<Segment>& before, Segment& incoming, const EditorialTransition& t) {
    int64_t early = Frames(t.inOffset);
    int64_t duration = early + Frames(t.outOffset);
    incoming.source -= std::llround(static_cast<double>(early) * incoming.speed);
    incoming.in -= early;
    std::string code = "D";
    if (t.kind == EditorialTransitionKind::kWipe) {
      char digits[8];
      std::snprintf(digits, sizeof digits, "W%03d", std::clamp(t.wipeNumber, 0, 999));
      code = digits;
    } else if (t.kind == EditorialTransitionKind::kOther) {
      Warn("cmx-transition", "transition \"" + t.name + "\" is written as a dissolve");
    }
    incoming.transition = SegmentTransition{code, duration};
    if (!before.empty() && before.back().out >= incoming.in && !before.back().gap) {
      before.back().out = incoming.in;
      incoming.outgoingReel = before.back().reel;
      incoming.outgoingSource = before.back().SourceAt(incoming.in);
    }
    if (incoming.gap) incoming.gap = false;  // black a transition needs is written
  }

  /// The keys of video track 2: each clip with the fade into it, and the
  /// fade to black after it as its fade-out, the key running to its end.
  static std::vector<Segment> KeysOf(const std::vector<Segment>& track) {
    std::vector<Segment> keys;
    for (size_t i = 0; i < track.size(); ++i) {
      if (track[i].reel == "BL") continue;
      Segment key = track[i];
      const Segment* next = i + 1 < track.size() ? &track[i + 1] : nullptr;
      if (next && next->reel == "BL" && next->transition && next->in <= key.out) {
        key.out = std::max(key.out, next->in + next->transition->duration);
        key.fadeOut = next->transition->duration;
      }
      keys.push_back(key);
    }
    return keys;
  }

  /// The video track under the keys: a key is a K B event (what plays
  /// under it) with its K line for each clip it lies over, the first fading
  /// in, the last with a KO line where it fades out; the video is cut at the
  /// keys' edges.
  void WriteWithKeys(std::vector<Segment>& video, const std::vector<Segment>& track,
                     std::vector<Segment>& events) {
    for (const Segment& key : KeysOf(track)) {
      std::vector<Segment> kept;
      std::vector<Segment> under;
      for (const Segment& v : video) {
        if (v.out <= key.in || v.in >= key.out) {
          kept.push_back(v);
          continue;
        }
        if (v.in < key.in) kept.push_back(Part(v, v.in, key.in));
        if (v.out > key.out) kept.push_back(Part(v, key.out, v.out));
        under.push_back(Part(v, std::max(v.in, key.in), std::min(v.out, key.out)));
      }
      video = std::move(kept);
      if (under.empty()) {
        Segment black;
        black.reel = "BL";
        under.push_back(Part(black, key.in, key.out));
      }
      for (size_t i = 0; i < under.size(); ++i) {
        Segment background = under[i];
        background.transition = SegmentTransition{"K B", 0};
        background.channels = kVideo;
        events.push_back(background);
        Segment foreground = Part(key, background.in, background.out);
        int64_t fadeIn = i == 0 && key.transition ? key.transition->duration : 0;
        foreground.transition = SegmentTransition{"K", fadeIn};
        events.push_back(foreground);
        if (i + 1 == under.size() && key.fadeOut > 0) {
          Segment out = foreground;
          out.transition = SegmentTransition{"KO", std::min(key.fadeOut, out.out - out.in)};
          events.push_back(out);
        }
      }
    }
    events.insert(events.end(), video.begin(), video.end());
  }

  /// The part of `segment` from `in` to `out`: its source moved with it, a
  /// transition kept only where the part starts with the segment.
  static Segment Part(const Segment& segment, int64_t in, int64_t out) {
    Segment part = segment;
    part.in = in;
    part.out = out;
    part.source = segment.SourceAt(in);
    if (in != segment.in) part.transition.reset();
    return part;
  }

  /// Audio 1 and 2 that play the same as each other, and as the video, are
  /// one event where a channel text says so (AA, A/V, AA/V); audio 3 and 4
  /// that play the same as an event are an AUD line of it.
  static void Merge(std::vector<Segment>& events) {
    auto isKey = [](const Segment& e) { return e.transition && e.transition->code[0] == 'K'; };
    for (size_t i = 0; i < events.size(); ++i) {
      for (size_t j = i + 1; j < events.size(); ++j) {
        int merged = events[i].channels | events[j].channels;
        // Audio 3 and 4 join any event as its AUD line.
        bool named = merged == (kVideo | 1) || merged == (kVideo | 3) || merged == 3 ||
                     (events[j].channels & ~(kAudio3 | kAudio4)) == 0;
        if (named && (events[i].channels & events[j].channels) == 0 && !isKey(events[i]) &&
            !isKey(events[j]) && events[i].SameAs(events[j])) {
          events[i].channels = merged;
          events.erase(events.begin() + static_cast<std::ptrdiff_t>(j));
          --j;
        }
      }
    }
  }

  static std::string ChannelText(int channels) {
    switch (channels) {
      case kVideo:
        return "V";
      case 1:
        return "A";
      case 2:
        return "A2";
      case 3:
        return "AA";
      case 4:
        return "A3";
      case 8:
        return "A4";
      case kVideo | 1:
        return "A/V";
      case kVideo | 3:
        return "AA/V";
      default:
        return "NONE";
    }
  }

  std::string Time(int64_t frames) const {
    std::string text = FormatFrames(std::max<int64_t>(frames, 0), rate_, dropFrame_);
    if (dropFrame_) text[8] = ';';
    return text;
  }

  static std::string Padded(std::string text, size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
  }

  std::string Line(const std::string& reel, int channels, const std::string& code, int64_t duration,
                   int64_t sourceIn, int64_t sourceOut, int64_t recordIn, int64_t recordOut) {
    char number[16];
    std::snprintf(number, sizeof number, "%03d", number_);
    // The length field holds three digits: a longer transition shows 999.
    char length[16] = "   ";
    if (code != "C" && code != "K B") {
      std::snprintf(length, sizeof length, "%03d", static_cast<int>(std::clamp<int64_t>(duration, 0, 999)));
    }
    return std::string(number) + "  " + Padded(reel, kReelWidth) + " " + Padded(ChannelText(channels), 5) +
           " " + Padded(code, 4) + " " + length + " " + Time(sourceIn) + " " + Time(sourceOut) + " " +
           Time(recordIn) + " " + Time(recordOut) + "\r\n";
  }

  std::string EventText(const Segment& e) {
    bool continues = e.transition && (e.transition->code == "K" || e.transition->code == "KO");
    if (!continues) ++number_;
    std::string text;
    int64_t sourceOut = e.SourceAt(e.out);
    std::string code = e.transition ? e.transition->code : "C";
    // The channel field holds video and audio 1 and 2; audio 3 and 4 go on
    // an AUD line, unless they are all the event plays.
    int field = e.channels & (kVideo | 3);
    int aud = e.channels & (kAudio3 | kAudio4);
    if (field == 0) {
      field = (aud & kAudio3) != 0 ? kAudio3 : kAudio4;
      aud &= ~field;
    }
    if (code == "D" || code[0] == 'W') {
      text += Line(e.outgoingReel, field, "C", 0, e.outgoingSource, e.outgoingSource, e.in, e.in);
    }
    text += Line(e.reel, field, code, e.transition ? e.transition->duration : 0, e.source, sourceOut, e.in,
                 e.out);
    if (aud == (kAudio3 | kAudio4)) text += "AUD  3    4\r\n";
    if (aud == kAudio3) text += "AUD  3\r\n";
    if (aud == kAudio4) text += "AUD  4\r\n";
    if (e.speed != 1.0 && !continues) {
      char speed[16];
      std::snprintf(speed, sizeof speed, "%05.1f", e.speed * rate_);
      text += "M2   " + Padded(e.reel, kReelWidth) + "     " + speed + "                " + Time(e.source) +
              "\r\n";
    }
    if (!e.clipName.empty() && e.clipName != e.reel && code != "KO")
      text += "* FROM CLIP NAME: " + e.clipName + "\r\n";
    return text;
  }

  const EditorialTimeline& timeline_;
  int rate_;
  bool dropFrame_;
  Warnings* warnings_;
  int64_t start_ = 0;
  int number_ = 0;
  bool underSaid_ = false;                      // LeaveOutUnder has said it
  std::map<std::string, std::string> reelOf_;   // "tape T" or "media IDENTITY": its reel
  std::set<std::string> taken_ = {"BL", "AX"};  // reels given, and those the list keeps for itself
  std::map<std::string, std::vector<std::string>> sourcesOf_;  // a reel: the sources it stands for
};

}  // namespace

Cmx3600Text WriteCmx3600List(const EditorialTimeline& timeline, int frameRate, bool dropFrame,
                             Warnings* warnings) {
  return ListWriter(timeline, frameRate, dropFrame, warnings).Write();
}

std::string WriteCmx3600(const EditorialTimeline& timeline, int frameRate, bool dropFrame,
                         Warnings* warnings) {
  return WriteCmx3600List(timeline, frameRate, dropFrame, warnings).text;
}
