#include "app/lists/CheckGvgList.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <set>

#include "app/text/TimeCodes.h"

namespace {

using Columns = GvgEventColumns;

std::string Unpadded(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::string NumberText(int32_t number) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d", number);
  return text;
}

/// The frames from `from` to `to` on the 24-hour clock, between minus and
/// plus half a day: a time just past midnight follows one just before it.
std::optional<int64_t> Span(const GvgTime& from, const GvgTime& to, int rate) {
  if (!from.Valid() || !to.Valid()) return std::nullopt;
  int64_t day = FramesPerDay(rate, to.dropFrame);
  // At 25 fps a day has 2160000 frames. From 23:59:59:00 (2159975) to 00:00:01:00 (25) the
  // difference is -2159950; adding a day gives 50, two seconds forward.
  int64_t span = (to.frames - from.frames) % day;
  if (span < 0) span += day;
  // Exactly half a day stays positive, while an out time 13 hours after its in time comes back as
  // 11 hours before it.
  return span > day / 2 ? span - day : span;
}

/// Checks the events of one section, first to last.
class SectionChecker {
 public:
  SectionChecker(int rate, GvgProblems& problems) : rate_(rate), problems_(problems) {}

  void Check(const GvgSection& section) {
    for (const GvgEvent& event : section.events) numbers_.insert(event.number);
    for (const GvgEvent& event : section.events) {
      CheckNumber(event);
      CheckOutgoing(event);
      CheckKey(event);
      CheckLine(event.edit, event);
      if (event.key) CheckLine(*event.key, event);
      CheckDuration(event);
      CheckRecordOrder(event.edit);
      CheckTrailingRecords(event);
    }
  }

 private:
  void Add(int32_t line, int32_t column, std::string text) {
    problems_.push_back({{line, column}, std::move(text)});
  }

  // The outgoing line stands first and carries the number too, so number problems point there.
  int32_t FirstLine(const GvgEvent& event) const {
    return event.outgoing ? event.outgoing->line : event.edit.line;
  }

  /// Numbers go up by one from event to event; only a transition's
  /// outgoing line and a key line share the number of their event (the
  /// reader has put those together). A number left out is said where the
  /// list skips it, unless it comes later, out of order.
  void CheckNumber(const GvgEvent& event) {
    std::string number = NumberText(event.number);
    if (event.number == 0) {
      Add(FirstLine(event), Columns::kNumber, "event number 0000: numbers begin at 0001");
    } else if (event.number == previousNumber_) {
      Add(FirstLine(event), Columns::kNumber,
          "event number " + number +
              " repeats: numbers repeat only for a transition's outgoing line or a key line");
    } else if (previousNumber_ >= 0 && event.number < previousNumber_) {
      Add(FirstLine(event), Columns::kNumber,
          "event number " + number + " out of order: it follows " + NumberText(previousNumber_));
    } else if (previousNumber_ >= 0 && event.number > previousNumber_ + 1 &&
               !numbers_.contains(previousNumber_ + 1)) {
      Add(FirstLine(event), Columns::kNumber,
          "event number " + number + " follows " + NumberText(previousNumber_) + ": event " +
              NumberText(previousNumber_ + 1) + " is missing");
    }
    previousNumber_ = std::max(previousNumber_, event.number);
  }

  /// The line before a transition is a cut of no length where the transition begins.
  void CheckOutgoing(const GvgEvent& event) {
    if (event.edit.IsKeyCode()) return;  // a key line out of place is CheckKey's
    if (!event.outgoing) {
      if (event.edit.duration >= 0 && !event.edit.CarriesKey()) {
        Add(event.edit.line, Columns::kCode,
            "event " + NumberText(event.number) + " is a transition (" + Unpadded(event.edit.code) +
                ") without its outgoing line: the cut it comes from, before it with the same number");
      }
      return;
    }
    const GvgEventLine& out = *event.outgoing;
    if (event.edit.duration < 0) {
      Add(event.edit.line, Columns::kNumber,
          "event " + NumberText(event.number) +
              " has two lines, but the second has no transition duration: numbers repeat only "
              "for a transition's outgoing line or a key line");
      return;
    }
    auto length = Span(out.recordIn, out.recordOut, rate_);
    auto offset = Span(event.edit.recordIn, out.recordIn, rate_);
    if ((length && *length != 0) || (offset && *offset != 0)) {
      Add(out.line, Columns::kRecordIn,
          "the outgoing line of event " + NumberText(event.number) +
              " is not a cut of no length at the transition's record in " + event.edit.recordIn.text);
    }
  }

