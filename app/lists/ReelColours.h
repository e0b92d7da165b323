#pragma once
// The colour of each reel in a picture: a palette whose colours stay apart
// for readers with any common colour-vision deficiency. A list with more
// reels than colours keeps them for the reels it uses most and shows the
// rest in one colour of their own, named as a group in the legend; the
// tooltip of each shape still names its reel.

#include <cstdint>
#include <string>
#include <vector>

struct ReelColour {
  std::string fill;      // "#E69F00"
  bool grouped = false;  // one of the less used reels, which share a colour
};

/// The colour of reels grouped together.
inline constexpr const char* kGroupedReelColour = "#CCCCCC";

/// The colours of `reels`, in their order: black for BLK, grey for AUX, the
/// palette for the reels that fill the most frames (`frames`, one for each
/// reel), in the order the reels come, and the group colour for the rest.
std::vector<ReelColour> ColourReels(const std::vector<std::string>& reels,
                                    const std::vector<int64_t>& frames);
