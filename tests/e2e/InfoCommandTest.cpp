// `gvedl info` as a user runs it: on a hand-made input of each format, what
// it tells (lines and JSON) and the warnings an export of it would print.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/e2e/CommandFolder.h"
#include "tests/support/TestFiles.h"

namespace {

const std::filesystem::path kData(GVEDL_TEST_DATA);

// Video A and B with a dissolve between them, an audio track on channel 2, a
// track the list does not read, two reels the EDL shows alike, a file no
// clip plays and the dissolve's module file.
const char* const kProject = R"({"name": "info", "frameRate": 25,
  "files": [{"id": 1, "reel": "CAMERA1"}, {"id": 2, "reel": "CAMERA2"}, {"id": 3, "reel": "SPARE"},
            {"id": 9, "module": "Dissolve.fx"}],
  "clips": [{"id": 1, "file": 1, "in": 0}, {"id": 2, "file": 2, "in": 0}, {"id": 5, "file": 9, "in": 0}],
  "tracks": [
    {"id": 0, "type": "video", "items": [{"clip": 1, "start": 0, "end": 100}]},
    {"id": 1, "type": "video", "items": [{"clip": 2, "start": 90, "end": 250}]},
    {"id": 3, "type": "transition",
     "items": [{"clip": 5, "start": 90, "end": 100, "effect": {"code": "DISS", "toVideoA": false}}]},
    {"id": 6, "type": "audio", "channels": 2, "items": [{"clip": 1, "start": 0, "end": 100}]},
    {"id": 8, "type": "video", "items": [{"clip": 1, "start": 0, "end": 300}]}]})";

// Two cuts, 2 s and 1 s long; the list does not say its rate.
const char* const kCmx =
    "TITLE: INFO CMX\n"
    "FCM: NON-DROP FRAME\n"
    "\n"
    "001  TAPE01   V     C        00:00:10:00 00:00:12:00 01:00:00:00 01:00:02:00\n"
    "002  TAPE02   V     C        00:00:20:00 00:00:21:00 01:00:02:00 01:00:03:00\n";

// One clip of 60 frames at 29.97, starting at 01:00:00;00 counted drop-frame
// (107892 frames).
const char* const kOtio = R"({"OTIO_SCHEMA": "Timeline.1", "name": "NTSC",
  "global_start_time": {"OTIO_SCHEMA": "RationalTime.1", "value": 107892, "rate": 29.97002997002997},
  "tracks": {"OTIO_SCHEMA": "Stack.1", "children": [{"OTIO_SCHEMA": "Track.1", "kind": "Video",
    "children": [{"OTIO_SCHEMA": "Clip.2", "name": "interview",
      "source_range": {"OTIO_SCHEMA": "TimeRange.1",
        "start_time": {"OTIO_SCHEMA": "RationalTime.1", "value": 18012, "rate": 29.97002997002997},
        "duration": {"OTIO_SCHEMA": "RationalTime.1", "value": 60, "rate": 29.97002997002997}},
      "media_references": {"DEFAULT_MEDIA": {"OTIO_SCHEMA": "ExternalReference.1", "name": "CAM1",
        "target_url": "file:///media/cam1.mov"}},
      "active_media_reference_key": "DEFAULT_MEDIA"}]}]}})";

struct InfoCase {
  const char* name;
  const char* file;
  const char* text;
  const char* args;
  const char* output;
  const char* warnings;  // as printed on standard error
};

