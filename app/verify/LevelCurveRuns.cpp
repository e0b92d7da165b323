#include "app/verify/LevelCurveRuns.h"

#include <algorithm>
#include <cmath>

namespace {

/// The part of `whole` from `start` to `end`, with `mix` over all of it
/// when given, its level going from `from` to `to` (percent) across it.
PlayedRun Piece(const PlayedRun& whole, int64_t start, int64_t end, const char* mix, int16_t from,
                int16_t to) {
  PlayedRun piece = whole.From(start);
  piece.end = end;
  if (mix != nullptr) piece.mix = PlayedMix{mix, start, end - start, std::nullopt};
  piece.level = PlayedLevel{start, end - start, from, to};
  return piece;
}

/// A curve's level (0 to 10) in percent.
int16_t Percent(int16_t level) { return static_cast<int16_t>(std::clamp<int>(level, 0, 10) * 10); }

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
    // A segment cut at the item's start begins at the level the curve has there.
    int64_t from = whole.start + curve[k].time;
    int64_t span = int64_t{curve[k + 1].time} - curve[k].time;
    PlayedLevel level{from, span, Percent(curve[k].level), Percent(curve[k + 1].level)};
    auto levelAt = [&](int64_t frame) { return static_cast<int16_t>(std::lround(level.At(frame))); };
    int16_t first = keyed ? levelAt(start) : kFullLevel;
    int16_t last = keyed ? levelAt(end) : kFullLevel;
    if (keyed && fromSilence) {
      runs.push_back(Piece(whole, start, end, kKeyFadeIn, first, last));
    } else if (keyed && toSilence) {
      runs.push_back(Piece(whole, start, end, kKeyFadeOut, first, last));
    } else if (!runs.empty() && !runs.back().mix && runs.back().end == start &&
               runs.back().level.from == first && runs.back().level.to == first && first == last) {
      runs.back().end = end;  // one steady stretch, however many points it has
      runs.back().level.length = end - runs.back().start;
    } else {
      runs.push_back(Piece(whole, start, end, nullptr, first, last));
    }
  }
  return runs;
}
