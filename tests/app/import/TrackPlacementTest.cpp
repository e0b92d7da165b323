#include <gtest/gtest.h>

#include "app/import/TrackPlacement.h"

namespace {

EditorialItem GapOf(double frames) {
  EditorialItem gap;
  gap.duration = {frames, 24};
  return gap;
}

// Every time fits a frame number alone; laid end to end they can pass the last.
TEST(PlaceTrack, RefusesItemsThatEndPastTheLastFrame) {
  EditorialItem clip;
  clip.kind = EditorialItemKind::kClip;
  clip.duration = {24, 24};
  const struct {
    std::vector<EditorialItem> items;
    std::string message;  // empty: placed
  } kCases[] = {
      {{GapOf(2147483600), clip}, ""},
      {{GapOf(2147483630), clip}, "V1 item 2: it ends past the last frame a project holds (2147483647)"},
      {{GapOf(2147483000), GapOf(2147483000), clip},
       "V1 item 2: it ends past the last frame a project holds (2147483647)"},
  };
  for (const auto& c : kCases) {
    EditorialTrack track{"V1", c.items};
    auto placed = PlaceTrack(track, FrameClock(24), 0, {}, nullptr);
    EXPECT_EQ(Succeeded(placed) ? "" : FailureOf(placed).message, c.message) << c.items.size();
  }
}

}  // namespace