// Worked out by hand from each input. The project: 250 frames at 25 fps are
// 10 s; track 8 is no track the list reads, so its 300 frames do not count.
// Its list has 3 events: clip 1 with its sound (A2V) to the dissolve, the
// dissolve to clip 2, and black to frame 300, where the timeline's last item
// ends (track 8's, which the module counts in the timeline's length).
// The CMX list from the second to the third hour's 3 s: 75 frames at 25, 90
// at 30; a cut an event. The OTIO timeline: one cut.
// The GVG list is the cuts case's: its reels in the order they first play.
const InfoCase kCases[] = {
    {"project", "p.json", kProject, "",
     "format: json\n"
     "frame rate: 25\n"
     "start: 01:00:00:00\n"
     "duration: 00:00:10:00 (250 frames)\n"
     "tracks:\n"
     "  track 0: video A, 1 item\n"
     "  track 1: video B, 1 item\n"
     "  track 3: transitions, 1 item\n"
     "  track 6: audio (channels 2), 1 item\n"
     "  track 8: left out: the list reads no track of this id and type, 1 item\n"
     "reels:\n"
     "  file 1: CAMERA1 -> CAMERA (collision)\n"
     "  file 2: CAMERA2 -> CAMERA (collision)\n"
     "  file 3: SPARE -> SPARE (unused)\n"
     "  file 9: (no reel) -> UND001 (unused)\n"
     "clips: 3\n"
     "transitions: 1 (DISS 1)\n"
     "speeds: none\n"
     "events: 3\n",
     "gvedl: warning: track 8 is neither video A (id 0), video B (id 1), the transition track (id 3), a "
     "superimpose nor an audio track: its 1 item is not in the EDL\n"
     "gvedl: warning: reel CAMERA1 and reel CAMERA2 are both written CAMERA in the EDL (its reel field "
     "holds 6 characters, in capitals): the edit controller cannot tell them apart\n"},
    {"cmx at the rate given", "l.edl", kCmx, "--frame-rate 25",
     "format: cmx3600\n"
     "frame rate: 25\n"
     "start: 01:00:00:00\n"
     "duration: 00:00:03:00 (75 frames)\n"
     "tracks:\n"
     "  track 1: video B, 2 items\n"
     "reels:\n"
     "  file 1: TAPE01 -> TAPE01\n"
     "  file 2: TAPE02 -> TAPE02\n"
     "clips: 2\n"
     "transitions: 0\n"
     "speeds: none\n"
     "events: 2\n",
     ""},
    {"cmx at the rate found", "l.edl", kCmx, "",
     "format: cmx3600\n"
     "frame rate: 30\n"
     "start: 01:00:00:00\n"
     "duration: 00:00:03:00 (90 frames)\n"
     "tracks:\n"
     "  track 1: video B, 2 items\n"
     "reels:\n"
     "  file 1: TAPE01 -> TAPE01\n"
     "  file 2: TAPE02 -> TAPE02\n"
     "clips: 2\n"
     "transitions: 0\n"
     "speeds: none\n"
     "events: 2\n",
     "gvedl: warning: l.edl: the list does not tell its frame rate: 24, 25 and 30 fit it alike; read at 30 "
     "(see --frame-rate)\n"},
    {"otio", "t.otio", kOtio, "",
     "format: otio\n"
     "frame rate: 30\n"
     "start: 01:00:00;00\n"
     "duration: 00:00:02:00 (60 frames)\n"
     "tracks:\n"
     "  track 1: video B, 1 item\n"
     "reels:\n"
     "  file 1: CAM1 -> CAM1\n"
     "clips: 1\n"
     "transitions: 0\n"
     "speeds: none\n"
     "events: 1\n",
     ""},
    {"gvg list", "l.edl", nullptr, "",
     "format: gvg\n"
     "frame rate: 30\n"
     "list: CUTS\n"
     "  events: 7, 01:00:00:00 to 01:00:16:00\n"
     "  reels: TAPE01, TAPE02, UND001, BLK, CAMERA, AUX\n"
     "  channels: V\n"
     "check: no problems\n",
     ""},
};

class InfoCommandTest : public CommandFolder {};

TEST_F(InfoCommandTest, TellsWhatEachFormatHolds) {
  for (const InfoCase& c : kCases) {
    SCOPED_TRACE(c.name);
    Put(c.file, c.text != nullptr ? c.text : ReadWholeFile(kData / "e2e/cuts/expected.edl"));
    // A settings folder of its own: the count takes no choice remembered elsewhere.
    EXPECT_EQ(Run(std::string("info ") + c.file + " --settings settings " + c.args), 0);
    EXPECT_EQ(output, c.output);
    EXPECT_EQ(errors, c.warnings);
  }
}

