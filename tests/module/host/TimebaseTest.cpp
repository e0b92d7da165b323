#include <gtest/gtest.h>

#include "module/host/Timebase.h"

namespace {

// The stored codes, which projects and saved settings carry: they never change.
TEST(Timebase, CodesOfRates) {
  const struct {
    int16_t framesPerSecond;
    int16_t timebase;
  } kCases[] = {{30, 1}, {25, 0}, {24, 2}, {29, -1}, {60, -1}, {0, -1}};
  for (const auto& c : kCases) {
    EXPECT_EQ(TimebaseOf(c.framesPerSecond), c.timebase) << c.framesPerSecond;
    int16_t back = c.timebase == kTimebaseOther ? int16_t{0} : c.framesPerSecond;
    EXPECT_EQ(FramesPerSecondOf(c.timebase), back) << c.framesPerSecond;
  }
  EXPECT_EQ(FramesPerSecondOf(3), 0);
}

}  // namespace
