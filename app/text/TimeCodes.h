#pragma once
// Our host's time codes: frame counts to HH:MM:SS:FF and back, with SMPTE
// drop-frame counting at 30 frames per second. Times below 00:00:00:00 or
// past 24 hours wrap around the 24-hour clock, as edit controllers do.

#include <cstdint>
#include <optional>
#include <string>

#include "module/host/HostTypes.h"

/// Frames per second of a record: its timebase, or `projectRate` when 0.
int RateOf(const TimeRecord& time, int projectRate);

/// Frames per second of a timebase code (module/host/Timebase.h); the
/// project's rate for kTimebaseOther.
int RateOfTimebase(int16_t timebase, int projectRate);

/// "HH:MM:SS:FF" of a frame count at `rate`, always 11 characters; drop-frame
/// labels when `dropFrame` and the rate is 30.
std::string FormatFrames(int64_t frames, int rate, bool dropFrame);

/// The four fields of a typed time code: one to four numbers separated by
/// ":", ";" or ".", the last being the frames ("1:2:3:4", "12:00"). Nothing
/// when the text is not of that form.
struct TimecodeFields {
  int64_t hours, minutes, seconds, frames;
  bool dropSeparator;  // a ";" stood before the frames
};
std::optional<TimecodeFields> ParseTimecode(const std::string& text);

/// Frame count of time-code fields at `rate` (drop-frame labels when
/// `dropFrame` and the rate is 30), wrapped into one day.
int64_t FramesOf(const TimecodeFields& fields, int rate, bool dropFrame);

/// Frames in 24 hours at `rate`.
int64_t FramesPerDay(int rate, bool dropFrame);
