#pragma once
// The frame rate of an edit list, found from the list: a list does not
// state it, but three things in it tell it.
//   - the highest frame digits: 00:00:12:27 exists at 30, not at 24 or 25;
//   - drop-frame counting (";" before the frames): 30;
//   - a line that plays its source at the record's pace has equal source
//     and record lengths; counted at the wrong rate they differ. Lengths of
//     S seconds and F frames agree at the rate R only where S * R + F is the
//     same for both, which holds at one rate at most (or at every rate, then
//     the line says nothing):
//         source 00:00:10:00 to 00:00:12:10   2 s + 10 f
//         record 01:00:00:00 to 01:00:02:15   2 s + 15 f   agree at 5, no list's rate
//         record 01:00:00:00 to 01:00:03:05   3 s +  5 f   agree at 25 only
// Each tells which of 24, 25, 30, 50 and 60 the list may have been made at.
// The readers of each kind of list gather what their lines show; this
// weighs it the same way for all of them.

#include <array>
#include <map>
#include <optional>
#include <string>

#include "app/text/Result.h"
#include "app/text/TimeCodes.h"
#include "app/text/Warnings.h"

/// What the lines of a list show of its rate, gathered line by line.
class FrameRateClues {
 public:
  /// The source in, source out, record in and record out of a line that
  /// plays at the record's pace (the reader leaves out lines with a speed of
  /// their own, black and drop-frame lines); nothing where one is no time code.
  using LineTimes = std::array<std::optional<TimecodeFields>, 4>;
  void AddLengths(int line, const LineTimes& times);
  /// Every time code's frame digits, and whether it counts drop frame.
  void AddTime(int line, const TimecodeFields& time);
  /// A line that says the list counts drop frame (a frame-code mode line).
  void AddDropFrame(int line);

  struct RateLines {
    int first = 0;  // the first line whose lengths agree at the rate only
    int count = 0;  // lines that agree there
  };
  const std::map<int, RateLines>& LengthRates() const { return lengthRates_; }
  int DropLine() const { return dropLine_; }
  int HighestFrame() const { return highestFrame_; }
  int HighestFrameLine() const { return highestFrameLine_; }

 private:
  std::map<int, RateLines> lengthRates_;  // by the one rate their lengths agree at
  int dropLine_ = 0;                      // the first line that counts drop frame
  int highestFrame_ = -1;
  int highestFrameLine_ = 0;
};

/// The rate a list is read at.
struct FoundFrameRate {
  int rate = 30;  // the project's: 24, 25 or 30
  int writtenRate =
      30;            // the rate its time codes count: `rate`, or twice it for a list re-timed from 50 or 60
  std::string note;  // one line for the user: how the rate was found; empty when given or not found
  std::string told;  // what in the list told the rate ("line 9 has frame 27"); empty when given or not found
};

/// The rate of the list whose clues are `clues` (`fileName` names it in
/// messages). With `given` (--frame-rate), that rate; only a list made at 50
/// (or at 59.94 or 60) given 25 (30) is read at its own rate and re-timed to
/// the one given. Without it, the rate the list shows: where several of 24,
/// 25 and 30 fit it alike it is read at 30 with a warning to `*warnings` (may
/// be null); where what it shows contradicts itself, or it was made at 50,
/// 59.94 or 60, a failure naming the lines.
Result<FoundFrameRate> FindFrameRate(const FrameRateClues& clues, const std::string& fileName,
                                     std::optional<int> given, Warnings* warnings);
