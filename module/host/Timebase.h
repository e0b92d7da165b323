#pragma once
// Timebase codes: how the module names a project's frame rate to its host
// (ExportSettings::timebase, TextToTime). The codes are stored and passed as
// they are here; the order is not the rates' order.

#include <cstdint>

inline constexpr int16_t kTimebase30 = 1;
inline constexpr int16_t kTimebase25 = 0;
inline constexpr int16_t kTimebase24 = 2;
inline constexpr int16_t kTimebaseOther = -1;  // any other rate: the project's own

/// A timebase code and the frames per second it stands for.
struct TimebaseRate {
  int16_t timebase;
  int16_t framesPerSecond;
};
inline constexpr TimebaseRate kTimebaseRates[] = {{kTimebase30, 30}, {kTimebase25, 25}, {kTimebase24, 24}};

/// Timebase code of a frame rate: kTimebaseOther for a rate without a code.
constexpr int16_t TimebaseOf(int16_t framesPerSecond) {
  for (const TimebaseRate& entry : kTimebaseRates) {
    if (entry.framesPerSecond == framesPerSecond) return entry.timebase;
  }
  return kTimebaseOther;
}

/// Frames per second of a timebase code: 0 for kTimebaseOther or a code
/// that is none of them.
constexpr int16_t FramesPerSecondOf(int16_t timebase) {
  for (const TimebaseRate& entry : kTimebaseRates) {
    if (entry.timebase == timebase) return entry.framesPerSecond;
  }
  return 0;
}
