#pragma once
// The frame rate of a CMX 3600 list, found from the list: a list does not
// state it, but three things in it tell it.
//   - the highest frame digits: 00:00:12:27 exists at 30, not at 24 or 25;
//   - drop-frame counting (FCM: DROP FRAME, or ";" before the frames): 30;
//   - an event without a speed (M2) line plays its source at the record's
//     pace, so its source and record lengths are equal; counted at the wrong
//     rate they differ. Lengths of S seconds and F frames agree at the rate
//     R only where S * R + F is the same for both, which holds at one rate
//     at most (or at every rate, then the line says nothing):
//         source 00:00:10:00 to 00:00:12:10   2 s + 10 f
//         record 01:00:00:00 to 01:00:02:15   2 s + 15 f   agree at 5, no list's rate
//         record 01:00:00:00 to 01:00:03:05   3 s +  5 f   agree at 25 only
// Each tells which of 24, 25, 30, 50 and 60 the list may have been made at.

#include <optional>
#include <string>

#include "app/text/Result.h"
#include "app/text/Warnings.h"

/// The rate a list is read at.
struct CmxFrameRate {
  int rate = 30;  // the project's: 24, 25 or 30
  int writtenRate =
      30;            // the rate its time codes count: `rate`, or twice it for a list re-timed from 50 or 60
  std::string note;  // one line for the user: how the rate was found; empty when given or not found
};

/// The rate of the list `text` (`fileName` names it in messages). With
/// `given` (--frame-rate), that rate; only a list made at 50 (or at 59.94
/// or 60) given 25 (30) is read at its own rate and re-timed to the one
/// given. Without it, the rate the list shows: where several of 24, 25 and
/// 30 fit it alike it is read at 30 with a warning to `*warnings` (may be
/// null); where what it shows contradicts itself, or it was made at 50, 59.94
/// or 60, a failure naming the lines.
Result<CmxFrameRate> FindCmxFrameRate(const std::string& text, const std::string& fileName,
                                      std::optional<int> given, Warnings* warnings);
