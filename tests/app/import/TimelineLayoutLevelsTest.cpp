// What a list read back gives the layout beyond clips and transitions:
// tracks that name their channels, clips with their own level curves and
// key types.
#include <gtest/gtest.h>

#include "app/import/TimelineLayout.h"
#include "app/project/ProjectLoader.h"

namespace {

using nlohmann::json;

EditorialTime At(double frames) { return {frames, 30}; }

EditorialItem Clip(const std::string& reel, double length) {
  EditorialItem item;
  item.kind = EditorialItemKind::kClip;
  item.duration = At(length);
  item.clip.name = reel;
  item.clip.media = {reel, reel, reel, false, At(0), {}};
  item.clip.sourceStart = At(0);
  return item;
}

EditorialItem Dissolve(double after) {
  EditorialItem item;
  item.kind = EditorialItemKind::kTransition;
  item.EditTransition().inOffset = At(0);
  item.EditTransition().outOffset = At(after);
  return item;
}

EditorialLevels Levels(int max, const std::vector<std::pair<double, int>>& points) {
  EditorialLevels levels{max, {}};
  for (auto [time, level] : points) levels.points.push_back({At(time), level});
  return levels;
}

EditorialTrack Track(std::vector<EditorialItem> items, int channels = 0) {
  EditorialTrack track;
  track.name = "A";
  track.items = std::move(items);
  track.channels = channels;
  return track;
}

/// The project's tracks of `type` as "channels: start-end curve; ...".
std::string Shapes(const json& project, const std::string& type) {
  std::string text;
  for (const json& track : project["tracks"]) {
    if (track["type"] != type) continue;
    for (const json& item : track["items"]) {
      if (!text.empty()) text += "; ";
      if (track.contains("channels")) text += std::to_string(track["channels"].get<int>()) + ": ";
      text += std::to_string(item["start"].get<int>()) + "-" + std::to_string(item["end"].get<int>());
      if (item.contains("keyType")) text += " type " + std::to_string(item["keyType"].get<int>());
      if (item.contains("curve")) text += " " + item["curve"]["points"].dump();
    }
  }
  return text;
}

json LaidOut(const EditorialTimeline& timeline) {
  LayoutOptions options;
  options.recordBlack = true;  // some hold sound alone
  auto laid = LayOutTimeline(timeline, options, nullptr);
  if (auto* failure = std::get_if<Failure>(&laid)) {
    ADD_FAILURE() << failure->message;
    return json::object();
  }
  json project = std::get<LaidOutTimeline>(laid).project;
  auto load = LoadProjectText(project.dump(), "laid.json");
  if (auto* failure = std::get_if<Failure>(&load)) ADD_FAILURE() << failure->message;
  return project;
}

// Tracks that name their channels keep them, all carried: here five tracks,
// more than the four a timeline without channels could carry.
TEST(TimelineLayoutLevels, TracksThatNameTheirChannelsKeepThem) {
  EditorialTimeline timeline;
  timeline.rate = 30;
  for (int channels : {3, 1, 12, 4, 8}) timeline.audioTracks.push_back(Track({Clip("T", 30)}, channels));
  EXPECT_EQ(Shapes(LaidOut(timeline), "audio"), "3: 0-30; 1: 0-30; 12: 0-30; 4: 0-30; 8: 0-30");
}

// The outgoing clip's own curve ends at the cut (where its notes end); it
// fades from there to silence over the crossfade. The incoming one's curve
// holds its fade already: none is added.
TEST(TimelineLayoutLevels, OwnCurvesFadeOnlyWhereTheyDoNotReach) {
  EditorialItem outgoing = Clip("T1", 70);
  outgoing.clip.EditDetails().levels = Levels(20, {{0, 10}, {60, 10}, {70, 8}});
  EditorialItem incoming = Clip("T2", 130);
  incoming.clip.EditDetails().levels = Levels(20, {{0, 0}, {30, 10}, {130, 10}});
  EditorialTimeline timeline;
  timeline.rate = 30;
  timeline.audioTracks.push_back(Track({outgoing, Dissolve(30), incoming}, 3));
  EXPECT_EQ(Shapes(LaidOut(timeline), "audio"),
            "3: 0-100 [[0,10],[60,10],[70,8],[100,0]]; 3: 70-200 [[0,0],[30,10],[130,10]]");
}

// A key with its type and a curve that holds to its end: level 8 there,
// interpolated between its points, the last held.
TEST(TimelineLayoutLevels, KeysTakeTheirTypeAndCurve) {
  EditorialItem key = Clip("K1", 60);
  key.clip.EditDetails().keyType = 5;
  key.clip.EditDetails().levels = Levels(10, {{0, 0}, {20, 8}});
  EditorialTimeline timeline;
  timeline.rate = 30;
  timeline.videoTracks.push_back(Track({Clip("T1", 60)}));
  timeline.videoTracks.push_back(Track({key}));
  EXPECT_EQ(Shapes(LaidOut(timeline), "superimpose"), "0-60 type 5 [[0,0],[20,8],[60,8]]");
}

}  // namespace
