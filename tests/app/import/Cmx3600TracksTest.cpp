#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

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

std::string Span(const std::string& name, int64_t start, int64_t end) {
  return name + " " + std::to_string(start) + "-" + std::to_string(end);
}

/// The track's items from frame 0, one a string: "A 0-20", "gap 20-40", "B 40-60".
std::vector<std::string> ItemsShown(const CmxTrack& track) {
  std::vector<std::string> shown;
  for (const EditorialItem& item : track.Items(0).items) {
    auto start = std::llround(item.recordStart->value);
    auto end = start + std::llround(item.duration.value);
    shown.push_back(Span(item.kind == EditorialItemKind::kGap ? "gap" : item.clip.name, start, end));
  }
  return shown;
}

/// The same joined: "A 0-20 | gap 20-40 | B 40-60".
std::string Shown(const CmxTrack& track) {
  std::string shown;
  for (const std::string& item : ItemsShown(track)) shown += (shown.empty() ? "" : " | ") + item;
  return shown;
}

struct Range {
  int64_t in = 0;
  int64_t out = 0;
};

/// What a track of `ranges` laid in turn holds, worked out frame by frame:
/// each frame shows the last range over it, named by its number.
std::vector<std::string> Painted(const std::vector<Range>& ranges) {
  int64_t end = 0;
  for (const Range& range : ranges) end = std::max(end, range.out);
  std::vector<int> owner(static_cast<size_t>(end), -1);
  for (size_t i = 0; i < ranges.size(); ++i) {
    for (int64_t frame = ranges[i].in; frame < ranges[i].out; ++frame)
      owner[static_cast<size_t>(frame)] = int(i);
  }
  std::vector<std::string> shown;
  for (int64_t start = 0; start < end;) {
    int64_t stop = start;
    while (stop < end && owner[static_cast<size_t>(stop)] == owner[static_cast<size_t>(start)]) ++stop;
    int who = owner[static_cast<size_t>(start)];
    shown.push_back(Span(who < 0 ? "gap" : std::to_string(who), start, stop));
    start = stop;
  }
  return shown;
}

/// Lays `ranges` in turn and checks the track against the frame-by-frame
/// result, and that what ends where a clip ends is that clip.
void ExpectLaidAsPainted(const std::vector<Range>& ranges) {
  CmxTrack track("V", 30);
  for (size_t i = 0; i < ranges.size(); ++i) Lay(track, ranges[i].in, ranges[i].out, std::to_string(i));
  std::vector<std::string> expected = Painted(ranges);
  std::vector<std::string> laid = ItemsShown(track);
  auto [wrong, right] = std::mismatch(laid.begin(), laid.end(), expected.begin(), expected.end());
  ASSERT_TRUE(wrong == laid.end() && right == expected.end())
      << "item " << (wrong - laid.begin()) << ": " << (wrong == laid.end() ? "none" : *wrong) << ", expected "
      << (right == expected.end() ? "none" : *right);
  for (size_t at = 0; at < expected.size(); at += 7) {
    const std::string& item = expected[at];
    std::string name = item.substr(0, item.find(' '));
    if (name == "gap") continue;
    const CmxPlacement* ending = track.EndingAt(std::stoll(item.substr(item.rfind('-') + 1)));
    ASSERT_NE(ending, nullptr) << item;
    EXPECT_EQ(ending->event, "event " + name) << item;
  }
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

// Every fourth event starts before the one laid before it ends; the list is
// laid last first, so that each goes before all laid so far.
TEST(CmxTrack, AListInReverseOrderIsLaidAsInOrder) {
  std::vector<Range> ranges;
  for (int64_t i = 29999; i >= 0; --i) ranges.push_back({i * 40 - (i % 4 == 3 ? 10 : 0), (i + 1) * 40});
  ExpectLaidAsPainted(ranges);
}

// Lists mostly in record order, events overlapping the last few laid, a
// gap or the end; in the second kind, now and then one laid anywhere.
TEST(CmxTrack, RandomListsAreLaidAsPainted) {
  for (unsigned seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    auto pick = [&](int64_t low, int64_t high) {
      return std::uniform_int_distribution<int64_t>(low, high)(random);
    };
    bool anywhere = seed % 2 == 0;
    std::vector<Range> ranges;
    int64_t end = 0;
    for (int i = 0; i < 400; ++i) {
      int64_t in = anywhere && pick(0, 30) == 0 ? pick(0, end) : std::max<int64_t>(0, end + pick(-120, 30));
      int64_t out = in + pick(1, 80);
      ranges.push_back({in, out});
      end = std::max(end, out);
    }
    ExpectLaidAsPainted(ranges);
  }
}

}  // namespace