// The document's shape: the same facts as the lines, the reels with their
// source and shown text, the warnings with their kind; nothing on standard error.
TEST_F(InfoCommandTest, JsonHoldsTheSameFactsAndTheWarnings) {
  Put("p.json", kProject);
  ASSERT_EQ(Run("info p.json --json"), 0);
  EXPECT_EQ(errors, "");
  nlohmann::json info = nlohmann::json::parse(output);
  EXPECT_EQ(info["format"], "json");
  EXPECT_EQ(info["frameRate"], 25);
  EXPECT_EQ(info["start"], "01:00:00:00");
  EXPECT_EQ(info["duration"], "00:00:10:00");
  EXPECT_EQ(info["durationFrames"], 250);
  EXPECT_EQ(info["tracks"][3], nlohmann::json::parse(R"({"id": 6, "becomes": "audio", "channels": "2",
                                                          "items": 1})"));
  EXPECT_EQ(info["reels"][1], nlohmann::json::parse(R"({"file": 2, "source": "CAMERA2", "shown": "CAMERA",
                                                         "used": true, "collision": true})"));
  EXPECT_EQ(info["clips"], 3);
  EXPECT_EQ(info["transitions"], nlohmann::json::parse(R"({"count": 1, "codes": {"DISS": 1}})"));
  ASSERT_EQ(info["warnings"].size(), 2U);
  EXPECT_EQ(info["warnings"][1]["kind"], "reel-collision");
}

// The events and speeds of the hand-worked cases of each timeline format,
// as their expected lists hold them: one cut written in three formats
// (2 events: the cut, the dissolve), two clips at 50 % and 200 %.
TEST_F(InfoCommandTest, EventsAndSpeedsAreTheListsOwn) {
  const struct {
    const char* input;  // under tests/data
    const char* format;
    int events;
    const char* speeds;
  } kInputs[] = {
      {"xml/centre_dissolve/timeline.xml", "fcp7xml", 2, "{}"},
      {"xml/centre_dissolve/timeline.fcpxml", "fcpxml", 2, "{}"},
      {"xml/centre_dissolve/timeline.otio", "otio", 2, "{}"},
      {"xml/speeds/timeline.xml", "fcp7xml", 2, R"({"50": 1, "200": 1})"},
      {"xml/speeds/timeline.fcpxml", "fcpxml", 2, R"({"50": 1, "200": 1})"},
  };
  for (const auto& c : kInputs) {
    SCOPED_TRACE(c.input);
    ASSERT_EQ(Run("info --json --settings settings '" + (kData / c.input).string() + "'"), 0) << errors;
    nlohmann::json info = nlohmann::json::parse(output);
    EXPECT_EQ(info["format"], c.format);
    EXPECT_EQ(info["events"], c.events);
    EXPECT_EQ(info["eventsNote"], "");
    EXPECT_EQ(info["speeds"], nlohmann::json::parse(c.speeds));
  }
  // A GVG list through a pipe, and its document.
  ASSERT_EQ(Run("info - --json < '" + (kData / "e2e/cuts/expected.edl").string() + "'"), 0) << errors;
  nlohmann::json list = nlohmann::json::parse(output);
  EXPECT_EQ(list["format"], "gvg");
  EXPECT_EQ(list["list"]["events"], 7);
  EXPECT_EQ(list["list"]["recordSpan"],
            nlohmann::json::parse(R"({"from": "01:00:00:00", "to": "01:00:16:00"})"));
  EXPECT_EQ(list["bReel"], nullptr);
  EXPECT_EQ(list["check"], nlohmann::json::parse(R"({"problems": 0, "first": null})"));
  // Nothing is written, the remembered choices included.
  EXPECT_EQ(Names(), std::vector<std::string>{});
}

TEST_F(InfoCommandTest, AnInputThatCannotBeReadIsOneLineAndStatusTwo) {
  EXPECT_EQ(Run("info missing.json"), 2);
  EXPECT_EQ(errors, "gvedl: missing.json: cannot be read (No such file or directory)\n");
  Put("timeline.txt", kCmx);
  EXPECT_EQ(Run("info timeline.txt"), 2);
  EXPECT_EQ(Lines(errors), 1);
  EXPECT_EQ(output, "");
}

}  // namespace
