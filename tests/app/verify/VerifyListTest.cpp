/*
 * Writes small projects as JSON and edit lists as text, loads both, and checks which differences
 * VerifyList reports between what the timeline plays and what the list plays. Project builds the
 * JSON, and Line, KeyedLines and WipeLines build the list. Verify takes the two texts through
 * loading, reading and comparing, and Described shortens the result to strings a table can hold.
 * The shared timelines and lines must agree with each other: at 30 fps record frame 0 is
 * 01:00:00:00 and frame 150 is 01:00:05:00, so moving one means moving its counterpart and the
 * expected spans.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/lists/ReadGvgList.h"
#include "app/project/ProjectLoader.h"
#include "app/verify/ListPlays.h"
#include "app/verify/TimelinePlays.h"
#include "app/verify/VerifyList.h"
#include "tests/support/GvgListText.h"

namespace {

// Verify puts this before the records it is given, so the lists in the tests hold only event lines
// and notes.
constexpr const char* kHeading = "\r\nLIST\r\nSMPTE FRAME CODE\r\n\r\n";

/// A project at 30 fps: TAPE01 from 00:10:00:00, TAPE02 from 00:20:00:00,
/// KEY05 from 00:50:00:00, SND from 00:05:00:00, an effect module, with `clips` and `tracks`.
std::string Project(const std::string& clips, const std::string& tracks) {
  // `clips` is spliced in straight after the last clip, so it must be empty or begin with a comma;
  // `tracks` opens its own array and must not. Clips 1 to 8 carry the id of their file and start
  // at its first frame, so frame 60 of clip 1 is 00:10:02:00. Clip 9 names a file that the project
  // does not have; the plain transitions use it. CAMERAROLL6 and CAMERAROLL7 agree in their first
  // six characters, which the shared reel case relies on.
  return R"({"name": "t", "frameRate": 30, "files": [
    {"id": 1, "reel": "TAPE01", "timecode": "00:10:00:00"},
    {"id": 2, "reel": "TAPE02", "timecode": "00:20:00:00"},
    {"id": 5, "reel": "KEY05", "timecode": "00:50:00:00"},
    {"id": 6, "reel": "SND", "timecode": "00:05:00:00"},
    {"id": 7, "reel": "CAMERAROLL6", "timecode": "00:06:00:00"},
    {"id": 8, "reel": "CAMERAROLL7", "timecode": "00:07:00:00"},
    {"id": 10, "module": "C:\\FX\\Ripple.fx"}],
    "clips": [{"id": 1, "file": 1, "in": 0}, {"id": 2, "file": 2, "in": 0}, {"id": 5, "file": 5, "in": 0},
              {"id": 6, "file": 6, "in": 0}, {"id": 7, "file": 7, "in": 0}, {"id": 8, "file": 8, "in": 0},
              {"id": 9, "file": 99, "in": 0})" +
         clips + R"(], "tracks": [)" + tracks + "]}";
}

// The timelines of the table. Record frames 0-150 are 01:00:00:00 to 01:00:05:00.
const std::string kTwoCuts = R"({"id": 0, "type": "video", "items": [{"clip": 1, "start": 0, "end": 150}]},
    {"id": 1, "type": "video", "items": [{"clip": 2, "start": 150, "end": 300}]})";
// TAPE01 runs on to frame 180, 30 frames past the start of TAPE02 at 150. The transition covers
// just that overlap, which the list writes as a duration of 030. toVideoA is false because the
// incoming clip lies on video B.
const std::string kDissolve = R"({"id": 0, "type": "video", "items": [{"clip": 1, "start": 0, "end": 180}]},
    {"id": 1, "type": "video", "items": [{"clip": 2, "start": 150, "end": 300}]},
    {"id": 3, "type": "transition", "items": [{"clip": 9, "start": 150, "end": 180,
      "effect": {"code": "DISS", "toVideoA": false}}]})";
// Only the effect code differs from kDissolve, so a difference between the two in the tests comes
// from the kind of transition and not from its place or length.
const std::string kWipe3 = R"({"id": 0, "type": "video", "items": [{"clip": 1, "start": 0, "end": 180}]},
    {"id": 1, "type": "video", "items": [{"clip": 2, "start": 150, "end": 300}]},
    {"id": 3, "type": "transition", "items": [{"clip": 9, "start": 150, "end": 180,
      "effect": {"code": "WI03", "toVideoA": false}}]})";
// With channels 3 the clip sounds on both A1 and A2, as the A12 of kSoundCut does; a track with
// channels 1 sounds on A1 alone. Its 90 frames are three seconds.
const std::string kSound =
    R"({"id": 6, "type": "audio", "channels": 3, "items": [{"clip": 6, "start": 0, "end": 90}]})";
// Frames 60 to 90 are 01:00:02:00 to 01:00:03:00, wholly inside the TAPE01 cut, so the key has one
// background throughout.
const std::string kKey =
    R"({"id": 4, "type": "superimpose", "items": [{"clip": 5, "start": 60, "end": 90}]})";
// Key type 3 is the one that messages and list notes call LUMINANCE. kKey leaves the type out.
const std::string kLuminanceKey =
    R"({"id": 4, "type": "superimpose", "items": [{"clip": 5, "start": 60, "end": 90, "keyType": 3}]})";

/// The key of kKey under a level curve of `points` (levels 0 to 10).
std::string KeyUnder(const std::string& points) {
  // A point is a frame counted from the start of the key and a level out of 10. [[0, 0], [15, 10],
  // [30, 10]] rises from 0% to 100% in 15 frames and holds for the other 15, which a key line with
  // duration 015 plays too.
  return R"({"id": 4, "type": "superimpose", "items": [{"clip": 5, "start": 60, "end": 90,
      "curve": {"max": 10, "points": )" +
         points + "}}]}";
}

// Codes are passed four characters wide, blanks included, and durations as three digits of frames,
// or "-" for none.
std::string Line(const char* number, const char* reel, const char* channels, const char* code,
                 const char* duration, const char* sourceIn, const char* sourceOut, const char* recordIn,
                 const char* recordOut) {
  return EventLineText(number, reel, channels, code, duration, sourceIn, sourceOut, recordIn, recordOut);
}

// The list lines of the table.
const std::string kFirstCut =
    Line("0001", "TAPE01", "V", "C   ", "-", "00:10:00:00", "00:10:05:00", "01:00:00:00", "01:00:05:00");
const std::string kSecondCut =
    Line("0002", "TAPE02", "V", "C   ", "-", "00:20:00:00", "00:20:05:00", "01:00:05:00", "01:00:10:00");
const std::string kSoundCut =
    Line("0003", "SND", "A12", "C   ", "-", "00:05:00:00", "00:05:03:00", "01:00:00:00", "01:00:03:00");
/// kKey keyed over TAPE01 from 01:00:02:00 to 01:00:03:00, its key line's
/// duration `fade` and `note` after it, the cuts around it.
std::string KeyedLines(const char* fade, const std::string& note = "") {
  // The five seconds of TAPE01 are split at the edges of the key, and the source times run on
  // across the splits (00:10:02:00, then 00:10:03:00), so the splitting alone is no difference.
  // The two lines numbered 0002 are one event: the background first, then the key over it. The
  // note must directly follow the key line to belong to that event.
  return Line("0001", "TAPE01", "V", "C   ", "-", "00:10:00:00", "00:10:02:00", "01:00:00:00",
              "01:00:02:00") +
         Line("0002", "TAPE01", "V", "K B ", "-", "00:10:02:00", "00:10:03:00", "01:00:02:00",
              "01:00:03:00") +
         Line("0002", "KEY05", "V", "K   ", fade, "00:50:00:00", "00:50:01:00", "01:00:02:00",
              "01:00:03:00") +
         note +
         Line("0003", "TAPE01", "V", "C   ", "-", "00:10:03:00", "00:10:05:00", "01:00:03:00",
              "01:00:05:00") +
         Line("0004", "TAPE02", "V", "C   ", "-", "00:20:00:00", "00:20:05:00", "01:00:05:00", "01:00:10:00");
}
/// The transition of kWipe3 written with `code`.
std::string WipeLines(const char* code) {
  // The first line of event 0002 has no length: it only names the outgoing source, TAPE01 at
  // 00:10:05:00, which then plays on under the 30 frames of the transition. That matches the
  // timeline, where clip 1 runs to frame 180.
  return kFirstCut +
         Line("0002", "TAPE01", "V", "C   ", "-", "00:10:05:00", "00:10:05:00", "01:00:05:00",
              "01:00:05:00") +
         Line("0002", "TAPE02", "V", code, "030", "00:20:00:00", "00:20:05:00", "01:00:05:00", "01:00:10:00");
}
// Has the same two-line form as WipeLines but lacks the cut before it, so callers put kFirstCut in
// front.
const std::string kDissolveLines =
    Line("0002", "TAPE01", "V", "C   ", "-", "00:10:05:00", "00:10:05:00", "01:00:05:00", "01:00:05:00") +
    Line("0002", "TAPE02", "V", "D   ", "030", "00:20:00:00", "00:20:05:00", "01:00:05:00", "01:00:10:00");

/// "kind channel in-out" of each difference; the kind alone for one without a place.
std::vector<std::string> Described(const PlayedDifferences& differences) {
  // The order of the differences is kept, so the expected lists in the tables depend on it as
  // well.
  std::vector<std::string> said;
  for (const PlayedDifference& d : differences) {
    said.push_back(d.recordIn.empty()
                       ? d.kind
                       : d.kind + " " + ChannelName(d.channel) + " " + d.recordIn + "-" + d.recordOut);
  }
  return said;
}

// Runs the whole path for one case. By default audio does not follow video, the transition codes
// are the default ones and no effect names are known.
PlayedDifferences Verify(const std::string& project, const std::string& records, bool audioFollows = false,
                         const TransitionCodes& codes = {}, const EffectNames& effectNames = {}) {
  Result<LoadedProject> loaded = LoadProjectText(project, "t.json");
  // An EXPECT rather than an ASSERT, since ASSERT macros cannot be used in a function that returns
  // a value. The empty result returned below looks like "no differences", but the failure recorded
  // here still fails the test.
  EXPECT_TRUE(Succeeded(loaded)) << FailureOf(loaded).message;
  if (!Succeeded(loaded)) return {};
  GvgRead read = ReadGvgList(kHeading + records, 30);
  // The streamed text is evaluated only when the check fails, so front() is not called on an empty
  // list of problems.
  EXPECT_TRUE(read.problems.empty()) << read.problems.front().text;
  // The rate must be the 30 given to ReadGvgList. 108000 frames are one hour at that rate, which
  // puts timeline frame 0 at 01:00:00:00, where the lists start recording.
  CompareContext context{30, false, 108000, audioFollows};
  context.codes = codes;
  context.effectNames = effectNames;
  // A list without a B-reel part is passed as a null pointer, and the source of a B.REEL event
  // then stays unknown. The pointer refers into `read`, which outlives the call.
  return VerifyList(ReadProjectOutline(*std::get<LoadedProject>(loaded).store), read.list.main,
                    read.list.bReel ? &*read.list.bReel : nullptr, context);
}

// One small timeline and list a kind and channel, worked out by hand; the
// first ones can hold no difference and must be silent.
TEST(VerifyList, DifferencesOfEachKind) {
  // A difference case changes one thing against a matching pair. The shifted source moves its in
  // and out by one frame alike, so its length stays right. With two sounds on A1 and one of them
  // played, the channel is not silent: one layer is missing, and A2 is not reported.
  const struct {
    const char* name;
    std::string project;
    std::string list;
    // Spans cover the frames that play differently. A dissolve turned into a cut differs only
    // while the timeline mixes, frames 150 to 180. One shortened to 020 is still reported over the
    // timeline's full 30 frames. The key held at half differs in its fade and in its hold, yet
    // gives one difference over the whole key. A shared reel belongs to no single place, so its
    // kind stands alone.
    std::vector<std::string> expected;
  } kCases[] = {
      {"cuts only", Project("", kTwoCuts), kFirstCut + kSecondCut, {}},
      {"separate sound without transitions",
       Project("", kTwoCuts + "," + kSound),
       kFirstCut + kSecondCut + kSoundCut,
       {}},
      {"a dissolve as the list plays it", Project("", kDissolve), kFirstCut + kDissolveLines, {}},
      {"a key as the list plays it", Project("", kTwoCuts + "," + kKey), KeyedLines("-"), {}},
      {"a key fading in as the list fades it",
       Project("", kTwoCuts + "," + KeyUnder("[[0, 0], [15, 10], [30, 10]]")),
       KeyedLines("015"),
       {}},
      {"a wipe written with its code", Project("", kWipe3), WipeLines("W003"), {}},
      {"a key of the type its note names",
       Project("", kTwoCuts + "," + kLuminanceKey),
       KeyedLines("-", "* KEY TYPE IS LUMINANCE\r\n"),
       {}},
      {"a key whose type the list does not name",
       Project("", kTwoCuts + "," + kLuminanceKey),
       KeyedLines("-"),
       {}},
      {"an event deleted", Project("", kTwoCuts), kFirstCut, {"picture-missing V 01:00:05:00-01:00:10:00"}},
      {"a sound channel missing",
       Project("", kTwoCuts + "," + kSound),
       kFirstCut + kSecondCut +
           Line("0003", "SND", "A1", "C   ", "-", "00:05:00:00", "00:05:03:00", "01:00:00:00", "01:00:03:00"),
       {"sound-missing A2 01:00:00:00-01:00:03:00"}},
      {"picture past the timeline",
       Project("", kTwoCuts),
       kFirstCut + kSecondCut +
           Line("0003", "TAPE02", "V", "C   ", "-", "00:20:05:00", "00:20:06:00", "01:00:10:00",
                "01:00:11:00"),
       {"picture-added V 01:00:10:00-01:00:11:00"}},
      {"sound the timeline has not",
       Project("", kTwoCuts),
       kFirstCut + kSecondCut + kSoundCut,
       {"sound-added A1 01:00:00:00-01:00:03:00", "sound-added A2 01:00:00:00-01:00:03:00"}},
      {"a source shifted one frame",
       Project("", kTwoCuts),
       kFirstCut + Line("0002", "TAPE02", "V", "C   ", "-", "00:20:00:01", "00:20:05:01", "01:00:05:00",
                        "01:00:10:00"),
       {"source-shifted V 01:00:05:00-01:00:10:00"}},
      {"a reel changed",
       Project("", kTwoCuts),
       kFirstCut + Line("0002", "TAPE03", "V", "C   ", "-", "00:20:00:00", "00:20:05:00", "01:00:05:00",
                        "01:00:10:00"),
       {"reel-changed V 01:00:05:00-01:00:10:00"}},
      {"a speed lost",
       Project(R"(, {"id": 12, "file": 2, "in": 0, "speed": 50})",
               R"({"id": 0, "type": "video", "items": [{"clip": 1, "start": 0, "end": 150}]},
                  {"id": 1, "type": "video", "items": [{"clip": 12, "start": 150, "end": 300}]})"),
       kFirstCut + kSecondCut,
       {"speed-lost V 01:00:05:00-01:00:10:00"}},
      {"a dissolve turned into a cut",
       Project("", kDissolve),
       kFirstCut + kSecondCut,
       {"transition-dropped V 01:00:05:00-01:00:06:00"}},
      {"a dissolve the timeline has not",
       Project("", kTwoCuts),
       kFirstCut + kDissolveLines,
       {"transition-added V 01:00:05:00-01:00:06:00"}},
      {"a dissolve shortened",
       Project("", kDissolve),
       kFirstCut +
           Line("0002", "TAPE01", "V", "C   ", "-", "00:10:05:00", "00:10:05:00", "01:00:05:00",
                "01:00:05:00") +
           Line("0002", "TAPE02", "V", "D   ", "020", "00:20:00:00", "00:20:05:00", "01:00:05:00",
                "01:00:10:00"),
       {"transition-changed V 01:00:05:00-01:00:06:00"}},
      // The key fades in to 50% and stays there (01:00:02:00 to 01:00:02:15,
      // then to 01:00:03:00); the list's key line fades to the whole key.
      {"a key faded to half, keyed whole",
       Project("", kTwoCuts + "," + KeyUnder("[[0, 0], [15, 5], [30, 5]]")),
       KeyedLines("015"),
       {"key-level-changed key 01:00:02:00-01:00:03:00"}},
      {"a luminance key named a track matte",
       Project("", kTwoCuts + "," + kLuminanceKey),
       KeyedLines("-", "* KEY TYPE IS TRACK MATTE\r\n"),
       {"key-type-changed key 01:00:02:00-01:00:03:00"}},
      {"wipe 3 written as wipe 5",
       Project("", kWipe3),
       WipeLines("W005"),
       {"wipe-changed V 01:00:05:00-01:00:06:00"}},
      {"a key not carried",
       Project("", kTwoCuts + "," + kKey),
       kFirstCut + kSecondCut,
       {"key-not-carried key 01:00:02:00-01:00:03:00"}},
      {"two sounds on one channel, one played",
       Project("", kTwoCuts + "," + kSound + R"(, {"id": 7, "type": "audio", "channels": 1, "items": [
           {"clip": 1, "start": 0, "end": 90}]})"),
       kFirstCut + kSecondCut + kSoundCut,
       {"layer-not-carried A1 01:00:00:00-01:00:03:00"}},
      {"a B.REEL dub without its B-reel list",
       Project("", kTwoCuts),
       kFirstCut + Line("0002", "B.REEL", "V", "C   ", "-", "01:00:00:00", "01:00:05:00", "01:00:05:00",
                        "01:00:10:00"),
       {"b-reel-unknown V 01:00:05:00-01:00:10:00"}},
      {"a reel shared by two sources",
       Project("", R"({"id": 0, "type": "video", "items": [{"clip": 7, "start": 0, "end": 150}]},
                      {"id": 1, "type": "video", "items": [{"clip": 8, "start": 150, "end": 300}]})"),
       Line("0001", "CAMERA", "V", "C   ", "-", "00:06:00:00", "00:06:05:00", "01:00:00:00", "01:00:05:00") +
           Line("0002", "CAMERA", "V", "C   ", "-", "00:07:00:00", "00:07:05:00", "01:00:05:00",
                "01:00:10:00"),
       {"reel-shared"}},
  };
  for (const auto& c : kCases) {
    // Whole vectors are compared, so an extra difference fails a case just as a missing one does.
    EXPECT_EQ(Described(Verify(c.project, c.list)), c.expected) << c.name;
  }
}

// A later event records over an earlier one where they overlap, as an edit
// controller does: the list below plays TAPE02 from 01:00:03:00 on.
TEST(VerifyList, LaterEventsWin) {
  // TAPE01 is recorded to 01:00:08:00, but TAPE02 starts at 01:00:05:00 and takes the last three
  // seconds. What is left is 0 to 150 and 150 to 300, exactly kTwoCuts, so no difference may be
  // reported.
  std::string list =
      Line("0001", "TAPE01", "V", "C   ", "-", "00:10:00:00", "00:10:08:00", "01:00:00:00", "01:00:08:00") +
      Line("0002", "TAPE02", "V", "C   ", "-", "00:20:00:00", "00:20:05:00", "01:00:05:00", "01:00:10:00");
  EXPECT_TRUE(Verify(Project("", kTwoCuts), list).empty());
}

// The message says where, on which channel, whose clip, what the timeline
// has and what the list plays; under audio follows video it says which
// choice would keep the sound.
TEST(VerifyList, MessageInTheEditorsWords) {
  // The list plays two of the sound's three seconds. The missing second is reported once for A1
  // and once for A2, which makes two differences of one kind in the summary. The source time in
  // the message is that of the first missing frame: 00:05:00:00 plus 60 frames.
  PlayedDifferences found = Verify(
      Project("", kTwoCuts + "," + kSound),
      kFirstCut + kSecondCut +
          Line("0003", "SND", "A12", "C   ", "-", "00:05:00:00", "00:05:02:00", "01:00:00:00", "01:00:02:00"),
      true);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(
      found[0].message,
      "01:00:02:00 to 01:00:03:00 A1 (audio track 1, clip 6): sound missing: the timeline has \"SND\" "
      "00:05:02:00, the list plays nothing; with --audio separately the sound would run to 01:00:03:00");
  EXPECT_EQ(DifferenceSummary(found), "2 differences (1 kind)");
  EXPECT_EQ(DifferenceSummary({}), "the list plays the timeline");
}

// The runs stay runs: a long timeline of cuts is one run a clip.
// A key's level and type and a wipe's pattern in the editor's words; the codes are
// those the list was written with.
TEST(VerifyList, LevelsAndPatternsInTheEditorsWords) {
  // The message gives the range of levels over the whole reported span. Level 5 of 10 is 50%,
  // while the list's 015 fade ends at the full key.
  PlayedDifferences level =
      Verify(Project("", kTwoCuts + "," + KeyUnder("[[0, 0], [15, 5], [30, 5]]")), KeyedLines("015"));
  ASSERT_EQ(level.size(), 1u);
  EXPECT_EQ(
      level[0].message,
      "01:00:02:00 to 01:00:03:00 key (superimpose track 1, clip 5): key level changed: the timeline has "
      "the key from 0% to 50%, the list plays the key from 0% to 100%");
  PlayedDifferences wipe = Verify(Project("", kWipe3), WipeLines("W005"));
  ASSERT_EQ(wipe.size(), 1u);
  // The timeline's wipe is named by its number and by the code the table gives it; the list's side
  // shows the code as it was read.
  EXPECT_EQ(wipe[0].message,
            "01:00:05:00 to 01:00:06:00 V (video B, clip 2): wipe pattern changed: the timeline has wipe 3 "
            "(W003), the list plays W005");
  PlayedDifferences type =
      Verify(Project("", kTwoCuts + "," + kLuminanceKey), KeyedLines("-", "* KEY TYPE IS TRACK MATTE\r\n"));
  ASSERT_EQ(type.size(), 1u);
  EXPECT_EQ(
      type[0].message,
      "01:00:02:00 to 01:00:03:00 key (superimpose track 1, clip 5): key type changed: the timeline has a "
      "LUMINANCE key, the list plays a TRACK MATTE key");
  // A table that writes wipe 3 as W005 makes that list the timeline's.
  TransitionCodes codes;
  // The table is indexed by wipe number: 18 entries cover wipes 0 to 17, and index 3 is wipe 3.
  // W005 then stands at that index alone, so it is read as wipe 3 and not as wipe 5.
  codes.wipes.assign(18, "W000");
  codes.wipes[3] = "W005";
  EXPECT_TRUE(Verify(Project("", kWipe3), WipeLines("W005"), false, codes).empty());
}

// A transition field is read by the table the list was written with, not by
// its first letter: a table may write wipe 3 as D003, or the dissolve as W999.
TEST(VerifyList, CodesReadByTheTableWrittenWith) {
  // The dissolve code is left at its default here, so "D   " is still read as a dissolve under
  // this table while D003 is wipe 3. That is why the third case below expects a changed
  // transition.
  TransitionCodes wipeAsD;
  wipeAsD.wipes.assign(18, "W000");
  wipeAsD.wipes[3] = "D003";
  TransitionCodes dissolveAsW;
  dissolveAsW.dissolve = "W999";
  const struct {
    const char* name;
    std::string project;
    std::string list;
    TransitionCodes codes;
    std::vector<std::string> expected;
  } kCases[] = {
      {"wipe 3 as D003 by its table", Project("", kWipe3), WipeLines("D003"), wipeAsD, {}},
      {"D003 by the default table: a dissolve",
       Project("", kWipe3),
       WipeLines("D003"),
       {},
       {"transition-changed V 01:00:05:00-01:00:06:00"}},
      {"the dissolve code of that table against a wipe",
       Project("", kWipe3),
       WipeLines("D   "),
       wipeAsD,
       {"transition-changed V 01:00:05:00-01:00:06:00"}},
      {"the dissolve as W999 by its table", Project("", kDissolve), WipeLines("W999"), dissolveAsW, {}},
      {"W999 by the default table: a wipe",
       Project("", kDissolve),
       WipeLines("W999"),
       {},
       {"transition-changed V 01:00:05:00-01:00:06:00"}},
  };
  for (const auto& c : kCases) {
    // A code read as the wrong kind shows up as transition-changed; wipe-changed is for two wipes
    // with different patterns.
    EXPECT_EQ(Described(Verify(c.project, c.list, false, c.codes)), c.expected) << c.name;
  }
}

// The effect of a transition as the run resolved its module (file 10, the
// seventh of the project's files) against the name the list's note gives.
// Compared only where both are known.
TEST(VerifyList, EffectNamesAgainstTheNotes) {
  // The tracks are those of kDissolve except that the transition uses clip 10, whose file is an
  // effect module, in place of clip 9. Only so is there an effect to look up by name.
  std::string project = Project(R"(, {"id": 10, "file": 10, "in": 0})",
                                R"({"id": 0, "type": "video", "items": [{"clip": 1, "start": 0, "end": 180}]},
                 {"id": 1, "type": "video", "items": [{"clip": 2, "start": 150, "end": 300}]},
                 {"id": 3, "type": "transition", "items": [{"clip": 10, "start": 150, "end": 180,
                   "effect": {"code": "DISS", "toVideoA": false}}]})");
  // The key is the zero-based position of the file in the project, 6 for the seventh, and not its
  // id 10. Adding a file before it in Project would shift this number.
  const EffectNames names = {{6, "RI&PPLE WAVE"}};
  // The note comes after both lines of the dissolve, so it applies to event 0002.
  auto noted = [](const char* name) {
    return kFirstCut + kDissolveLines + "* EFFECTS NAME IS " + name + "\r\n";
  };
  const struct {
    const char* name;
    std::string list;
    EffectNames names;
    // Both silent cases without a comparison leave one side unknown: the third has no note in the
    // list, the fourth no resolved name.
    std::vector<std::string> expected;
  } kCases[] = {
      {"the name the run resolved", noted("RI&PPLE WAVE"), names, {}},
      {"another effect's name", noted("&DISSOLVE"), names, {"effect-changed V 01:00:05:00-01:00:06:00"}},
      {"a list without the note", kFirstCut + kDissolveLines, names, {}},
      {"a module whose name no run resolved", noted("&DISSOLVE"), {}, {}},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(Described(Verify(project, c.list, false, {}, c.names)), c.expected) << c.name;
  }
  PlayedDifferences changed = Verify(project, noted("&DISSOLVE"), false, {}, names);
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_EQ(changed[0].message,
            "01:00:05:00 to 01:00:06:00 V (video B, clip 2): effect changed: the timeline has the effect "
            "\"RI&PPLE WAVE\", the list plays the effect \"&DISSOLVE\"");
}

// Only the timeline side is needed, so TimelinePlays is called directly without a list. One clip
// of 100000 frames must give a single run, which keeps the work in step with the number of clips
// and not with their length.
TEST(VerifyList, RunsNotFrames) {
  std::string tracks = R"({"id": 0, "type": "video", "items": [{"clip": 1, "start": 0, "end": 100000}]})";
  Result<LoadedProject> loaded = LoadProjectText(Project("", tracks), "t.json");
  ASSERT_TRUE(Succeeded(loaded));
  PlayedChannels plays = TimelinePlays(ReadProjectOutline(*std::get<LoadedProject>(loaded).store));
  // An ASSERT, because the next line reads the first run and must not be reached when there is
  // none.
  ASSERT_EQ(plays[PlayedChannel::kVideo].size(), 1u);
  EXPECT_EQ(plays[PlayedChannel::kVideo][0].end, 100000);
}

}  // namespace
