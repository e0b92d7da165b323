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

}  // namespace
