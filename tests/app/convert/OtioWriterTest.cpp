/*
 * Tests the OpenTimelineIO JSON that WriteOtio makes of a timeline. Sample builds one small
 * timeline in memory, and each test writes it, parses the text again and looks at the resulting
 * objects. One test damages the parsed document on purpose, to show that the schema check used by
 * another does find faults.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/convert/OtioWriter.h"
#include "tests/support/OtioSchema.h"

namespace {

using Json = nlohmann::json;

// Frame counts throughout are at rate 30, the rate of the sample timeline.
EditorialTime At(double frames) { return {frames, 30}; }

// Without a start the item carries no record time and follows on from the one before it.
EditorialItem ClipItem(const std::string& reel, std::optional<double> start, double length, double source,
                       double speed = 1.0) {
  EditorialItem item;
  item.kind = EditorialItemKind::kClip;
  if (start) item.recordStart = At(*start);
  item.duration = At(length);
  item.clip.name = reel;
  item.clip.media.identity = item.clip.media.tape = item.clip.media.name = reel;
  item.clip.sourceStart = At(source);
  item.clip.speed = speed;
  return item;
}

/// Cuts, a wipe, a clip placed after a hole, the auxiliary source, a speed and an audio track.
EditorialTimeline Sample() {
  EditorialTimeline timeline;
  timeline.name = "SAMPLE";
  timeline.rate = 30;
  timeline.globalStart = At(108000);
  EditorialTrack video{"V1", {}};
  video.items.push_back(ClipItem("TAPE01", 108000, 60, 18000));
  EditorialItem wipe;
  wipe.kind = EditorialItemKind::kTransition;
  wipe.EditTransition().kind = EditorialTransitionKind::kWipe;
  wipe.EditTransition().wipeNumber = 3;
  wipe.EditTransition().inOffset = At(0);
  wipe.EditTransition().outOffset = At(15);
  video.items.push_back(wipe);
  // Has no start of its own: TAPE01 ends at 108000 + 60 = 108060 and the wipe takes up no record
  // time, so this clip runs from 108060 to 108090.
  video.items.push_back(ClipItem("TAPE02", std::nullopt, 30, 36000, 2.0));
  EditorialItem aux = ClipItem("AUX", 108120, 30, 0);  // 30 frames after TAPE02 ends
  aux.clip.kind = EditorialClipKind::kAux;
  video.items.push_back(aux);
  timeline.videoTracks.push_back(video);
  timeline.audioTracks.push_back({"A1", {ClipItem("TAPE03", 108000, 90, 54000)}});
  return timeline;
}

TEST(OtioWriter, EveryObjectHoldsTheFieldsItsSchemaRequires) {
  Json document = Json::parse(WriteOtio(Sample(), 30));
  EXPECT_EQ(OtioSchemaFaults(document), std::vector<std::string>{});
  EXPECT_EQ(document.at("OTIO_SCHEMA"), "Timeline.1");
  EXPECT_EQ(document.at("global_start_time").at("value"), 108000.0);
}

// The check itself: a missing range, a field of the wrong type, one the schema lacks.
TEST(OtioWriter, TheSchemaCheckNamesEachFault) {
  Json document = Json::parse(WriteOtio(Sample(), 30));
  // A reference into the document, so the edits below change what is checked. Child 0 is the video
  // track, child 1 the audio track.
  Json& video = document.at("tracks").at("children").at(0).at("children");
  video.at(0).erase("source_range");
  video.at(1)["parameters"] = Json::object();
  // A number where the schema wants text: the field is present but of the wrong type.
  video.at(1)["transition_type"] = 3;
  EXPECT_EQ(OtioSchemaFaults(document),
            (std::vector<std::string>{"Clip.1.source_range", "Transition.1.transition_type",
                                      "Transition.1 has parameters"}));
}

// TAPE02 ends at 108090 and the auxiliary clip starts at 108120: a gap of
// 30 stands between them.
TEST(OtioWriter, ItemsPlacedLaterHaveAGapBeforeThem) {
  Json document = Json::parse(WriteOtio(Sample(), 30));
  const Json& video = document.at("tracks").at("children").at(0).at("children");
  std::vector<std::string> schemas;
  for (const Json& child : video) schemas.push_back(child.at("OTIO_SCHEMA"));
  // Four items become five children, the fourth being the gap.
  EXPECT_EQ(schemas, (std::vector<std::string>{"Clip.1", "Transition.1", "Clip.1", "Gap.1", "Clip.1"}));
  EXPECT_EQ(video.at(1).at("metadata").at("cmx_3600").at("transition"), "W003");
  EXPECT_EQ(video.at(1).at("out_offset").at("value"), 15.0);
  // The clip's speed of 2.0 is written as an effect on it.
  EXPECT_EQ(video.at(2).at("effects").at(0).at("time_scalar"), 2.0);
  EXPECT_EQ(video.at(3).at("source_range").at("duration").at("value"), 30.0);
  EXPECT_EQ(video.at(4).at("media_reference").at("OTIO_SCHEMA"), "GeneratorReference.1");
  EXPECT_EQ(document.at("tracks").at("children").at(1).at("kind"), "Audio");
}

TEST(OtioWriter, DropFrameTimesRunAtNtscRate) {
  EditorialTimeline timeline = Sample();
  timeline.dropFrame = true;
  Json document = Json::parse(WriteOtio(timeline, 30));
  EXPECT_DOUBLE_EQ(document.at("global_start_time").at("rate").get<double>(), 30000.0 / 1001.0);
  // Only the rate changes to 30000/1001, about 29.97; the frame number is not scaled with it.
  EXPECT_EQ(document.at("global_start_time").at("value"), 108000.0);
}

}  // namespace
