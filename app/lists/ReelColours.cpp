#include "app/lists/ReelColours.h"

namespace {

// Okabe and Ito's palette for colour-blind readers, without its black,
// which stands for BLK here.
constexpr const char* kPalette[] = {"#E69F00", "#56B4E9", "#009E73", "#F0E442",
                                    "#0072B2", "#D55E00", "#CC79A7"};
constexpr int kPaletteSize = static_cast<int>(sizeof kPalette / sizeof kPalette[0]);

}  // namespace

std::vector<ReelColour> ColourReels(const std::vector<std::string>& reels) {
  std::vector<ReelColour> colours;
  int next = 0;
  for (const std::string& reel : reels) {
    if (reel == "BLK") {
      colours.push_back({"#000000", 0});
    } else if (reel == "AUX") {
      colours.push_back({"#999999", 0});
    } else {
      colours.push_back({kPalette[next % kPaletteSize], (next / kPaletteSize) % (kReelPatterns + 1)});
      ++next;
    }
  }
  return colours;
}