  // Tests the pair from both sides: K B calls for a key line, and a key line calls for K B on the
  // event line.
  void CheckKey(const GvgEvent& event) {
    if (event.edit.IsKeyCode()) {
      Add(event.edit.line, Columns::kCode, "a key line (K) without its K B event line before it");
    }
    if (!event.key) {
      if (event.edit.CarriesKey()) {
        Add(event.edit.line, Columns::kCode, "a K B event line without its key line after it");
      }
      return;
    }
    if (!event.key->IsKeyCode()) {
      Add(event.key->line, Columns::kCode,
          "event " + NumberText(event.number) + " has a third line that is not a key line (K or K O)");
    } else if (!event.edit.CarriesKey()) {
      Add(event.key->line, Columns::kCode, "a key line (K) without its K B event line before it");
    }
  }

  /// Source and record lengths agree unless a speed record says why not.
  void CheckLine(const GvgEventLine& line, const GvgEvent& event) {
    auto record = Span(line.recordIn, line.recordOut, rate_);
    if (record && *record < 0) {
      Add(line.line, Columns::kRecordOut,
          "record out " + line.recordOut.text + " is before record in " + line.recordIn.text);
      return;
    }
    auto source = Span(line.sourceIn, line.sourceOut, rate_);
    if (!record || !source || *record == *source) return;
    if (event.GivesSpeed(line.reel)) return;
    Add(line.line, Columns::kSourceOut,
        "the source runs " + std::to_string(*source) + " frames, the record " + std::to_string(*record) +
            ", and no PEG record gives reel " + line.reel + " a speed");
  }

  /// A transition or key fade fits its event and the three digits a controller takes.
  void CheckDuration(const GvgEvent& event) {
    // The key fade is measured against the event line's record length too, not against the key
    // line's own.
    auto length = Span(event.edit.recordIn, event.edit.recordOut, rate_);
    auto check = [&](const GvgEventLine& line, const char* what) {
      if (line.duration < 0) return;
      // The limit comes first so that one duration brings one problem: 300 frames on a 250-frame
      // event is reported just as past 255.
      if (line.duration > 255) {
        Add(line.line, Columns::kDuration,
            std::string(what) + " of " + std::to_string(line.duration) + " frames: durations end at 255");
      } else if (length && line.duration > *length) {
        Add(line.line, Columns::kDuration,
            std::string(what) + " of " + std::to_string(line.duration) +
                " frames is longer than its event (" + std::to_string(*length) + " frames)");
      }
    };
    if (!event.edit.IsKeyCode()) check(event.edit, "a transition");
    if (event.key) check(*event.key, "a key fade");
  }

  /// Record times go forward on each channel: an event starts no earlier than
  /// the last one before it that used one of its channels. (Audio written
  /// after all the video starts again from the beginning, but on channels of
  /// its own; audio tracks of different channels may overlap on a shared one.)
  void CheckRecordOrder(const GvgEventLine& line) {
    // An unreadable record in is neither compared nor stored, so the entries of lastOn_ have valid
    // starts.
    if (!line.recordIn.Valid()) return;
    for (size_t channel = 0; channel < kChannelNames.size(); ++channel) {
      if (!UsesChannel(line.channels, channel)) continue;
      const std::optional<GvgEventLine>& before = lastOn_[channel];
      auto step = before ? Span(before->recordIn, line.recordIn, rate_) : std::nullopt;
      if (step && *step < 0) {
        Add(line.line, Columns::kRecordIn,
            "record in " + line.recordIn.text + " goes back before record in " + before->recordIn.text +
                " of event " + NumberText(before->number) + " on channel " + kChannelNames[channel]);
        // Without this, an A12V line that goes back could be reported three times, for A1, A2 and
        // V.
        break;
      }
    }
    // Stored even after a report, so the next event is measured from this one: starts at 10, 5 and
    // 6 seconds on V give one problem, for 5.
    for (size_t channel = 0; channel < kChannelNames.size(); ++channel) {
      if (UsesChannel(line.channels, channel)) lastOn_[channel] = line;
    }
  }

