#include "app/import/Cmx3600List.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string_view>

#include "app/import/Cmx3600Lines.h"
#include "app/json/Refusal.h"
#include "app/project/ProjectFormat.h"
#include "app/text/Charset.h"
#include "app/text/MessageText.h"
#include "app/text/TimeCodes.h"

namespace {

constexpr size_t kTimecodeLength = 11;
constexpr int64_t kLargestCount = 99999999;  // frames: more than 24 hours at any rate
constexpr double kFastestSpeed = 9999.9;     // frames per second; an M2 field holds at most this

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

constexpr int kLastAudioTrack = 4;  // audio channels past it have no track

/// The channel bits of a channels field; A5 to A99 have none.
int ChannelsOf(const std::string& code) {
  bool video = code == "V" || code == "B" || code.ends_with("/V");
  int audio = CmxNumberedAudio(code);
  int bits = video ? kCmxVideo : 0;
  if (code.starts_with("AA")) bits |= kCmxAudio1 | kCmxAudio2;
  if (code == "A" || code == "A/V" || code == "B") bits |= kCmxAudio1;
  if (audio >= 1 && audio <= kLastAudioTrack) bits |= 1 << (audio - 1);
  return bits;  // NONE: 0
}

CmxSource SourceOf(const std::string& reel) {
  std::string upper = Upper(reel);
  if (upper == "BL" || upper == "BLK") return CmxSource::kBlack;
  if (upper == "AX" || upper == "AUX") return CmxSource::kAux;
  return CmxSource::kReel;
}

/// The list as UTF-8. A list says nothing of its character set: one that is
/// not UTF-8 was written in the 8-bit set of the tools that write lists,
/// Windows-1252. (No letter beyond ASCII reaches the EDL as it stands.)
std::string AsUtf8(const std::string& text) {
  if (Utf8To1252(text)) return text;
  return Utf8From1252(text);
}

class ListReader {
 public:
  ListReader(const std::string& fileName, int frameRate, int writtenRate, Warnings* warnings)
      : fileName_(fileName), rate_(frameRate), written_(writtenRate), warnings_(warnings) {}

  CmxList Read(const std::string& text) {
    std::string utf8 = AsUtf8(text);
    for (std::string_view raw : CmxLinesOf(utf8)) {
      ++lineNumber_;
      std::string line(raw);
      RefuseControlCharacters(line);
      Take(line, ReadCmxLine(line));
    }
    if (pendingSplit_) Warn("cmx-split", pendingSplitLine_, "a SPLIT line with no event after it is skipped");
    WarnChannelsLeftOut();
    return std::move(list_);
  }

 private:
  std::string Place(int line) const { return fileName_ + ":" + std::to_string(line) + ": "; }

  /// Ends the reading at the first fault: "FILE:LINE: what".
  [[noreturn]] void Fail(const std::string& what) const {
    Refuse(fileName_ + ":" + std::to_string(lineNumber_), what);
  }

  void Warn(const char* kind, int line, const std::string& what) {
    if (warnings_) warnings_->push_back({kind, Place(line) + what});
  }

  /// The event the lines after it belong to: the last one read, if any.
  CmxEvent* Current() { return list_.events.empty() ? nullptr : &list_.events.back(); }

  void Take(const std::string& text, const CmxLine& line) {
    if (list_.events.empty() && IsHeading(text, line)) {
      Warn("cmx-unknown-line", lineNumber_,
           "skipped a heading line this reader does not know: " + QuoteForMessage(Trimmed(text)));
      return;
    }
    switch (line.kind) {
      case CmxLineKind::kBlank:
      case CmxLineKind::kNote:
        return;
      case CmxLineKind::kTitle:
        if (list_.title.empty()) {
          list_.title = line.text;
          list_.titleLine = lineNumber_;
        }
        return;
      case CmxLineKind::kFrameCodeMode:
        TakeFrameCodeMode(line.text == "DROP");
        return;
      case CmxLineKind::kEvent:
        TakeEvent(line.event);
        return;
      case CmxLineKind::kBadEvent:
        Fail("cannot be read as an event: " + line.text);
      case CmxLineKind::kSpeed:
        TakeSpeed(line.speed);
        return;
      case CmxLineKind::kAudioChannels:
        TakeAudioChannels(line.audioChannels);
        return;
      case CmxLineKind::kSplit:
        pendingSplit_ = line.split;
        pendingSplitLine_ = lineNumber_;
        return;
      case CmxLineKind::kClipName:
      case CmxLineKind::kSourceFile:
        TakeClipName(line);
        return;
      case CmxLineKind::kUnknown:
        Warn("cmx-unknown-line", lineNumber_,
             "skipped a line this reader does not know: " + QuoteForMessage(line.text));
        return;
    }
  }

