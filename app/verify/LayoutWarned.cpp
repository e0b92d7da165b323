#include "app/verify/LayoutWarned.h"

#include <algorithm>

bool LayoutWarned(const PlayedDifference& difference, const TimelineWords& words) {
  if (difference.kind != "layer-not-carried" || difference.channel != PlayedChannel::kKey) return false;
  // The stretches are in record order; neighbours may meet, so walk them
  // from the first that holds the difference's start until its end is reached.
  const std::vector<FrameStretch>& warned = words.hiddenLayers;
  auto it = std::upper_bound(warned.begin(), warned.end(), difference.start,
                             [](int64_t frame, const FrameStretch& s) { return frame < s.end; });
  int64_t reached = difference.start;
  for (; it != warned.end() && it->start <= reached && reached < difference.end; ++it)
    reached = std::max(reached, it->end);
  return reached >= difference.end;
}
