#pragma once
// Our host's time codes: frame counts to HH:MM:SS:FF and back, with SMPTE
// drop-frame counting at 30 frames per second. Times below 00:00:00:00 or
// past 24 hours wrap around the 24-hour clock, as edit controllers do.

#include <cstddef>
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

/// The same time code into `destination`, with its terminating zero.
constexpr size_t kTimecodeBytes = 12;
void WriteTimecode(int64_t frames, int rate, bool dropFrame, char* destination);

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

/// A time code written out in full, as the command line takes it: exactly
/// HH:MM:SS:FF, or HH:MM:SS;FF for drop frame, with hours 00 to 23 and
/// minutes and seconds 00 to 59. Nothing, with *why saying what is wrong,
/// otherwise.
std::optional<TimecodeFields> ParseStrictTimecode(const std::string& text, std::string* why);

/// Why `fields` name no frame at `rate` frames per second: frames not below
/// the rate, a drop-frame ";" at another rate than 30, or (with drop-frame
/// counting) a label that the counting skips. Empty when they name one.
std::string TimecodeProblem(const TimecodeFields& fields, int rate, bool dropFrame);
