#pragma once
// A GVG SUPER EDIT list as read from its file: the heading, the events with
// every record that belongs to them, and the B-reel section. Each record keeps
// its line number, and each event line its fields as written and as numbers,
// so that the checker can name a place and the picture can draw the list
// without reading the file again.
//
// The file, as this dialect lays it out (lines end in CR LF):
//
//   <empty>                                  heading: an empty line,
//   PROMO CUT 3                              the title,
//   GVG SUPER EDIT V4.X - V7.X FROM ...      the heading lines,
//   SMPTE FRAME CODE
//   <empty>                                  and an empty line
//   0001 TAPE01 V      C        00:10:10:00 00:10:15:00  01:00:00:00 01:00:05:00
//   0002 TAPE01 V      C        00:10:15:00 00:10:15:00  01:00:05:00 01:00:05:00   outgoing
//   0002 TAPE02 V      D    030 00:20:00:00 00:20:05:00  01:00:05:00 01:00:10:00   event
//   * EFFECTS NAME IS CROSS DISSOLVE                                              note
//   0003 TAPE05 V      K B      ...                                               event with a key
//   0003 TAPE04 V      K    015 ...                                               key
//   SLV TAPE07 00:12:00:00 0                                                      sub-event
//   PEG A  050 00:00:00  TAPE01                                                   speed record
//   * 002 PEGS, 001 SLVS                                                          count record
//   <empty>
//   <empty>                                  two empty lines, then
//   PROMO CUT 3  B-REEL ...                  the B-reel section's own heading and events

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/json/TextPosition.h"
#include "app/lists/GvgText.h"
#include "app/text/OutOfLine.h"

/// Where the fields of a 80-column event line (and of an outgoing or key
/// line, laid out the same way) begin, counted from 1.
struct GvgEventColumns {
  static constexpr int32_t kNumber = 1;  // 4 digits
  static constexpr int32_t kNumberDigits = 4;
  static constexpr int32_t kReel = 6;  // 6 characters, left-aligned
  static constexpr int32_t kReelWidth = 6;
  static constexpr int32_t kChannels = 13;  // 6 characters, left-aligned
  static constexpr int32_t kChannelsWidth = 6;
  static constexpr int32_t kCode = 20;  // 4 characters
  static constexpr int32_t kCodeWidth = 4;
  static constexpr int32_t kKeyMark = 22;   // "B" or "O" behind a "K" code
  static constexpr int32_t kDuration = 25;  // 3 digits or blank
  static constexpr int32_t kDurationDigits = 3;
  static constexpr int32_t kSourceIn = 29;  // time codes: 11 characters
  static constexpr int32_t kSourceOut = 41;
  static constexpr int32_t kRecordIn = 54;
  static constexpr int32_t kRecordOut = 66;
  static constexpr int32_t kTimeWidth = 11;
  static constexpr int32_t kWidth = 80;  // then CR LF
};

/// Where a problem is: line and column, both from 1.
using GvgPlace = TextPosition;

/// Something an edit controller would trip over, at its place. The text
/// says what is wrong in one line, without the place.
struct GvgProblem {
  GvgPlace place;
  std::string text;
};

using GvgProblems = std::vector<GvgProblem>;

/// Puts problems in the order of their places, those of one place as they came.
/// Most come in that order already: they are then left as they are, not moved.
inline void SortByPlace(GvgProblems& problems) {
  auto before = [](const GvgProblem& a, const GvgProblem& b) {
    return a.place.line != b.place.line ? a.place.line < b.place.line : a.place.column < b.place.column;
  };
  if (!std::is_sorted(problems.begin(), problems.end(), before))
    std::stable_sort(problems.begin(), problems.end(), before);
}

/// A time code field: its 11 characters and the frame count they stand for
/// (the flag before the count, so that the record packs into 24 bytes).
struct GvgTime {
  GvgText<11> text;        // as written, e.g. "01:00:00;00"
  bool dropFrame = false;  // ";" before the frames: drop-frame labels (30 fps only)
  int64_t frames = -1;     // frames from 00:00:00:00 at the list's rate; -1 when `text` is no time code
  bool Valid() const { return frames >= 0; }
};

