#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/convert/OtioWriter.h"

namespace {

using Json = nlohmann::json;

EditorialTime At(double frames) { return {frames, 30}; }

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
  wipe.transition.kind = EditorialTransitionKind::kWipe;
  wipe.transition.wipeNumber = 3;
  wipe.transition.inOffset = At(0);
  wipe.transition.outOffset = At(15);
  video.items.push_back(wipe);
  video.items.push_back(ClipItem("TAPE02", std::nullopt, 30, 36000, 2.0));
  EditorialItem aux = ClipItem("AUX", 108120, 30, 0);  // 30 frames after TAPE02 ends
  aux.clip.kind = EditorialClipKind::kAux;
  video.items.push_back(aux);
  timeline.videoTracks.push_back(video);
  timeline.audioTracks.push_back({"A1", {ClipItem("TAPE03", 108000, 90, 54000)}});
  return timeline;
}

/// The fields each schema requires, as OTIO's schema documentation lists
/// them, and the JSON type each holds ("time", "range" and "range?" for
/// a RationalTime, a TimeRange and a TimeRange or null).
const std::map<std::string, std::map<std::string, std::string>>& Required() {
  static const std::map<std::string, std::map<std::string, std::string>> required = {
      {"Timeline.1", {{"name", "string"}, {"metadata", "object"}, {"tracks", "object"}}},
      {"Stack.1",
       {{"name", "string"},
        {"metadata", "object"},
        {"children", "array"},
        {"effects", "array"},
        {"markers", "array"},
        {"source_range", "range?"}}},
      {"Track.1",
       {{"name", "string"},
        {"metadata", "object"},
        {"children", "array"},
        {"effects", "array"},
        {"markers", "array"},
        {"kind", "string"},
        {"source_range", "range?"}}},
      {"Clip.1",
       {{"name", "string"},
        {"metadata", "object"},
        {"effects", "array"},
        {"markers", "array"},
        {"media_reference", "object"},
        {"source_range", "range"}}},
      {"Gap.1",
       {{"name", "string"},
        {"metadata", "object"},
        {"effects", "array"},
        {"markers", "array"},
        {"source_range", "range"}}},
      {"Transition.1",
       {{"name", "string"},
        {"metadata", "object"},
        {"transition_type", "string"},
        {"in_offset", "time"},
        {"out_offset", "time"}}},
      {"ExternalReference.1",
       {{"name", "string"}, {"metadata", "object"}, {"target_url", "string"}, {"available_range", "range?"}}},
      {"GeneratorReference.1",
       {{"name", "string"},
        {"metadata", "object"},
        {"generator_kind", "string"},
        {"parameters", "object"},
        {"available_range", "range?"}}},
      {"LinearTimeWarp.1",
       {{"name", "string"}, {"metadata", "object"}, {"effect_name", "string"}, {"time_scalar", "number"}}},
      {"RationalTime.1", {{"rate", "number"}, {"value", "number"}}},
      {"TimeRange.1", {{"start_time", "time"}, {"duration", "time"}}},
  };
  return required;
}

bool HasType(const Json& value, const std::string& type) {
  if (type == "string") return value.is_string();
  if (type == "object") return value.is_object();
  if (type == "array") return value.is_array();
  if (type == "number") return value.is_number();
  if (type == "time") return value.is_object() && value.value("OTIO_SCHEMA", "") == "RationalTime.1";
  if (type == "range?" && value.is_null()) return true;
  return value.is_object() && value.value("OTIO_SCHEMA", "") == "TimeRange.1";
}

/// Every schema object below `value` with a field it lacks or of the wrong type, "Clip.1.name".
void Check(const Json& value, std::vector<std::string>& faults) {
  if (value.is_array()) {
    for (const Json& element : value) Check(element, faults);
    return;
  }
  if (!value.is_object()) return;
  if (value.contains("OTIO_SCHEMA")) {
    std::string schema = value.at("OTIO_SCHEMA");
    auto fields = Required().find(schema);
    if (fields == Required().end()) faults.push_back(schema + " is no schema of the list");
    for (const auto& [field, type] :
         fields == Required().end() ? std::map<std::string, std::string>{} : fields->second) {
      if (!value.contains(field) || !HasType(value.at(field), type)) faults.push_back(schema + "." + field);
    }
  }
  for (const auto& [key, field] : value.items()) {
    if (key != "metadata" && key != "parameters") Check(field, faults);
  }
}

TEST(OtioWriter, EveryObjectHoldsTheFieldsItsSchemaRequires) {
  Json document = Json::parse(WriteOtio(Sample(), 30));
  std::vector<std::string> faults;
  Check(document, faults);
  EXPECT_EQ(faults, std::vector<std::string>{});
  EXPECT_EQ(document.at("OTIO_SCHEMA"), "Timeline.1");
  EXPECT_EQ(document.at("global_start_time").at("value"), 108000.0);
}

// TAPE02 ends at 108090 and the auxiliary clip starts at 108120: a gap of
// 30 stands between them.
TEST(OtioWriter, ItemsPlacedLaterHaveAGapBeforeThem) {
  Json document = Json::parse(WriteOtio(Sample(), 30));
  const Json& video = document.at("tracks").at("children").at(0).at("children");
  std::vector<std::string> schemas;
  for (const Json& child : video) schemas.push_back(child.at("OTIO_SCHEMA"));
  EXPECT_EQ(schemas, (std::vector<std::string>{"Clip.1", "Transition.1", "Clip.1", "Gap.1", "Clip.1"}));
  EXPECT_EQ(video.at(1).at("parameters").at("wipe_number"), 3);
  EXPECT_EQ(video.at(1).at("out_offset").at("value"), 15.0);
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
  EXPECT_EQ(document.at("global_start_time").at("value"), 108000.0);
}

}  // namespace
