/*
 * Checks that a difference counts as warned of only when it is a layer not carried, on the key
 * channel, and its whole half-open span lies within the hidden layers of the timeline's words.
 */
#include <gtest/gtest.h>

#include "app/verify/LayoutWarned.h"

namespace {

PlayedDifference Difference(const char* kind, PlayedChannel channel, int64_t start, int64_t end) {
  PlayedDifference difference;
  difference.kind = kind;
  difference.channel = channel;
  difference.start = start;
  difference.end = end;
  return difference;
}

// The layout warned of keys under others over [60, 120) and [120, 150)
// (two warnings that meet) and over [200, 230).
TEST(LayoutWarned, OnlyALayerTheWarningsCoverInWhole) {
  TimelineWords words;
  // The first two spans meet at 120, so together they cover [90, 150). [90, 151) fails by one
  // frame, 150, which none of the spans holds.
  words.hiddenLayers = {{60, 120}, {120, 150}, {200, 230}};
  const struct {
    const char* what;
    PlayedDifference difference;
    bool warned;
  } kCases[] = {
      {"within one warning", Difference("layer-not-carried", PlayedChannel::kKey, 60, 120), true},
      {"across two that meet", Difference("layer-not-carried", PlayedChannel::kKey, 90, 150), true},
      {"past the warnings' end", Difference("layer-not-carried", PlayedChannel::kKey, 90, 151), false},
      {"before the first", Difference("layer-not-carried", PlayedChannel::kKey, 59, 120), false},
      {"over the gap between two", Difference("layer-not-carried", PlayedChannel::kKey, 140, 210), false},
      {"in the last", Difference("layer-not-carried", PlayedChannel::kKey, 200, 230), true},
      {"past all", Difference("layer-not-carried", PlayedChannel::kKey, 230, 240), false},
      {"another kind", Difference("key-not-carried", PlayedChannel::kKey, 60, 120), false},
      {"another channel", Difference("layer-not-carried", PlayedChannel::kVideo, 60, 120), false},
  };
  for (const auto& c : kCases) EXPECT_EQ(LayoutWarned(c.difference, words), c.warned) << c.what;
  // This is the first case's difference, warned of above; without spans to cover it, the right
  // kind and channel are not enough.
  EXPECT_FALSE(LayoutWarned(kCases[0].difference, TimelineWords{})) << "no warnings";
}

}  // namespace