  /// Before the first event, a line this reader does not know, or one that
  /// begins with a number but holds no time code (a title that runs on to a
  /// second line), belongs to the heading.
  static bool IsHeading(const std::string& text, const CmxLine& line) {
    if (line.kind == CmxLineKind::kUnknown) return true;
    if (line.kind != CmxLineKind::kBadEvent) return false;
    for (size_t i = 0; i + kTimecodeLength <= text.size(); ++i) {
      if (IsCmxTimecode(text.substr(i, kTimecodeLength))) return false;
    }
    return true;
  }

  static std::string Trimmed(const std::string& text) {
    size_t first = text.find_first_not_of(" \t");
    size_t last = text.find_last_not_of(" \t");
    return first == std::string::npos ? "" : text.substr(first, last - first + 1);
  }

  /// Text of the list reaches titles, reels and messages: a control
  /// character there could forge a line, so no line may carry one.
  void RefuseControlCharacters(const std::string& line) const {
    for (char character : line) {
      auto c = static_cast<unsigned char>(character);
      if ((c < 0x20 && c != '\t') || c == 0x7F) {
        char shown[8];
        std::snprintf(shown, sizeof shown, "\\x%02X", c);
        Fail(std::string("a control character (") + shown + ") in the line");
      }
    }
  }

  /// A field of digits as a number; refuses one too long to be a count of frames.
  int64_t Number(const std::string& digits, const char* what) const {
    int64_t value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size() || value > kLargestCount) {
      Fail(std::string(what) + " " + QuoteForMessage(digits) + " is not a number of frames");
    }
    return value;
  }

  void TakeFrameCodeMode(bool drop) {
    if (drop && written_ != 30 && !dropWarned_) {
      Warn("cmx-drop-frame", lineNumber_,
           "drop frame is counted at 30 frames per second only; read as non-drop");
      dropWarned_ = true;
    }
    dropFrame_ = drop;
    modeStated_ = true;
  }

  /// Whether `text` counts drop frame where it stands: by the mode in force or its own ";".
  bool CountsDropFrame(const std::string& text) const {
    return (dropFrame_ || text[8] == ';' || text[8] == '.') && written_ == 30;
  }

  /// Frames of a time code at the list's rate; refuses frames the rate has
  /// not. Every time code is counted as the list's first record time is,
  /// so that its digits come out as written: the project has one mode.
  int64_t Frames(const std::string& text) {
    auto fields = ParseTimecode(text);
    if (!fields || fields->minutes >= 60 || fields->seconds >= 60 || fields->hours >= 24) {
      Fail(QuoteForMessage(text) + " is not a time code");
    }
    if (fields->frames >= written_) {
      Fail("time code " + text + " has frame " + std::to_string(fields->frames) +
           ", at or above the rate of " + std::to_string(written_) + " frames per second (see --frame-rate)");
    }
    bool drop = listDropFrame_.value_or(CountsDropFrame(text));
    if (drop != CountsDropFrame(text) && !modeWarned_) {
      Warn("cmx-frame-code-mode", lineNumber_,
           std::string("time codes here count ") + (drop ? "non-drop" : "drop") +
               " frame, the list's record times " + (drop ? "drop" : "non-drop") +
               " frame; the EDL shows them as the record times count");
      modeWarned_ = true;
    }
    return Retimed(FramesOf(*fields, written_, drop));
  }

  /// A count of frames at the rate the list is written in as frames of the
  /// project: halved for a list made at twice its rate, rounded down, so
  /// that two events that meet still meet.
  int64_t Retimed(int64_t frames) {
    if (written_ == rate_) return frames;
    if (frames % 2 != 0) rounded_ = true;
    return frames / 2;
  }