  static bool UsesChannel(const std::string& channels, size_t channel) {
    if (channels == "NONE") return channel == kNone;
    // A12V uses indexes 0, 1 and 4: the digits behind the A give the audio channels, the closing V
    // gives video.
    if (channel == kVideo) return !channels.empty() && channels.back() == 'V';
    if (channel == kNone || channels.empty() || channels[0] != 'A') return false;
    return channels.find(static_cast<char>('1' + channel), 1) != std::string::npos;
  }

  /// SLV lines, then PEG lines, then the count line that counts them, each
  /// for what the event plays.
  void CheckTrailingRecords(const GvgEvent& event) {
    // Lines count from 1, so 0 stands for no such record and switches off the comparisons with it.
    int32_t lastPeg = 0;
    for (const GvgPeg& peg : event.pegs) lastPeg = std::max(lastPeg, peg.line);
    int32_t countLine = event.count ? event.count->line : 0;
    for (const GvgSubEvent& sub : event.subEvents) {
      if ((lastPeg != 0 && sub.line > lastPeg) || (countLine != 0 && sub.line > countLine)) {
        Add(sub.line, 1, "an SLV record after the PEG or count records of event " + NumberText(event.number));
      }
    }
    for (const GvgPeg& peg : event.pegs) {
      if (countLine != 0 && peg.line > countLine) {
        Add(peg.line, 1, "a PEG record after the count record of event " + NumberText(event.number));
      }
      if (!Plays(event, peg.reel)) {
        Add(peg.line, 22,
            "a PEG record for reel " + peg.reel + ", which event " + NumberText(event.number) +
                " does not play");
      }
    }
    if (!event.count) {
      if (!event.pegs.empty() || !event.subEvents.empty()) {
        // Points at the last record left open, after which the count line was due.
        int32_t last = std::max(lastPeg, event.subEvents.empty() ? 0 : event.subEvents.back().line);
        Add(last, 1,
            "the SLV and PEG records of event " + NumberText(event.number) +
                " are not closed by a count record");
      }
      return;
    }
    // With 002 PEGS, 001 SLVS after one PEG and one SLV, the first call finds 2 against 1 and
    // reports at column 3; the second agrees and adds nothing.
    auto countedWrong = [&](int32_t column, int32_t counted, size_t found, const char* what) {
      if (counted == static_cast<int32_t>(found)) return;
      Add(event.count->line, column,
          "the count record says " + std::to_string(counted) + " " + what + ", event " +
              NumberText(event.number) + " has " + std::to_string(found));
    };
    countedWrong(3, event.count->pegs, event.pegs.size(), "PEGS");
    countedWrong(13, event.count->slvs, event.subEvents.size(), "SLVS");
  }

  // The outgoing reel counts as played, so a PEG for the source a transition comes from is
  // accepted.
  static bool Plays(const GvgEvent& event, const std::string& reel) {
    if (event.edit.reel == reel || (event.outgoing && event.outgoing->reel == reel) ||
        (event.key && event.key->reel == reel)) {
      return true;
    }
    return std::any_of(event.subEvents.begin(), event.subEvents.end(),
                       [&](const GvgSubEvent& sub) { return sub.reel == reel; });
  }

  // Channels whose record times are followed: audio 1 to 4, video, and the
  // events of no channel.
  static constexpr std::array<const char*, 6> kChannelNames = {"A1", "A2", "A3", "A4", "V", "NONE"};
  // Audio 1 to 4 must stay at indexes 0 to 3, because UsesChannel turns the index into the
  // channel's digit.
  static constexpr size_t kVideo = 4;
  static constexpr size_t kNone = 5;

  int rate_;
  GvgProblems& problems_;
  int32_t previousNumber_ = -1;
  std::set<int32_t> numbers_;  // every event number of the section
  // Holds whole copies, because the message quotes the earlier line's record in and number.
  std::array<std::optional<GvgEventLine>, kChannelNames.size()> lastOn_;
};

}  // namespace

GvgProblems CheckGvgList(const GvgList& list) {
  GvgProblems problems;
  SectionChecker(list.frameRate, problems).Check(list.main);
  if (list.bReel) SectionChecker(list.frameRate, problems).Check(*list.bReel);
  SortByPlace(problems);
  return problems;
}
