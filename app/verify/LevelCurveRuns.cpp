#include "app/verify/LevelCurveRuns.h"

#include <algorithm>

namespace {

/// The part of `whole` from `start` to `end`, with `mix` over all of it when given.
PlayedRun Piece(const PlayedRun& whole, int64_t start, int64_t end, const char* mix) {
  PlayedRun piece = whole.From(start);
  piece.end = end;
  if (mix != nullptr) piece.mix = PlayedMix{mix, start, end - start, std::nullopt};
  return piece;
}

}  // namespace

std::vector<PlayedRun> RunsUnderCurve(const PlayedRun& whole, const std::vector<OutlineCurvePoint>& curve,
                                      FadeStyle style) {
  std::vector<PlayedRun> runs;
  for (size_t k = 0; k + 1 < curve.size(); ++k) {
    int64_t start = std::max(whole.start, whole.start + curve[k].time);
    int64_t end = std::min(whole.end, whole.start + curve[k + 1].time);
    if (end <= start) continue;
    bool fromSilence = curve[k].level <= 0;
    bool toSilence = curve[k + 1].level <= 0;
    if (fromSilence && toSilence) continue;
    // A sound heard at any level is heard: its fades are level notes or
    // dissolves from and to black, and either records the same sound.
    bool keyed = style == FadeStyle::kKey;
    if (keyed && fromSilence) {
      runs.push_back(Piece(whole, start, end, kKeyFadeIn));
    } else if (keyed && toSilence) {
      runs.push_back(Piece(whole, start, end, kKeyFadeOut));
    } else if (!runs.empty() && !runs.back().mix && runs.back().end == start) {
      runs.back().end = end;  // one plain stretch, however many points it has
    } else {
      runs.push_back(Piece(whole, start, end, nullptr));
    }
  }
  return runs;
}
