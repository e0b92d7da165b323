/*
 * Checks how a project in JSON is loaded: what is refused and with which message, what is let
 * through, and which chunks an accepted project turns into. LoadProjectText returns either a
 * project or a failure, and the file and layout loaders are checked for what they add to it. The
 * refusal tests build their JSON with small helpers and compare the start of the message. The tree
 * test walks the store by tag, id and position and compares the payloads byte by byte, so it fixes
 * the little-endian layout of each chunk it reads.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <variant>
#include <vector>

#include "app/project/ProjectLoader.h"

namespace {

/// The loader's message for `json`, or "" when it loads.
std::string Refusal(const std::string& json) {
  Result<LoadedProject> load = LoadProjectText(json, "p.json");
  auto* message = std::get_if<Failure>(&load);
  return message == nullptr ? "" : message->message;
}

/// A project of one track of `type` holding the given items (JSON text).
std::string OneTrack(const std::string& type, const std::string& items) {
  // The items go in as they stand, so several must already be separated by commas. The single
  // track makes the places predictable: the second item is always tracks[0].items[1]. The track
  // keeps id 0 whatever its type.
  return R"({"frameRate": 30, "tracks": [{"id": 0, "type": ")" + type + R"(", "items": [)" + items + "]}]}";
}

/// A project of `count` tracks of `type`.
std::string ManyTracks(const std::string& type, int count) {
  // The tracks have no items, so a refusal can only come from their number or type. Their ids
  // count up from 0.
  std::string tracks;
  for (int i = 0; i < count; ++i)
    tracks +=
        std::string(i == 0 ? "" : ",") + R"({"id": )" + std::to_string(i) + R"(, "type": ")" + type + "\"}";
  return R"({"frameRate": 25, "tracks": [)" + tracks + "]}";
}

// The length goes in as the room available and comes back as the size of the payload, to which the
// buffer is then cut. Comparing the result therefore checks the payload's length as well as its
// bytes.
std::vector<uint8_t> Payload(const ChunkStore& store, ChunkRef chunk) {
  std::vector<uint8_t> bytes(1024);
  int32_t length = static_cast<int32_t>(bytes.size());
  store.Read(chunk, bytes.data(), &length);
  bytes.resize(static_cast<size_t>(length));
  return bytes;
}

using Bytes = std::vector<uint8_t>;

}  // namespace

TEST(LoadProjectText, RefusesWithFilePlaceAndFault) {
  // An item of 50 frames, left open after "points": each case adds its list of points and the two
  // closing braces. The points must run from time 0 to time 50, whatever the item's start of 200.
  const std::string kCurveItem = R"({"clip": 1, "start": 200, "end": 250, "curve": {"max": 10, "points": )";
  // The places count in the order of the document, not in time: a third item from 50 to 150 is
  // reported as items[2] overlapping items[0]. Ends are exclusive, so an item ending at 101
  // overlaps one that starts at 100. File ids may be given as signed or unsigned 16-bit numbers,
  // -32768 to 65535, while clip ids stop at 32767. The limits on tracks are reported at the first
  // one too many, so the 101st superimpose track is tracks[100].
  const struct {
    const char* rule;
    std::string json;
    const char* message;  // everything after "p.json: "
  } kCases[] = {
      {"syntax error", "{\"frameRate\": 30,\n \"files\": [ }", "line 2, column 13: invalid JSON: "},
      {"empty file", "", "line 1, column 1: invalid JSON: "},
      {"bad UTF-8", "{\"frameRate\": 30, \"name\": \"\xff\"}", "line 1, column 28: invalid JSON: "},
      {"not an object", "[]", "top level: expected an object, found an array"},
      {"missing frame rate", "{}", "top level: missing required field \"frameRate\""},
      {"missing clip field", R"({"frameRate": 30, "clips": [{"id": 1, "file": 1}]})",
       "clips[0]: missing required field \"in\""},
      {"missing item field", OneTrack("video", R"({"clip": 1, "start": 0})"),
       "tracks[0].items[0]: missing required field \"end\""},
      {"unknown field", R"({"frameRate": 30, "files": [{"id": 1, "colour": "red"}]})",
       "files[0].colour: unknown field (the fields here are id, reel, timecode, module)"},
      {"unknown top field", R"({"frameRate": 30, "fps": 30})", "fps: unknown field"},
      {"string for integer", OneTrack("video", R"({"clip": 1, "start": 0, "end": "150"})"),
       "tracks[0].items[0].end: expected an integer, found a string"},
      {"fraction for integer", R"({"frameRate": 29.97})",
       "frameRate: expected an integer, found the number 29.97"},
      {"string for array", R"({"frameRate": 30, "files": "none"})",
       "files: expected an array, found a string"},
      {"number for flag",
       R"({"frameRate": 30, "files": [{"id": 1, "timecode": {"frames": 0, "dropFrame": 1}}]})",
       "files[0].timecode.dropFrame: expected true or false, found an integer"},
      {"frame rate 0", R"({"frameRate": 0})", "frameRate: 0 is outside the field's range 1 to 255"},
      {"frame rate 256", R"({"frameRate": 256})", "frameRate: 256 is outside the field's range 1 to 255"},
      {"file id", R"({"frameRate": 30, "files": [{"id": 65536}]})",
       "files[0].id: 65536 is outside the field's range -32768 to 65535"},
      {"clip id", R"({"frameRate": 30, "clips": [{"id": 32768, "file": 1, "in": 0}]})",
       "clips[0].id: 32768 is outside the field's range -32768 to 32767"},
      {"in point", R"({"frameRate": 30, "clips": [{"id": 1, "file": 1, "in": 2147483648}]})",
       "clips[0].in: 2147483648 is outside the field's range -2147483648 to 2147483647"},
      {"speed", R"({"frameRate": 30, "clips": [{"id": 1, "file": 1, "in": 0, "speed": -32769}]})",
       "clips[0].speed: -32769 is outside the field's range -32768 to 32767"},
      {"huge integer", R"({"frameRate": 18446744073709551615})",
       "frameRate: 18446744073709551615 is outside the field's range 1 to 255"},
      {"end equals start", OneTrack("video", R"({"clip": 1, "start": 10, "end": 10})"),
       "tracks[0].items[0].end: end 10 is not greater than start 10"},
      {"end before start", OneTrack("video", R"({"clip": 1, "start": 10, "end": 5})"),
       "tracks[0].items[0].end: end 5 is not greater than start 10"},
      {"negative start", OneTrack("video", R"({"clip": 1, "start": -1, "end": 5})"),
       "tracks[0].items[0].start: start -1 is negative"},
      {"overlap out of order",
       OneTrack("video", R"({"clip": 1, "start": 0, "end": 100}, {"clip": 1, "start": 200, "end": 300},
                            {"clip": 1, "start": 50, "end": 150})"),
       "tracks[0].items[2]: overlaps tracks[0].items[0] (frames 0 to 100); a track plays one clip at a time"},
      {"overlap, later item first in time",
       OneTrack("audio", R"({"clip": 1, "start": 100, "end": 150}, {"clip": 1, "start": 0, "end": 101})"),
       "tracks[0].items[1]: overlaps tracks[0].items[0] (frames 100 to 150)"},
      {"overlap inside",
       OneTrack("video", R"({"clip": 1, "start": 0, "end": 300}, {"clip": 2, "start": 100, "end": 150})"),
       "tracks[0].items[1]: overlaps tracks[0].items[0] (frames 0 to 300)"},
      {"clip id -1", R"({"frameRate": 30, "clips": [{"id": -1, "file": 1, "in": 0}]})",
       "clips[0].id: clip id -1 is reserved by the host"},
      {"item clip -1", OneTrack("video", R"({"clip": -1, "start": 0, "end": 5})"),
       "tracks[0].items[0].clip: clip id -1 is reserved by the host"},
      {"code of 3 bytes",
       OneTrack("transition", R"({"clip": 5, "start": 0, "end": 5, "effect": {"code": "DIS"}})"),
       "tracks[0].items[0].effect.code: \"DIS\" is 3 bytes; an effect code is exactly 4"},
      {"code of 5 bytes",
       OneTrack("transition", R"({"clip": 5, "start": 0, "end": 5, "effect": {"code": "DISSO"}})"),
       "tracks[0].items[0].effect.code: \"DISSO\" is 5 bytes; an effect code is exactly 4"},
      {"point with a fraction", OneTrack("superimpose", kCurveItem + "[[0, 0], [50, 1.5]]}}"),
       "tracks[0].items[0].curve.points[1]: a curve point is a pair of integers [time, level], found "
       "[50,1.5]"},
      {"point of three", OneTrack("superimpose", kCurveItem + "[[0, 0, 1], [50, 1]]}}"),
       "tracks[0].items[0].curve.points[0]: a curve point is a pair of integers [time, level], found "
       "[0,0,1]"},
      {"point not an array", OneTrack("audio", kCurveItem + "[0, [50, 1]]}}"),
       "tracks[0].items[0].curve.points[0]: a curve point is a pair of integers [time, level], found 0"},
      {"level too wide", OneTrack("audio", kCurveItem + "[[0, 0], [50, 32768]]}}"),
       "tracks[0].items[0].curve.points[1][1]: 32768 is outside the field's range -32768 to 32767"},
      {"one point", OneTrack("superimpose", kCurveItem + "[[0, 10]]}}"),
       "tracks[0].items[0].curve.points: a curve needs at least two points, found 1"},
      {"times backwards", OneTrack("superimpose", kCurveItem + "[[0, 0], [30, 10], [20, 10], [50, 0]]}}"),
       "tracks[0].items[0].curve.points[2][0]: time 20 goes back before the previous point's 30"},
      {"first point late", OneTrack("superimpose", kCurveItem + "[[5, 0], [50, 0]]}}"),
       "tracks[0].items[0].curve.points[0][0]: the first point must be at time 0, found 5"},
      {"last point short", OneTrack("audio", kCurveItem + "[[0, 0], [40, 0]]}}"),
       "tracks[0].items[0].curve.points[1][0]: the last point must be at the item's length 50 (end - start), "
       "found 40"},
      {"curve without max",
       OneTrack("audio", R"({"clip": 1, "start": 0, "end": 5, "curve": {"points": []}})"),
       "tracks[0].items[0].curve: missing required field \"max\""},
      {"curve on video", OneTrack("video", R"({"clip": 1, "start": 0, "end": 5, "curve": null})"),
       "tracks[0].items[0].curve: only superimpose and audio items have curve"},
      {"effect on superimpose", OneTrack("superimpose", R"({"clip": 1, "start": 0, "end": 5, "effect": {}})"),
       "tracks[0].items[0].effect: only transition items have effect"},
      {"key type on audio", OneTrack("audio", R"({"clip": 1, "start": 0, "end": 5, "keyType": 1})"),
       "tracks[0].items[0].keyType: only superimpose items have keyType"},
      {"channels on video", R"({"frameRate": 30, "tracks": [{"id": 0, "type": "video", "channels": 3}]})",
       "tracks[0].channels: only audio tracks have channels"},
      {"track type", R"({"frameRate": 30, "tracks": [{"id": 0, "type": "title"}]})",
       "tracks[0].type: unknown track type \"title\" (video, transition, superimpose or audio)"},
      {"reel of 17 bytes", R"({"frameRate": 30, "files": [{"id": 1, "reel": "ABCDEFGHIJKLMNOPQ"}]})",
       "files[0].reel: \"ABCDEFGHIJKLMNOPQ\" is 17 bytes in the 8-bit character set; at most 16 fit"},
      {"time code form", R"({"frameRate": 30, "files": [{"id": 1, "timecode": "10:00"}]})",
       "files[0].timecode: \"10:00\" is not a time code of the form HH:MM:SS:FF"},
      {"time code text", R"({"frameRate": 30, "files": [{"id": 1, "timecode": "ten o'clock"}]})",
       "files[0].timecode: \"ten o'clock\" is not a time code of the form HH:MM:SS:FF"},
      {"hours", R"({"frameRate": 30, "files": [{"id": 1, "timecode": "24:00:00:00"}]})",
       "files[0].timecode: \"24:00:00:00\": hours must be 0 to 23"},
      {"minutes", R"({"frameRate": 30, "files": [{"id": 1, "timecode": "00:60:00:00"}]})",
       "files[0].timecode: \"00:60:00:00\": minutes must be 0 to 59"},
      {"seconds", R"({"frameRate": 30, "files": [{"id": 1, "timecode": "00:00:60:00"}]})",
       "files[0].timecode: \"00:00:60:00\": seconds must be 0 to 59"},
      {"frames at 25", R"({"frameRate": 25, "files": [{"id": 1, "timecode": "00:00:00:25"}]})",
       "files[0].timecode: \"00:00:00:25\": frames must be 0 to 24"},
      {"time code type", R"({"frameRate": 30, "files": [{"id": 1, "timecode": 1800}]})",
       "files[0].timecode: expected a time code text or an object, found an integer"},
      {"101 superimpose tracks", ManyTracks("superimpose", 101),
       "tracks[100]: more than 100 superimpose tracks"},
      {"103 audio tracks", ManyTracks("audio", 103), "tracks[102]: more than 102 audio tracks"},
  };
  for (const auto& c : kCases) {
    std::string message = Refusal(c.json);
    // rfind from position 0 matches only at the start, so this is a test for a prefix. A case may
    // thus leave out the end of a message, such as the parser's own wording after "invalid JSON:
    // ".
    EXPECT_EQ(message.rfind(std::string("p.json: ") + c.message, 0), 0u) << c.rule << "\n  got: " << message;
  }
}

// These inputs look wrong but must load. Ids may be repeated or match nothing, a channel mask may
// be 0, a level may exceed the curve's max, and two points may share one time, as the two at 5 do.
// An item may start on the very frame where another ends. The last time code at 24 frames a second
// is 23:59:59:23.
TEST(LoadProjectText, AcceptsWhatAHostCouldWrite) {
  const struct {
    const char* what;
    std::string json;
  } kCases[] = {
      {"items touching, in any order",
       OneTrack("video", R"({"clip": 1, "start": 100, "end": 200}, {"clip": 1, "start": 0, "end": 100})")},
      {"clip and file ids that match nothing, duplicates",
       R"({"frameRate": 30, "files": [{"id": 7}, {"id": 7}], "clips": [{"id": 3, "file": 99, "in": 0},
           {"id": 3, "file": 7, "in": 5}], "tracks": [{"id": 0, "type": "video", "items": [{"clip": 42, "start": 0, "end": 1}]}]})"},
      {"audio mask 0 and levels above max",
       R"({"frameRate": 30, "tracks": [{"id": 6, "type": "audio", "channels": 0, "items": [
           {"clip": 1, "start": 0, "end": 10, "curve": {"max": 20, "points": [[0, 0], [5, 25], [5, 0], [10, 0]]}}]}]})"},
      {"the widths' extremes",
       R"({"frameRate": 255, "timelineEnd": -2147483648, "files": [{"id": -32768}, {"id": 65535}],
           "clips": [{"id": -32768, "file": 65535, "in": -2147483648, "speed": 32767}]})"},
      {"16 characters that are 32 bytes of UTF-8",
       R"({"frameRate": 30, "files": [{"id": 1, "reel": "ÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄ"}]})"},
      {"100 superimpose tracks", ManyTracks("superimpose", 100)},
      {"102 audio tracks", ManyTracks("audio", 102)},
      {"a last time code", R"({"frameRate": 24, "files": [{"id": 1, "timecode": "23:59:59:23"}]})"},
  };
  for (const auto& c : kCases) EXPECT_EQ(Refusal(c.json), "") << c.what;
}

TEST(LoadProjectText, BuildsTheChunkTree) {
  // One document covers each kind of track, with and without its optional parts. The clip 5 that
  // the transitions name is not among the clips, and that does not stop the load.
  Result<LoadedProject> load = LoadProjectText(R"({
    "frameRate": 30,
    "timelineEnd": 1000,
    "files": [
      { "id": 1, "reel": "TAPE01", "timecode": "00:10:00:00" },
      { "id": 2, "timecode": { "frames": 36000, "dropFrame": true } },
      { "id": 3, "timecode": "01:00:00;00" },
      { "id": 9, "module": "Dissolve.fx" }
    ],
    "clips": [ { "id": 1, "file": 1, "in": 300 }, { "id": 2, "file": 2, "in": 0, "speed": 50 } ],
    "tracks": [
      { "id": 0, "type": "video", "items": [ { "clip": 1, "start": 0, "end": 150 } ] },
      { "id": 3, "type": "transition", "items": [
          { "clip": 5, "start": 140, "end": 170, "effect": { "code": "DISS", "toVideoA": true } },
          { "clip": 5, "start": 200, "end": 210, "effect": {} } ] },
      { "id": 4, "type": "superimpose", "items": [
          { "clip": 1, "start": 200, "end": 250, "keyType": 3,
            "curve": { "max": 10, "points": [[0, 0], [10, 10], [40, 10], [50, 0]] } },
          { "clip": 1, "start": 300, "end": 360 } ] },
      { "id": 6, "type": "audio", "channels": 3, "items": [
          { "clip": 1, "start": 0, "end": 150, "curve": null }, { "clip": 1, "start": 150, "end": 180 } ] }
    ]
  })",
                                               "/somewhere/proj1.json");
  // The message is read only when the assertion fails, and then the result does hold a Failure; on
  // success the std::get is not evaluated.
  ASSERT_TRUE(std::holds_alternative<LoadedProject>(load)) << std::get<Failure>(load).message;
  LoadedProject& project = std::get<LoadedProject>(load);
  const ChunkStore& s = *project.store;
  // The document gives no name, so the project takes it from the path, without folder and
  // extension.
  EXPECT_EQ(project.name, "proj1");
  EXPECT_EQ(project.frameRate, 30);

  ChunkRef blok = s.Root();
  EXPECT_EQ(s.TagOf(blok).chars[0], 'B');
  // The last four bytes are the timeline end: 1000 is 0x3E8, stored low byte first as E8 03 00 00.
  EXPECT_EQ(Payload(s, blok), (Bytes{0, 0, 0, 0, 0xE8, 0x03, 0, 0}));
  // Find takes an id and then a position, with -1 for the one that is not used. The three lists
  // are sought by id 0, and the files further down by position. A chunk that is not there gives 0.
  ChunkRef trkb = s.Find(MakeTag("TRKB"), 0, -1, blok);
  ChunkRef clpb = s.Find(MakeTag("CLPB"), 0, -1, blok);
  ChunkRef filb = s.Find(MakeTag("FILB"), 0, -1, blok);
  // The searches below start from these three chunks, so the test stops here if one is absent.
  ASSERT_NE(trkb, 0);
  ASSERT_NE(clpb, 0);
  ASSERT_NE(filb, 0);

  // Files: in array order, reel as given, TIMB of frames, drop-frame byte and the rate.
  ASSERT_EQ(s.Count(MakeTag("FILE"), filb), 4);
  ChunkRef file1 = s.Find(MakeTag("FILE"), -1, 0, filb);
  EXPECT_EQ(s.IdOf(file1), 1);
  // The reel is stored without padding or a closing zero, unlike the module name further down.
  EXPECT_EQ(Payload(s, s.Find(MakeTag("REEL"), 0, -1, file1)), (Bytes{'T', 'A', 'P', 'E', '0', '1'}));
  // Ten minutes are 10 * 60 * 30 = 18000 frames, or 0x4650, stored as 50 46 00 00. Then come 0 for
  // no drop-frame and 30 for the rate.
  EXPECT_EQ(Payload(s, s.Find(MakeTag("TIMB"), 0, -1, file1)), (Bytes{0x50, 0x46, 0, 0, 0, 30}));  // 18000
  ChunkRef file2 = s.Find(MakeTag("FILE"), -1, 1, filb);
  // A file without a reel gets no REEL chunk at all, not an empty one.
  EXPECT_EQ(s.Find(MakeTag("REEL"), 0, -1, file2), 0);
  // Given as an object, the frames are stored as they are, with no drop-frame arithmetic: 36000 is
  // 0x8CA0. The fifth byte is 1 because dropFrame is true.
  EXPECT_EQ(Payload(s, s.Find(MakeTag("TIMB"), 0, -1, file2)), (Bytes{0xA0, 0x8C, 0, 0, 1, 30}));  // 36000
  // 01:00:00;00 is 108000 frames less two for each of the 54 minutes not divisible by ten.
  ChunkRef file3 = s.Find(MakeTag("FILE"), -1, 2, filb);
  // The semicolon before the frames is what marks the text as drop-frame and sets the fifth byte.
  // 108000 - 2 * 54 = 107892, which is 0x1A574.
  EXPECT_EQ(Payload(s, s.Find(MakeTag("TIMB"), 0, -1, file3)),
            (Bytes{0x74, 0xA5, 0x01, 0, 1, 30}));  // 107892
  ChunkRef file9 = s.Find(MakeTag("FILE"), -1, 3, filb);
  EXPECT_EQ(s.IdOf(file9), 9);
  // The module name ends in a zero byte, which counts towards the payload's length.
  EXPECT_EQ(Payload(s, s.Find(MakeTag("DOSF"), 0, -1, file9)),
            (Bytes{'D', 'i', 's', 's', 'o', 'l', 'v', 'e', '.', 'f', 'x', 0}));

  // Clips: 16-bit file, 32-bit in point, 4 zero bytes; RATE only with a speed.
  ChunkRef clip1 = s.Find(MakeTag("CLIP"), 1, -1, clpb);
  // File 1 is stored as 01 00 and the in point 300, or 0x12C, as 2C 01 00 00.
  EXPECT_EQ(Payload(s, clip1), (Bytes{1, 0, 0x2C, 0x01, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(s.Find(MakeTag("RATE"), 0, -1, clip1), 0);
  // The speed is a 16-bit number in a child chunk of the clip, so a clip without one is told apart
  // by the missing chunk and not by a special value.
  EXPECT_EQ(Payload(s, s.Find(MakeTag("RATE"), 0, -1, s.Find(MakeTag("CLIP"), 2, -1, clpb))), (Bytes{50, 0}));

  // Tracks in array order, with their ids and kinds.
  ASSERT_EQ(s.Count(MakeTag("TRAK"), trkb), 4);
  ChunkRef video = s.Find(MakeTag("TRAK"), -1, 0, trkb);
  // FSUP and FAUD are what mark a track as superimpose or audio, so a video track must have
  // neither.
  EXPECT_EQ(s.Find(MakeTag("FSUP"), -1, 0, video), 0);
  EXPECT_EQ(s.Find(MakeTag("FAUD"), -1, 0, video), 0);
  ChunkRef trec = s.Find(MakeTag("TREC"), -1, 0, video);
  // An item holds a 16-bit clip id, then start and end as 32-bit frames: clip 1, from 0 to 150.
  EXPECT_EQ(Payload(s, trec), (Bytes{1, 0, 0, 0, 0, 0, 150, 0, 0, 0}));
  // A video item gets no curve, not even the default one that superimpose and audio items receive
  // below.
  EXPECT_EQ(s.Find(MakeTag("RBND"), 0, -1, trec), 0);

  ChunkRef transition = s.Find(MakeTag("TRAK"), 3, -1, trkb);
  ChunkRef fxop = s.Find(MakeTag("FXOP"), 0, -1, s.Find(MakeTag("TREC"), -1, 0, transition));
  // The second byte is the toVideoA flag. The effect's code is not in this payload but in a child
  // chunk.
  EXPECT_EQ(Payload(s, fxop), (Bytes{0, 1, 0, 0, 0, 0}));
  EXPECT_EQ(Payload(s, s.Find(MakeTag("FXDF"), 0, -1, fxop)), (Bytes{'D', 'I', 'S', 'S'}));
  ChunkRef bareFxop = s.Find(MakeTag("FXOP"), 0, -1, s.Find(MakeTag("TREC"), -1, 1, transition));
  // An empty effect object still makes an FXOP chunk, with its flag 0 and without a child for the
  // code.
  EXPECT_EQ(Payload(s, bareFxop), (Bytes{0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(s.Find(MakeTag("FXDF"), 0, -1, bareFxop), 0);

  ChunkRef superimpose = s.Find(MakeTag("TRAK"), 4, -1, trkb);
  EXPECT_NE(s.Find(MakeTag("FSUP"), -1, 0, superimpose), 0);
  ChunkRef key = s.Find(MakeTag("TREC"), -1, 0, superimpose);
  // The key type is a 16-bit number in a chunk of its own, which an item without keyType does not
  // get.
  EXPECT_EQ(Payload(s, s.Find(MakeTag("OVER"), 0, -1, key)), (Bytes{3, 0}));
  ChunkRef band = s.Find(MakeTag("RBND"), 0, -1, key);
  // The band's own payload is the curve's max as a 16-bit number; the points are its children, in
  // the order of the document.
  EXPECT_EQ(Payload(s, band), (Bytes{10, 0}));
  ASSERT_EQ(s.Count(MakeTag("RPNT"), band), 4);
  // A point is a 32-bit time and a 16-bit level. Times count from the item's start, so the last
  // point of the item from 200 to 250 is at 50.
  EXPECT_EQ(Payload(s, s.Find(MakeTag("RPNT"), -1, 1, band)), (Bytes{10, 0, 0, 0, 10, 0}));
  EXPECT_EQ(Payload(s, s.Find(MakeTag("RPNT"), -1, 3, band)), (Bytes{50, 0, 0, 0, 0, 0}));
  // Without a curve: fully opaque over the item's 60 frames.
  ChunkRef plainKey = s.Find(MakeTag("TREC"), -1, 1, superimpose);
  EXPECT_EQ(s.Find(MakeTag("OVER"), 0, -1, plainKey), 0);
  ChunkRef defaultBand = s.Find(MakeTag("RBND"), 0, -1, plainKey);
  EXPECT_EQ(Payload(s, defaultBand), (Bytes{10, 0}));
  // The default needs two points, both at level 10 of 10, at time 0 and at 360 - 300 = 60.
  ASSERT_EQ(s.Count(MakeTag("RPNT"), defaultBand), 2);
  EXPECT_EQ(Payload(s, s.Find(MakeTag("RPNT"), -1, 0, defaultBand)), (Bytes{0, 0, 0, 0, 10, 0}));
  EXPECT_EQ(Payload(s, s.Find(MakeTag("RPNT"), -1, 1, defaultBand)), (Bytes{60, 0, 0, 0, 10, 0}));

  ChunkRef audio = s.Find(MakeTag("TRAK"), 6, -1, trkb);
  ChunkRef faud = s.Find(MakeTag("FAUD"), -1, 0, audio);
  // The channel mask sits one level deeper, below the FAUD chunk that marks the track as audio.
  EXPECT_EQ(Payload(s, s.Find(MakeTag("AMAP"), -1, 0, faud)), (Bytes{3, 0}));
  // An explicit null is not the same as leaving the curve out: null gives no band, while the next
  // item, which has no curve field, gets the default one.
  EXPECT_EQ(s.Find(MakeTag("RBND"), 0, -1, s.Find(MakeTag("TREC"), -1, 0, audio)), 0);  // null: no curve
  // Without a curve: 0 dB (level 10 of 20) over the item's 30 frames.
  ChunkRef gain = s.Find(MakeTag("RBND"), 0, -1, s.Find(MakeTag("TREC"), -1, 1, audio));
  EXPECT_EQ(Payload(s, gain), (Bytes{20, 0}));
  // The item runs from 150 to 180, so its last point is at time 30.
  EXPECT_EQ(Payload(s, s.Find(MakeTag("RPNT"), -1, 1, gain)), (Bytes{30, 0, 0, 0, 10, 0}));
}

// A name in the document wins over the one from the path, and the project returns it in UTF-8, as
// it was written.
TEST(LoadProjectText, NamesAndDefaults) {
  Result<LoadedProject> named = LoadProjectText(R"({"name": "Première", "frameRate": 25})", "x.json");
  ASSERT_TRUE(std::holds_alternative<LoadedProject>(named));
  EXPECT_EQ(std::get<LoadedProject>(named).name, "Première");

  Result<LoadedProject> bare = LoadProjectText(R"({"frameRate": 24})", "C:\\work\\cut.v2.json");
  ASSERT_TRUE(std::holds_alternative<LoadedProject>(bare));
  LoadedProject& project = std::get<LoadedProject>(bare);
  // Only the last extension is dropped, so cut.v2.json keeps its .v2, and a backslash ends a
  // folder's name as a slash does.
  EXPECT_EQ(project.name, "cut.v2");
  const ChunkStore& s = *project.store;
  // Without a timelineEnd the end is stored as 0.
  EXPECT_EQ(Payload(s, s.Root()), (Bytes{0, 0, 0, 0, 0, 0, 0, 0}));
  // The three list chunks are made even when the document has none of the lists, so a search for
  // them succeeds in an empty project too.
  for (const char* top : {"TRKB", "CLPB", "FILB"}) {
    ChunkTag tag{{top[0], top[1], top[2], top[3]}};
    EXPECT_NE(s.Find(tag, 0, -1, s.Root()), 0) << top;
  }

  // Reel names are stored in the 8-bit set: 16 characters of two UTF-8 bytes each fit.
  Result<LoadedProject> wide =
      LoadProjectText(R"({"frameRate": 30, "files": [{"id": 1, "reel": "ÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄ"}]})", "w.json");
  ASSERT_TRUE(std::holds_alternative<LoadedProject>(wide));
  const ChunkStore& w = *std::get<LoadedProject>(wide).store;
  ChunkRef file = w.Find(MakeTag("FILE"), -1, 0, w.Find(MakeTag("FILB"), 0, -1, w.Root()));
  // Each of the 16 letters is one byte, 0xC4, in Windows-1252. The limit on a reel applies to
  // these bytes and not to the 32 of the UTF-8 text.
  EXPECT_EQ(Payload(w, w.Find(MakeTag("REEL"), 0, -1, file)), Bytes(16, 0xC4));
}

TEST(LoadProjectFile, ReadsTheFileOrSaysWhyNot) {
  std::string path = ::testing::TempDir() + "loader_test_project.json";
  {
    // The stream is closed at the end of this block, which writes the text out before the file is
    // loaded.
    std::ofstream out(path);
    out << R"({"frameRate": 25, "timelineEnd": 7})";
  }
  Result<LoadedProject> load = LoadProjectFile(path);
  ASSERT_TRUE(std::holds_alternative<LoadedProject>(load));
  EXPECT_EQ(std::get<LoadedProject>(load).name, "loader_test_project");
  // Once removed, the same path serves as the missing file of the next check.
  std::remove(path.c_str());

  Result<LoadedProject> missing = LoadProjectFile(path);
  ASSERT_TRUE(std::holds_alternative<Failure>(missing));
  // The reason in brackets is the system's own wording for a missing file.
  EXPECT_EQ(std::get<Failure>(missing).message, path + ": cannot be read (No such file or directory)");

  // A path can exist and still be no file, so a folder has its own message.
  Result<LoadedProject> folder = LoadProjectFile(::testing::TempDir());
  ASSERT_TRUE(std::holds_alternative<Failure>(folder));
  EXPECT_NE(std::get<Failure>(folder).message.find("is a folder"), std::string::npos);
}

TEST(LoadProjectText, RefusesTextThatWouldForgeOrLoseAndQuotesItShort) {
  // Values are quoted with control characters written as escapes and with long text cut after 40
  // characters, followed by its full length. In the syntax error case the opening quote, 1000
  // letters and the bad byte make the 1,002 characters reported; the 40 shown are the quote and 39
  // letters. The integer 18446744073709551616 is one more than 64 bits hold, so it is refused at
  // its line and column, while 18446744073709551615 in the earlier test is still read and gets the
  // field's range message.
  const struct {
    const char* rule;
    std::string json;
    std::string message;  // everything after "p.json: "
  } kCases[] = {
      {"LF in a reel", R"({"frameRate": 30, "files": [{"id": 1, "reel": "A\nB"}]})",
       R"(files[0].reel: "A\nB" holds the control character \n, which no text of an EDL may)"},
      {"NUL in the name", R"({"frameRate": 30, "name": "a\u0000b"})",
       R"(name: "a\x00b" holds the control character \x00)"},
      {"C1 control in a module", R"({"frameRate": 30, "files": [{"id": 1, "module": "a\u0085.fx"}]})",
       R"(files[0].module: "a\u0085.fx" holds the control character \u0085)"},
      {"emoji in a reel", R"({"frameRate": 30, "files": [{"id": 1, "reel": "TAPE\ud83c\udfac"}]})",
       "files[0].reel: \"TAPE\U0001F3AC\" holds the character U+1F3AC \U0001F3AC, which the EDL's 8-bit "
       "character set (Windows-1252) does not"},
      {"Cyrillic in the name", R"({"frameRate": 30, "name": "Ж"})",
       "name: \"Ж\" holds the character U+0416 Ж"},
      {"a repeated key", R"({"frameRate": 30, "frameRate": 30})",
       "frameRate: repeated key; a field may be given once"},
      {"a repeated key deep down",
       OneTrack("audio", R"({"clip": 1, "start": 0, "end": 5, "curve": {"max": 1, "max": 2, "points": []}})"),
       "tracks[0].items[0].curve.max: repeated key"},
      {"a key with a line end", R"({"frameRate": 30, "a\nb": 1})", R"(a\nb: unknown field)"},
      {"a long value",
       R"({"frameRate": 30, "files": [{"id": 1, "timecode": ")" + std::string(5000, '1') + "\"}]}",
       "files[0].timecode: \"" + std::string(40, '1') +
           "...\" (5,000 characters) is not a time code of the form HH:MM:SS:FF"},
      {"a long curve point",
       OneTrack("audio", R"({"clip": 1, "start": 0, "end": 5, "curve": {"max": 1, "points": [[)" +
                             std::string(20000, '[') + std::string(20000, ']') + "]]}})"),
       "line 1, column 189: arrays and objects nested deeper than 64 levels"},
      {"a wide curve point",
       OneTrack("audio", R"({"clip": 1, "start": 0, "end": 5, "curve": {"max": 1, "points": [[)" +
                             std::string(9999, '1') + "]]}})"),
       "line 1, column 10131: invalid JSON: number overflow parsing \"" + std::string(40, '1') +
           "...\" (9,999 characters)"},
      {"a point of many strings", OneTrack("audio", R"({"clip": 1, "start": 0, "end": 5, "curve": {"max": 1,
           "points": [[0, "x\ny", "abcdefghijklmnopqrstuvwxyz", 4, 5, 6], [5, 0]]}})"),
       R"(tracks[0].items[0].curve.points[0]: a curve point is a pair of integers [time, level], found [0,"x\ny","abcdefghijklmnopqrstuvwxyz",4...)"},
      {"a huge integer", R"({"frameRate": 18446744073709551616})",
       R"(line 1, column 15: the number "18446744073709551616" is too large for any field)"},
      {"a syntax error quotes its token short",
       "{\"frameRate\": 30, \"x\": \"" + std::string(1000, 'a') + "\xff\"}",
       "line 1, column 1025: invalid JSON: syntax error while parsing value - invalid string: ill-formed "
       "UTF-8 "
       "byte; last read: \"\\\"" +
           std::string(39, 'a') + "...\" (1,002 characters)"},
      // Found by the fuzzer: the token itself holds "'; expected", which once
      // ended the quote early and left the rest of the token uncut.
      {"a syntax error whose token holds the parser's own words",
       "\":::+'; expected+" + std::string(300, '\x7f'),
       R"(line 1, column 318: invalid JSON: syntax error while parsing value - invalid string: missing )"
       R"(closing quote; last read: "\":::+'; expected+\x7F)"},
  };
  for (const auto& c : kCases) {
    std::string message = Refusal(c.json);
    EXPECT_EQ(message.rfind("p.json: " + c.message, 0), 0u) << c.rule << "\n  got: " << message;
    // A line end in the input must not break the message in two, so it has to come out escaped,
    // even in a key.
    EXPECT_EQ(message.find('\n'), std::string::npos) << c.rule;
    // The message must stay short however long the input is; one case holds 40,000 brackets.
    EXPECT_LT(message.size(), 280u) << c.rule;
  }
}

TEST(LoadProjectText, NestingUpToTheLimitLoads) {
  // 64 levels: the top object, then an unknown field's 63 arrays, which the
  // loader reaches only after the parser.
  std::string json = R"({"frameRate": 30, "deep": )" + std::string(63, '[') + std::string(63, ']') + "}";
  // The refusal for an unknown field shows that the parser let the nesting pass and the loader
  // reached the field.
  EXPECT_EQ(Refusal(json).rfind("p.json: deep: unknown field", 0), 0u) << Refusal(json);
  // One more array makes 65 levels with the top object, and the depth is now refused before the
  // unknown field is noticed.
  json = R"({"frameRate": 30, "deep": )" + std::string(64, '[') + std::string(64, ']') + "}";
  EXPECT_NE(Refusal(json).find("nested deeper than 64 levels"), std::string::npos);
}

// The layout's document is ours, not the user's: its refusal names the
// input the user gave and says whose fault it is.
TEST(LoadLaidOutProject, ARefusalIsAnInternalErrorNamingTheInput) {
  // The text is valid JSON, so it is the loader that refuses it. Its place and fault are kept in
  // brackets, with the file name in front instead of inside them.
  Result<LoadedProject> refused = LoadLaidOutProject(R"({"frameRate": 30, "tracks": 3})", "cut.otio");
  ASSERT_TRUE(std::holds_alternative<Failure>(refused));
  EXPECT_EQ(std::get<Failure>(refused).message,
            "cut.otio: internal error: the layout of this timeline made a project that the loader refuses "
            "(tracks: expected an array, found an integer)");
  // A document the loader accepts comes through as an ordinary project.
  Result<LoadedProject> loaded = LoadLaidOutProject(R"({"frameRate": 25})", "cut.otio");
  ASSERT_TRUE(std::holds_alternative<LoadedProject>(loaded));
  EXPECT_EQ(std::get<LoadedProject>(loaded).frameRate, 25);
}