  /// One warning for each event whose times fell between two frames of the project.
  void WarnRounded(const std::string& number) {
    if (!rounded_) return;
    rounded_ = false;
    if (number == roundedEvent_) return;
    roundedEvent_ = number;
    Warn("cmx-frame-rate", lineNumber_,
         "event " + number + ": times between two frames at " + std::to_string(rate_) +
             " frames per second are rounded down to the frame before");
  }

  void TakeEvent(const CmxEventFields& fields) {
    CmxEventLine line;
    line.line = lineNumber_;
    line.reel = fields.reel;
    line.source = SourceOf(fields.reel);
    rounded_ = false;
    line.channels = ChannelsOf(fields.channels);
    NoteChannelLeftOut(fields.channels, line);
    TakeTransition(fields, line);
    if (!listDropFrame_) {
      listDropFrame_ = CountsDropFrame(fields.times[2]);
      if (modeStated_ || *listDropFrame_) list_.dropFrame = *listDropFrame_;
    }
    line.sourceIn = Frames(fields.times[0]);
    line.sourceOut = Frames(fields.times[1]);
    line.recordIn = Frames(fields.times[2]);
    line.recordOut = Frames(fields.times[3]);
    WarnRounded(fields.number);
    if (line.recordOut < line.recordIn) {
      Fail("record out " + fields.times[3] + " is before record in " + fields.times[2]);
    }
    CountClip(line);
    StartOrJoinEvent(fields.number, line);
  }

  /// Every line that plays something over a length makes a clip: a list of
  /// more than a project holds is refused here, at the line that passes the
  /// limit, before the rest of a runaway list is read and laid out.
  void CountClip(const CmxEventLine& line) {
    if (line.source == CmxSource::kBlack || line.recordOut == line.recordIn) return;
    if (++clipLines_ > kLargestClipId - 1) {
      Fail("the list has more clips than a project can hold (" + std::to_string(kLargestClipId - 1) + ")");
    }
  }

  void TakeTransition(const CmxEventFields& fields, CmxEventLine& line) {
    const std::string& code = fields.transition;
    line.duration = fields.duration.empty() ? 0 : Retimed(Number(fields.duration, "the duration"));
    if (code == "C") {
      line.transition = CmxTransition::kCut;
    } else if (code == "D") {
      line.transition = CmxTransition::kDissolve;
    } else if (code[0] == 'W') {
      line.transition = CmxTransition::kWipe;
      line.wipeNumber = std::atoi(code.c_str() + 1);
    } else if (code == "K B") {
      line.transition = CmxTransition::kKeyBackground;
    } else if (code == "K") {
      line.transition = CmxTransition::kKey;
    } else {
      line.transition = CmxTransition::kKeyOut;
    }
    bool needsDuration =
        line.transition == CmxTransition::kDissolve || line.transition == CmxTransition::kWipe;
    if (needsDuration && fields.duration.empty())
      Fail("a " + code + " transition needs its duration in frames");
  }

  void StartOrJoinEvent(const std::string& number, const CmxEventLine& line) {
    CmxEvent* event = Current();
    bool joins = event && event->number == number;
    bool isTransition =
        line.transition == CmxTransition::kDissolve || line.transition == CmxTransition::kWipe;
    bool isKey = line.transition == CmxTransition::kKey || line.transition == CmxTransition::kKeyOut;
    if (isTransition && (!joins || event->lines.back().transition != CmxTransition::kCut)) {
      Fail("a transition line needs the outgoing line (C) of event " + number + " before it");
    }
    if (isKey && (!joins || event->lines.front().transition != CmxTransition::kKeyBackground)) {
      Fail("a key line needs the background line (K B) of event " + number + " before it");
    }
    if (!joins) {
      list_.events.push_back(CmxEvent{number, {}, 0, true, 0});
      if (pendingSplit_) TakeSplit(list_.events.back());
    }
    list_.events.back().lines.push_back(line);
  }

  void TakeSplit(CmxEvent& event) {
    event.splitDelay = Frames(pendingSplit_->delay);
    event.audioDelayed = pendingSplit_->audioDelayed;
    event.splitLine = pendingSplitLine_;
    pendingSplit_.reset();
  }

