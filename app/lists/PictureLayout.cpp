#include "app/lists/PictureLayout.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "app/text/TimeCodes.h"

namespace {

constexpr std::string_view kBReelName = "B.REEL";
constexpr std::string_view kKeyTypeNote = "KEY TYPE IS ";
constexpr std::string_view kGainNote = "AUDIO GAIN IS ";

/// The lanes an event's channel text ("A12V", "V", "A3", "NONE") plays on,
/// its video on `machine`'s lane.
std::vector<PictureLane> LanesOf(const std::string& channels, PictureLane machine) {
  std::vector<PictureLane> lanes;
  if (channels.find('V') != std::string::npos) lanes.push_back(machine);
  if (channels.empty() || channels[0] != 'A') return lanes;
  for (char c : channels.substr(1)) {
    if (c >= '1' && c <= '4')
      lanes.push_back(static_cast<PictureLane>(static_cast<int>(PictureLane::kAudio1) + (c - '1')));
  }
  return lanes;
}

/// The reel a line plays from; a B-reel dub takes the reel of the B-reel
/// event whose record span holds the dub's source in.
PictureSource SourceOf(const GvgEventLine& line, const std::optional<GvgSection>& bReel) {
  PictureSource source{line.reel, line.reel == kBReelName};
  if (!source.fromBReel || !bReel || !line.sourceIn.Valid()) return source;
  for (const GvgEvent& dub : bReel->events) {
    const GvgEventLine& e = dub.edit;
    if (e.recordIn.Valid() && e.recordOut.Valid() && e.recordIn.frames <= line.sourceIn.frames &&
        line.sourceIn.frames < e.recordOut.frames) {
      source.reel = e.reel;
      break;
    }
  }
  return source;
}

/// The PEG speed the event gives `reel`, "50%"; empty at its own speed.
std::string SpeedOf(const GvgEvent& event, const std::string& reel) {
  for (const GvgPeg& peg : event.pegs) {
    if (peg.reel == reel && peg.speed != 0 && peg.speed != 100) return std::to_string(peg.speed) + "%";
  }
  return {};
}

/// The code field as the picture labels it: "D 030", "W003 020".
std::string CodeLabel(const GvgEventLine& line) {
  std::string code = line.code;
  while (!code.empty() && code.back() == ' ') code.pop_back();
  std::string digits = std::to_string(line.duration);
  return code + " " + std::string(3 - std::min<size_t>(3, digits.size()), '0') + digits;
}

bool IsVideo(PictureLane lane) { return lane == PictureLane::kVideoA || lane == PictureLane::kVideoB; }

/// What hovering over a line's shape tells: where it is in the file, what it
/// plays and when.
///   line 7: 0002 TAPE02 V D 030
///   source 00:20:00:00 - 00:20:08:10, record 01:00:05:00 - 01:00:13:10
PictureTip TipOf(const GvgEventLine& line, const PictureSource& source) {
  std::string code = line.code;
  while (!code.empty() && code.back() == ' ') code.pop_back();
  std::string reel = source.fromBReel ? "B.REEL (" + source.reel + ")" : line.reel;
  std::string number = std::to_string(std::max(line.number, 0));
  number.insert(0, 4 - std::min<size_t>(4, number.size()), '0');
  std::string text = "line " + std::to_string(line.line) + ": " + number + " " + reel + " " + line.channels +
                     " " + code + (line.duration >= 0 ? " " + std::to_string(line.duration) : "") + "\n" +
                     "source " + line.sourceIn.text + " - " + line.sourceOut.text + ", record " +
                     line.recordIn.text + " - " + line.recordOut.text;
  return {line.line, text};
}

/// The opacity of a key line over its event: a "K" fades in over its
/// duration and holds to its record out; a "K O" holds to its record out and
/// fades out over its duration.
std::vector<PictureLevel> KeyLevels(const GvgEventLine& key) {
  int64_t in = key.recordIn.frames;
  int64_t out = std::max(key.recordOut.frames, in);
  int64_t fade = std::max<int32_t>(key.duration, 0);
  bool fadesOut = key.code.size() == 4 && key.code[2] == 'O';
  if (fadesOut) return {{in, 1}, {out, 1}, {out + fade, 0}};
  if (fade == 0) return {{in, 1}, {out, 1}};
  int64_t full = std::min(in + fade, out);
  return {{in, 0}, {full, 1}, {out, 1}};
}

std::string KeyTypeOf(const GvgEvent& event) {
  for (const GvgNote& note : event.notes) {
    if (note.text.starts_with(kKeyTypeNote)) return note.text.substr(kKeyTypeNote.size());
  }
  return {};
}

/// A gain note's level and frame: "AUDIO GAIN IS -1.9 DB AT 01:00:02:10".
std::optional<PictureLevel> GainPoint(const std::string& text, int rate) {
  if (!text.starts_with(kGainNote)) return std::nullopt;
  size_t at = text.rfind(" AT ");
  if (at == std::string::npos || at < kGainNote.size()) return std::nullopt;
  std::string gain = text.substr(kGainNote.size(), at - kGainNote.size());
  if (gain.ends_with(" DB")) gain.resize(gain.size() - 3);
  std::optional<TimecodeFields> time = ParseTimecode(text.substr(at + 4));
  if (!time) return std::nullopt;
  return PictureLevel{FramesOf(*time, rate, time->dropSeparator), GainLevel(gain)};
}

class PictureBuilder {
 public:
  explicit PictureBuilder(const GvgList& list) : list_(list) {
    layout_.title = list.main.title;
    layout_.frameRate = list.frameRate;
  }

