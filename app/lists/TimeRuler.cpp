/*
 * Picks the smallest listed step that spaces ticks widely enough, and lists a step's multiples
 * within a span.
 */
#include "app/lists/TimeRuler.h"

namespace {

// Seconds between ticks, each a round step on a clock.
constexpr int64_t kStepSeconds[] = {1, 2, 5, 10, 15, 30, 60, 120, 300, 600, 900, 1800, 3600};

}  // namespace

int64_t TickStep(int64_t frames, double pixels, int rate, double minimumGap) {
  double pixelsPerFrame = frames > 0 ? pixels / static_cast<double>(frames) : pixels;
  for (int64_t seconds : kStepSeconds) {
    int64_t step = seconds * rate;
    // With 9000 frames over 600 pixels at rate 30 and gap 50, 15 seconds gives 30 pixels, 30
    // seconds gives 60: returns 900.
    if (static_cast<double>(step) * pixelsPerFrame >= minimumGap) return step;
  }
  return kStepSeconds[sizeof kStepSeconds / sizeof kStepSeconds[0] - 1] * rate;
}

std::vector<int64_t> Ticks(int64_t first, int64_t last, int64_t step) {
  std::vector<int64_t> ticks;
  // A zero step would divide by zero below.
  if (step <= 0) return ticks;
  // Rounds up to a multiple: 95 with step 30 gives 120.
  int64_t tick = (first + step - 1) / step * step;
  for (; tick <= last; tick += step) ticks.push_back(tick);
  return ticks;
}
