/*
 * Colours are handed out in two steps: reels are ranked by frames to mark which get a palette
 * colour, then walked in list order to give each its fill, so use decides who gets a colour and
 * position decides which.
 */
#include "app/lists/ReelColours.h"

#include <algorithm>
#include <numeric>

namespace {

// Okabe and Ito's palette for colour-blind readers, without its black,
// which stands for BLK here.
constexpr const char* kPalette[] = {"#E69F00", "#56B4E9", "#009E73", "#F0E442",
                                    "#0072B2", "#D55E00", "#CC79A7"};
constexpr size_t kPaletteSize = sizeof kPalette / sizeof kPalette[0];

bool HasOwnColour(const std::string& reel) { return reel == "BLK" || reel == "AUX"; }

/// Which of `reels` take a palette colour: the most used, ties to the first.
std::vector<bool> MostUsed(const std::vector<std::string>& reels, const std::vector<int64_t>& frames) {
  std::vector<size_t> order(reels.size());
  std::iota(order.begin(), order.end(), size_t{0});
  // A reel with no entry in `frames` counts as 0, so a shorter list is not read past its end.
  auto used = [&](size_t i) { return i < frames.size() ? frames[i] : 0; };
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return used(a) > used(b); });
  std::vector<bool> chosen(reels.size(), false);
  size_t taken = 0;
  for (size_t i : order) {
    // BLK and AUX are skipped before counting, so they use up no palette colour.
    if (HasOwnColour(reels[i]) || taken == kPaletteSize) continue;
    chosen[i] = true;
    ++taken;
  }
  return chosen;
}

}  // namespace

std::vector<ReelColour> ColourReels(const std::vector<std::string>& reels,
                                    const std::vector<int64_t>& frames) {
  std::vector<bool> chosen = MostUsed(reels, frames);
  std::vector<ReelColour> colours;
  size_t next = 0;
  for (size_t i = 0; i < reels.size(); ++i) {
    if (reels[i] == "BLK") {
      colours.push_back({"#000000", false});
    } else if (reels[i] == "AUX") {
      colours.push_back({"#999999", false});
    } else if (chosen[i]) {
      // Stays inside the palette, as at most kPaletteSize reels are chosen. With eight ordinary
      // reels, the first used least, the second gets "#E69F00".
      colours.push_back({kPalette[next++], false});
    } else {
      colours.push_back({kGroupedReelColour, true});
    }
  }
  return colours;
}
