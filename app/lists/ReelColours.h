#pragma once
// The colour of each reel in a picture: a palette whose colours stay apart
// for readers with any common colour-vision deficiency, repeated with a
// stripe or a cross-hatch when a list has more reels than colours.

#include <string>
#include <vector>

struct ReelColour {
  std::string fill;  // "#E69F00"
  int pattern = 0;   // 0 plain, 1 stripes, 2 cross-hatch over the fill
};

/// The colours of `reels`, in their order: black for BLK, grey for AUX, the
/// palette for the rest in turn.
std::vector<ReelColour> ColourReels(const std::vector<std::string>& reels);

/// How many patterns there are besides the plain fill.
inline constexpr int kReelPatterns = 2;