  void TakeSpeed(const CmxSpeedFields& fields) {
    CmxEvent* event = Current();
    if (!event) {
      Warn("cmx-speed", lineNumber_, "an M2 line outside an event is skipped");
      return;
    }
    Frames(fields.time);
    // The speed belongs to the line of its reel that plays; for a dissolve
    // that is the incoming line, written last.
    for (auto line = event->lines.rbegin(); line != event->lines.rend(); ++line) {
      if (Upper(line->reel) != Upper(fields.reel)) continue;
      // Frames per second of the list's own rate; the project counts `rate_`.
      double speed = std::atof(fields.speed.c_str()) * rate_ / written_;
      if (std::fabs(speed) > kFastestSpeed) {
        Warn("cmx-speed", lineNumber_,
             "the M2 speed " + QuoteForMessage(fields.speed) + " is beyond any deck; skipped");
        return;
      }
      line->speed = speed;
      line->speedLine = lineNumber_;
      return;
    }
    Warn("cmx-speed", lineNumber_,
         "the M2 line names reel " + QuoteForMessage(fields.reel) + ", which event " + event->number +
             " does not play; skipped");
  }

  void TakeAudioChannels(int mask) {
    CmxEvent* event = Current();
    if (!event) {
      Warn("cmx-audio-channels", lineNumber_, "an AUD line outside an event is skipped");
      return;
    }
    for (CmxEventLine& line : event->lines) line.channels |= mask;
  }

  /// An audio channel past the fourth, kept for the one warning that names them all.
  void NoteChannelLeftOut(const std::string& code, CmxEventLine& line) {
    int channel = CmxNumberedAudio(code);
    if (channel <= kLastAudioTrack) return;
    line.channelLeftOut = channel;
    channelsLeftOut_.insert(channel);
    if (firstLeftOutLine_ == 0) firstLeftOutLine_ = lineNumber_;
  }

  /// One warning for all the audio channels past the fourth: the EDL has
  /// no place for them.
  void WarnChannelsLeftOut() {
    if (channelsLeftOut_.empty()) return;
    std::string names;
    for (int channel : channelsLeftOut_) names += (names.empty() ? "A" : ", A") + std::to_string(channel);
    Warn("audio-track", firstLeftOutLine_,
         "audio channel" + std::string(channelsLeftOut_.size() == 1 ? " " : "s ") + names +
             " left out: the EDL holds audio 1 to " + std::to_string(kLastAudioTrack));
  }

  /// FROM CLIP NAME names the first line of the event (the outgoing one of a
  /// transition), TO CLIP NAME the last; a source file names the last line
  /// when no clip name did.
  void TakeClipName(const CmxLine& note) {
    CmxEvent* event = Current();
    if (!event) return;
    bool sourceFile = note.kind == CmxLineKind::kSourceFile;
    CmxEventLine& line = note.toClip || sourceFile ? event->lines.back() : event->lines.front();
    if (!sourceFile || line.clipName.empty()) line.clipName = note.text;
    if (sourceFile) line.sourceFile = note.text;
  }

  const std::string& fileName_;
  int rate_;
  int written_;  // the rate the list's time codes count: rate_, or twice it
  Warnings* warnings_;
  CmxList list_;
  bool rounded_ = false;      // a time since the last event line fell between two frames
  std::string roundedEvent_;  // the event last warned of so
  int lineNumber_ = 0;
  int clipLines_ = 0;  // event lines so far that make a clip
  bool dropFrame_ = false;
  bool modeStated_ = false;
  bool dropWarned_ = false;
  bool modeWarned_ = false;
  std::optional<bool> listDropFrame_;  // the mode of the first record time, once read
  std::optional<CmxSplitFields> pendingSplit_;
  int pendingSplitLine_ = 0;
  std::set<int> channelsLeftOut_;  // A5 to A99 as the event lines name them
  int firstLeftOutLine_ = 0;
};

}  // namespace

Result<CmxList> ReadCmxList(const std::string& text, const std::string& fileName, int frameRate,
                            Warnings* warnings, int writtenRate) {
  return CatchRefusal<CmxList>(
      [&] {
        return ListReader(fileName, frameRate, writtenRate == 0 ? frameRate : writtenRate, warnings)
            .Read(text);
      },
      [](const Refusal& refusal) { return refusal.Message(); });
}
