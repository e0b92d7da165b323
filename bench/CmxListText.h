#pragma once
// A CMX 3600 list as text, made in memory for the benchmarks: `events` cuts
// of 40 frames at 30 fps from 50 tapes, every fourth starting 10 frames
// before the one before it ends, so that laying it out cuts too.

#include <cstdint>
#include <string>

inline constexpr int kCmxListRate = 30;
inline constexpr int kCmxEventFrames = 40;

/// Where event `i` starts on the record side, in frames from 0.
int64_t CmxRecordIn(int i);

std::string CmxListText(int events);
