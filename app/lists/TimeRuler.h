#pragma once
// The ticks of a picture's time ruler: a step from a 1-2-5 series of
// seconds and minutes, chosen so that labelled ticks stand far enough apart
// to be read, from a list of a few seconds to one of several hours.

#include <cstdint>
#include <vector>

/// Frames between labelled ticks for a span of `frames` drawn over `pixels`
/// at `rate` frames per second, so that ticks are at least `minimumGap`
/// pixels apart: 1 second at the least, 1 hour at the most.
int64_t TickStep(int64_t frames, double pixels, int rate, double minimumGap);

/// The frames of the ticks in [first, last]: multiples of `step`.
std::vector<int64_t> Ticks(int64_t first, int64_t last, int64_t step);