  PictureLayout Build() {
    bool any = false;
    for (const GvgEvent& event : list_.main.events) {
      const GvgEventLine& edit = event.edit;
      if (!edit.recordIn.Valid() || !edit.recordOut.Valid()) continue;
      layout_.first = any ? std::min(layout_.first, edit.recordIn.frames) : edit.recordIn.frames;
      layout_.last = any ? std::max(layout_.last, edit.recordOut.frames) : edit.recordOut.frames;
      layout_.dropFrame = layout_.dropFrame || edit.recordIn.dropFrame;
      any = true;
      AddEvent(event);
    }
    return std::move(layout_);
  }

 private:
  void AddEvent(const GvgEvent& event) {
    const GvgEventLine& edit = event.edit;
    int64_t in = edit.recordIn.frames;
    int64_t out = std::max(edit.recordOut.frames, in);
    PictureSource source = Note(SourceOf(edit, list_.bReel), 0);
    bool crosses = event.outgoing.has_value() && edit.duration > 0;
    int64_t solidFrom = crosses ? std::min(in + edit.duration, out) : in;
    PictureLane outgoingMachine = machine_;
    if (crosses && edit.channels.find('V') != std::string::npos) machine_ = OtherMachine(machine_);
    std::vector<PictureLane> lanes = LanesOf(edit.channels, machine_);
    PictureTip tip = TipOf(edit, source);
    for (PictureLane lane : lanes) {
      if (crosses) {
        PictureSource outgoing = Note(SourceOf(*event.outgoing, list_.bReel), 0);
        PictureLane from = IsVideo(lane) ? outgoingMachine : lane;
        layout_.crossings.push_back({lane, from, in, solidFrom, outgoing, source, CodeLabel(edit), tip});
      }
      if (solidFrom < out) {
        Note(source, out - solidFrom);
        layout_.boxes.push_back({lane, solidFrom, out, edit.number, source, SpeedOf(event, edit.reel), tip});
      }
    }
    if (event.key && event.key->recordIn.Valid() && event.key->recordOut.Valid()) {
      PictureSource keySource = Note(SourceOf(*event.key, list_.bReel), out - in);
      layout_.keys.push_back({edit.number, in, out, source, keySource, KeyTypeOf(event),
                              KeyLevels(*event.key), TipOf(*event.key, keySource)});
    }
    PictureLane subLane = lanes.empty() ? machine_ : lanes.front();
    for (const GvgSubEvent& sub : event.subEvents) {
      Note(PictureSource{sub.reel}, out - in);
      PictureTip subTip{sub.line, "line " + std::to_string(sub.line) + ": SLV " + sub.reel + " from " +
                                      sub.source.text + ", with " + tip.text};
      layout_.subEvents.push_back({subLane, in, out, sub.reel, subTip});
    }
    AddGainLines(event, lanes);
  }

  void AddGainLines(const GvgEvent& event, const std::vector<PictureLane>& lanes) {
    std::vector<PictureLevel> points;
    for (const GvgNote& note : event.notes) {
      if (std::optional<PictureLevel> point = GainPoint(note.text, list_.frameRate)) points.push_back(*point);
    }
    if (points.empty()) return;
    for (PictureLane lane : lanes) {
      if (!IsVideo(lane)) layout_.levelLines.push_back({lane, points});
    }
  }

  /// Keeps the reel of `source` in the order reels first appear, and adds
  /// `frames` to what it fills.
  PictureSource Note(PictureSource source, int64_t frames) {
    auto found = std::find(layout_.reels.begin(), layout_.reels.end(), source.reel);
    auto at = static_cast<size_t>(found - layout_.reels.begin());
    if (found == layout_.reels.end()) {
      layout_.reels.push_back(source.reel);
      layout_.reelFrames.push_back(0);
    }
    layout_.reelFrames[at] += frames;
    return source;
  }

  static PictureLane OtherMachine(PictureLane machine) {
    return machine == PictureLane::kVideoA ? PictureLane::kVideoB : PictureLane::kVideoA;
  }

  const GvgList& list_;
  PictureLayout layout_;
  PictureLane machine_ = PictureLane::kVideoA;  // the machine the last video event played on
};

}  // namespace

PictureLayout LayOutPicture(const GvgList& list) { return PictureBuilder(list).Build(); }

double GainLevel(const std::string& decibels) {
  if (decibels == "-INF") return 0;
  char* end = nullptr;
  double db = std::strtod(decibels.c_str(), &end);
  if (end == decibels.c_str()) return 0;
  // -30 dB at the lane's foot, +6 dB (the loudest note) at its top.
  return std::clamp((db + 30.0) / 36.0, 0.0, 1.0);
}
