#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/import/Cmx3600Tracks.h"

namespace {

void Lay(CmxTrack& track, int64_t in, int64_t out, const std::string& name) {
  CmxPlacement placement;
  placement.recordIn = in;
  placement.recordOut = out;
  placement.clip.name = name;
  placement.event = "event " + name;
  track.Place(std::move(placement), nullptr);
}

/// The track's items from frame 0: "A 0-20 | gap 20-40 | B 40-60".
std::string Shown(const CmxTrack& track) {
  std::string shown;
  for (const EditorialItem& item : track.Items(0).items) {
    auto start = std::llround(item.recordStart->value);
    auto end = start + std::llround(item.duration.value);
    std::string name = item.kind == EditorialItemKind::kGap ? "gap" : item.clip.name;
    shown += (shown.empty() ? "" : " | ") + name + " " + std::to_string(start) + "-" + std::to_string(end);
  }
  return shown;
}

// The later event wins where two overlap; the placements it takes out
// leave room that later ones fill, and the order stays that of the record.
TEST(CmxTrack, LaterEventsCutEarlierOnesInRecordOrder) {
  CmxTrack track("V", 30);
  Lay(track, 0, 100, "A");
  EXPECT_EQ(Shown(track), "A 0-100");
  Lay(track, 20, 40, "B");
  EXPECT_EQ(Shown(track), "A 0-20 | B 20-40 | A 40-100");
  Lay(track, 0, 100, "C");
  EXPECT_EQ(Shown(track), "C 0-100");
  Lay(track, 150, 200, "D");
  EXPECT_EQ(Shown(track), "C 0-100 | gap 100-150 | D 150-200");
  Lay(track, 90, 160, "E");
  EXPECT_EQ(Shown(track), "C 0-90 | E 90-160 | D 160-200");
  ASSERT_NE(track.EndingAt(160), nullptr);
  EXPECT_EQ(track.EndingAt(160)->event, "event E");
  Lay(track, 200, 200, "F");  // no length: it stands only until the next
  EXPECT_EQ(track.EndingAt(200)->event, "event F");
  Lay(track, 300, 310, "G");
  EXPECT_EQ(Shown(track), "C 0-90 | E 90-160 | D 160-200 | gap 200-300 | G 300-310");
  EXPECT_EQ(track.EndingAt(200)->event, "event D");
  track.RunOn(310, 5);
  EXPECT_EQ(Shown(track), "C 0-90 | E 90-160 | D 160-200 | gap 200-300 | G 300-315");
}

}  // namespace
