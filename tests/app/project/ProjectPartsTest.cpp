#include <gtest/gtest.h>

#include <vector>

#include "app/project/ProjectParts.h"

namespace {

using nlohmann::json;

// Video A cuts at 0, 30, 60, 90 and 120; video B from 60 to 100 with a
// dissolve from 85 to 100 runs across 90; a key from 10 to 40 runs across
// 30; audio from 0 to 60 and from 100 to 120 ends where the cuts at 60 and
// 120 are; the timeline lasts to 200.
const json kProject = json::parse(R"({"name": "p", "frameRate": 30, "timelineEnd": 200,
  "files": [{"id": 1}], "clips": [{"id": 1, "file": 1, "in": 0}],
  "tracks": [
    {"id": 0, "type": "video", "items": [{"clip": 1, "start": 0, "end": 30}, {"clip": 1, "start": 30, "end": 60},
      {"clip": 1, "start": 60, "end": 90}, {"clip": 1, "start": 90, "end": 120},
      {"clip": 1, "start": 120, "end": 150}]},
    {"id": 1, "type": "video", "items": [{"clip": 1, "start": 60, "end": 100}]},
    {"id": 3, "type": "transition", "items": [{"clip": 1, "start": 85, "end": 100}]},
    {"id": 4, "type": "superimpose", "items": [{"clip": 1, "start": 10, "end": 40}]},
    {"id": 6, "type": "audio", "items": [{"clip": 1, "start": 0, "end": 60}, {"clip": 1, "start": 100, "end": 120}]}]})");

TEST(ProjectParts, CutsOnlyWhereNothingRunsAcross) {
  // 30: the key; 90: video B and the dissolve. Video B's own start at 60 is a place too.
  EXPECT_EQ(ProjectParts(kProject).CutPlaces(), (std::vector<int32_t>{60, 120}));
  EXPECT_EQ(ProjectParts(kProject).End(), 200);
  EXPECT_EQ(ProjectParts(json::parse(R"({"tracks": []})")).CutPlaces(), std::vector<int32_t>{});
  // Audio running across a video cut leaves no place there.
  json across = kProject;
  across["tracks"][4]["items"][1]["end"] = 150;
  EXPECT_EQ(ProjectParts(across).CutPlaces(), (std::vector<int32_t>{60}));
}

TEST(ProjectParts, APartHoldsItsItemsMovedToItsStart) {
  json part = ProjectParts(kProject).Part(60, 120);
  EXPECT_EQ(part["tracks"][0]["items"],
            json::parse(R"([{"clip": 1, "start": 0, "end": 30}, {"clip": 1, "start": 30, "end": 60}])"));
  EXPECT_EQ(part["tracks"][1]["items"], json::parse(R"([{"clip": 1, "start": 0, "end": 40}])"));
  EXPECT_EQ(part["tracks"][2]["items"], json::parse(R"([{"clip": 1, "start": 25, "end": 40}])"));
  EXPECT_EQ(part["tracks"][3]["items"], json::array());
  EXPECT_EQ(part["tracks"][4]["items"], json::parse(R"([{"clip": 1, "start": 40, "end": 60}])"));
  EXPECT_EQ(part["timelineEnd"], 60);
  // The files and clips stay, whatever the part plays.
  EXPECT_EQ(part["clips"], kProject["clips"]);
  EXPECT_EQ(ProjectParts(kProject).Part(120, 200)["timelineEnd"], 80);
}

// The part from 15 to 95 of kProject cuts what runs across its ends: video
// A's first item plays 15 frames on, the dissolve keeps 10 of its 15 frames
// (85 to 95), the key and the audio play on from 15, and video B ends at 95.
TEST(ProjectParts, ItemsAcrossTheEndsOfAPartAreCutThere) {
  json project = kProject;
  project["clips"].push_back(json::parse(R"({"id": 2, "file": 1, "in": 100, "speed": 50})"));
  json& key = project["tracks"][3]["items"][0];
  key["clip"] = 2;
  // Opacity 0 to 10 over the first 10 frames, then 10 to 0 over the last 20.
  key["curve"] = json::parse(R"({"max": 10, "points": [[0, 0], [10, 10], [10, 10], [30, 0]]})");
  std::vector<ShortenedItem> shortened;
  json part = ProjectParts(project).Part(15, 95, &shortened);
  // Clip ids 1 and 2 are taken: the clips of items cut at 15 take the first
  // free ids from the lowest. At 50 % the key's media went 2.5 frames in 5,
  // rounded to 3: the module shows in 100 as 50, so 53 is in 106.
  EXPECT_EQ(part["clips"], json::parse(R"([{"id": 1, "file": 1, "in": 0}, {"id": -32768, "file": 1, "in": 15},
    {"id": -32767, "file": 1, "in": 106, "speed": 50}, {"id": -32766, "file": 1, "in": 15}])"));
  EXPECT_EQ(part["tracks"][0]["items"][0], json::parse(R"({"clip": -32768, "start": 0, "end": 15})"));
  EXPECT_EQ(part["tracks"][0]["items"][3], json::parse(R"({"clip": 1, "start": 75, "end": 80})"));
  EXPECT_EQ(part["tracks"][1]["items"], json::parse(R"([{"clip": 1, "start": 45, "end": 80}])"));
  EXPECT_EQ(part["tracks"][2]["items"], json::parse(R"([{"clip": 1, "start": 70, "end": 80}])"));
  // The key's curve from its frame 5, halfway up (5), to its end: the step kept.
  EXPECT_EQ(part["tracks"][3]["items"][0], json::parse(R"({"clip": -32767, "start": 0, "end": 25,
              "curve": {"max": 10, "points": [[0, 5], [5, 10], [5, 10], [25, 0]]}})"));
  ASSERT_EQ(shortened.size(), 1U);
  EXPECT_EQ(shortened[0].start, 85);
  EXPECT_EQ(shortened[0].end, 100);
  EXPECT_EQ(shortened[0].keptStart, 85);
  EXPECT_EQ(shortened[0].keptEnd, 95);
  EXPECT_EQ(part["tracks"][4]["items"][0], json::parse(R"({"clip": -32766, "start": 0, "end": 45})"));
  // Between cut places nothing is cut, and nothing is said.
  shortened.clear();
  ProjectParts(kProject).Part(60, 120, &shortened);
  EXPECT_TRUE(shortened.empty());
}

}  // namespace