/// One 80-column line: an event line, an outgoing line or a key line.
struct GvgEventLine {
  int32_t line = 0;       // line number in the file, from 1
  int32_t number = -1;    // columns 1-4; -1 when they are not four digits
  GvgText<6> reel;        // columns 6-11, trailing blanks dropped; "BLK" for black, "AUX" for no reel
  GvgText<6> channels;    // columns 13-18, trailing blanks dropped: "V", "A12V", "NONE", ...
  GvgText<4> code;        // columns 20-23 as written, 4 characters: "C   ", "D   ", "W003", "K B ", "K O "
  int32_t duration = -1;  // columns 25-27: transition or key fade in frames, 0 to 999; -1 when blank
  GvgTime sourceIn;       // columns 29-39
  GvgTime sourceOut;      // columns 41-51
  GvgTime recordIn;       // columns 54-64
  GvgTime recordOut;      // columns 66-76

  /// True for "K B": the event carries a key, whose line follows.
  bool CarriesKey() const { return code.size() == 4 && code[0] == 'K' && code[2] == 'B'; }
  /// True for "K" or "K O": the line of a key (fading in, or out when "O").
  bool IsKeyCode() const { return code.size() == 4 && code[0] == 'K' && code[1] == ' ' && code[2] != 'B'; }
};

/// A line that an event may lack: the outgoing line before a transition,
/// or the key line after a "K B" event line. It is kept apart from the
/// event: most events have neither, and held in place the two would be more
/// than half of every event's memory.
using GvgOptionalLine = OutOfLine<GvgEventLine>;

/// An SLV line: a further source that plays with the event.
///   SLV TAPE07 00:12:00:00 0
struct GvgSubEvent {
  int32_t line = 0;
  GvgText<6> reel;  // columns 5-10, trailing blanks dropped
  GvgTime source;   // columns 12-22: the source time at the event's record in
};

/// A PEG line: a reel's letter and playback speed.
///   PEG A  050 00:00:00  TAPE01
struct GvgPeg {
  int32_t line = 0;
  char letter = ' ';  // column 5: "A" to "F"
  int32_t speed = 0;  // columns 8-10: percent, 0 (no speed of its own) to 300
  GvgText<6> reel;    // columns 22-27, trailing blanks dropped
};

/// The count line that closes an event's PEG records.
///   * 002 PEGS, 001 SLVS
struct GvgCount {
  int32_t line = 0;
  int32_t pegs = 0;  // columns 3-5
  int32_t slvs = 0;  // columns 13-15
};

/// A comment line: "* " and a text (effects name, key type, key level, audio gain).
struct GvgNote {
  int32_t line = 0;
  std::string text;  // after the "* "
};

/// One event: the lines that carry its number and the records after them,
/// up to the next event line.
struct GvgEvent {
  int32_t number = -1;                 // the number of its lines (of `edit`)
  GvgOptionalLine outgoing;            // before a transition: the zero-length cut it comes from
  GvgEventLine edit;                   // the event line itself
  GvgOptionalLine key;                 // after a "K B" event line: the key
  std::vector<GvgSubEvent> subEvents;  // SLV lines, in order
  std::vector<GvgPeg> pegs;            // PEG lines, in order
  std::optional<GvgCount> count;       // the count line
  std::vector<GvgNote> notes;          // every note after the event's first line, in order

  /// True when a PEG record gives `reel` a speed of its own: its lines then
  /// run their source at another pace than the record.
  bool GivesSpeed(std::string_view reel) const {
    return std::any_of(pegs.begin(), pegs.end(),
                       [&](const GvgPeg& peg) { return peg.speed != 0 && peg.reel == reel; });
  }
};

/// A heading and its events: the list itself, or its B-reel section.
struct GvgSection {
  int32_t titleLine = 0;             // line number of the title; 0 when the section has no heading
  std::string title;                 // the title line as written ("PROMO CUT 3", "PROMO CUT 3  B-REEL")
  std::vector<std::string> heading;  // the lines between the title and the empty line
  std::vector<GvgNote> notes;        // notes before the first event
  std::vector<GvgEvent> events;
};

/// A whole list file.
struct GvgList {
  int frameRate = 30;               // frames per second the times were read at: 24, 25 or 30
  int32_t lineCount = 0;            // lines in the file
  GvgSection main;                  // the list (in a separate B-reel file: the B-reel list)
  std::optional<GvgSection> bReel;  // the B-reel section after two empty lines, when there is one
};
