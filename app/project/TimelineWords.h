#pragma once
// What an imported timeline calls the tracks and clips of the project it
// was laid out as, so that what is said of the project can be said in the
// editor's words. The project document keeps no such names: it stays what
// `gvedl import` writes.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

/// A stretch of record frames from the timeline's start, end exclusive.
struct FrameStretch {
  int64_t start = 0, end = 0;
};

struct TimelineWords {
  /// By project track id: the timeline's track ("V2", `sequence "Cut" / video track 2`).
  std::unordered_map<int32_t, std::string> tracks;
  /// By project clip id: the timeline's clip (`clip "A"`, `clipitem "A"`).
  std::unordered_map<int32_t, std::string> clips;
  /// Where the layout has warned that keys lie under others (clip-hidden), in record order.
  std::vector<FrameStretch> hiddenLayers;
};
