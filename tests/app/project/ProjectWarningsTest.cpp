/*
 * Feeds small projects, written as JSON text, through the loader and checks the warnings that come
 * back. Project() wraps given tracks and files into a whole project, WarningsOf() loads it and
 * collects its warnings, and Listed() turns them into text for failure messages. Apart from the
 * projects meant to be clean, each one is built to give exactly one warning, so a new check that
 * also fires on one of them fails here. The kind of a warning is compared whole, its text only by
 * fragments or by its beginning.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/project/ProjectLoader.h"
#include "app/project/ProjectWarnings.h"

namespace {

/// The warnings of a project given as JSON text.
Warnings WarningsOf(const std::string& json) {
  Result<LoadedProject> load = LoadProjectText(json, "p.json");
  // get_if gives null when the result holds a project, so this block runs only for a load that
  // failed.
  if (auto* message = std::get_if<Failure>(&load)) {
    // ADD_FAILURE only records the failure and goes on; an ASSERT cannot stand here because the
    // function returns a value. A test that expects no warnings therefore still fails, although it
    // gets an empty list.
    ADD_FAILURE() << message->message;
    return {};
  }
  return ProjectWarnings(*std::get<LoadedProject>(load).store);
}

// One line a warning, as "kind: text"; an empty list gives an empty string.
std::string Listed(const Warnings& warnings) {
  std::string text;
  for (const auto& w : warnings) text += w.kind + ": " + w.text + "\n";
  return text;
}

/// A project of two files and their clips, with `tracks` as given.
std::string Project(const std::string& tracks, const std::string& files = R"({"id": 1, "reel": "TAPE01"},
    {"id": 2, "reel": "TAPE02"})") {
  // The clips are the same whatever files are given. Clip 5 names file 9, which no file list here
  // holds, so a track gets an item without a file by playing clip 5, and one without a clip by
  // naming an id such as 7.
  return R"({"frameRate": 30, "files": [)" + files + R"(], "clips": [{"id": 1, "file": 1, "in": 0},
    {"id": 2, "file": 2, "in": 0}, {"id": 5, "file": 9, "in": 0}], "tracks": [)" +
         tracks + "]}";
}

// Two clips end to end, one from each file, so both reels are played. They meet at frame 100,
// where the first transition of the cases below starts.
constexpr const char* kVideo = R"({"id": 1, "type": "video", "items": [{"clip": 1, "start": 0, "end": 100},
    {"clip": 2, "start": 100, "end": 200}]})";

// The project still holds clip 5 with its missing file; as no track plays it, nothing is said
// about it.
TEST(ProjectWarnings, ACleanProjectHasNone) {
  EXPECT_TRUE(WarningsOf(Project(kVideo)).empty()) << Listed(WarningsOf(Project(kVideo)));
}

// One finding a project: its kind and words that name the place and what the EDL shows.
TEST(ProjectWarnings, NamesEachFindingAndWhatTheEdlShows) {
  // The text stops inside the item list of track 3, so whatever is appended must close it with ]}.
  // Track 0 plays to 130 and track 1 from 100 on, so both have a picture during a transition from
  // 100 to 130.
  const std::string transitions = std::string(kVideo) + R"(, {"id": 0, "type": "video", "items": [
      {"clip": 1, "start": 0, "end": 130}]}, {"id": 3, "type": "transition", "items": [)";
  // A transition at frames 100 to 130 with `code`.
  auto withCode = [&](const std::string& code) {
    // The transition names clip 5, whose file is missing, yet these cases expect a single warning:
    // a transition's own clip gives no no-file finding.
    return Project(transitions + R"({"clip": 5, "start": 100, "end": 130, "effect": {"code": ")" + code +
                   R"(", "toVideoA": false}}]})");
  };
  // Reels are compared as they are written: camera1 and CAMERA2 in capitals, cut to six
  // characters, both give CAMERA; AB CD and ab ef end at the blank and both give AB. File 2
  // without a reel is written UND001, so that number is not its file id. An audio track with mask
  // 0 but no items gives only the empty-timeline warning.
  const struct {
    const char* name;
    std::string project;
    const char* kind;
    std::vector<const char*> says;
  } kCases[] = {
      {"reels cut to six",
       Project(kVideo, R"({"id": 1, "reel": "camera1"}, {"id": 2, "reel": "CAMERA2"})"),
       "reel-collision",
       {"reel CAMERA1 and reel CAMERA2 are both written CAMERA"}},
      {"reels that differ after a blank",
       Project(kVideo, R"({"id": 1, "reel": "AB CD"}, {"id": 2, "reel": "ab ef"})"),
       "reel-collision",
       {"reel \"AB CD\" and reel \"AB EF\" are both written AB", "first blank"}},
      {"a reel named like a default one",
       Project(kVideo, R"({"id": 1, "reel": "UND001"}, {"id": 2})"),
       "reel-collision",
       {"reel UND001 and file 2 (no reel name: UND001) are both written UND001"}},
      {"reel named like black",
       Project(kVideo, R"({"id": 1, "reel": "BLK"}, {"id": 2, "reel": "T2"})"),
       "reel-collision",
       {"reel BLK and black are both written BLK"}},
      {"accents become stars",
       Project(kVideo, "{\"id\": 1, \"reel\": \"CAF\xC3\x89\"}, {\"id\": 2, \"reel\": \"CAF\xC3\x88\"}"),
       "reel-collision",
       {"written CAF*"}},
      {"file matches no file",
       Project(R"({"id": 1, "type": "video", "items": [{"clip": 5, "start": 0, "end": 100}]})"),
       "no-file",
       {"clip 5 names file 9", "AUX", "frames 0 to 100 on track 1"}},
      {"clip matches no clip",
       Project(R"({"id": 1, "type": "video", "items": [{"clip": 7, "start": 20, "end": 100}]})"),
       "no-clip",
       {"frames 20 to 100 on track 1", "clip 7", "AUX"}},
      {"video track 2",
       Project(std::string(kVideo) + R"(, {"id": 2, "type": "video", "items": [
           {"clip": 1, "start": 0, "end": 50}]})"),
       "ignored-track",
       {"track 2 is neither", "1 item is not in the EDL"}},
      {"second track 1",
       Project(std::string(kVideo) + "," + kVideo),
       "ignored-track",
       {"second track with id 1", "2 items are not in the EDL"}},
      {"transition with another code",
       withCode("PUSH"),
       "transition-cut",
       {"frames 100 to 130", "\"PUSH\"", "a cut"}},
      {"wipe 18", withCode("WI18"), "wipe-as-dissolve", {"\"WI18\"", "dissolve code"}},
      {"wipe number not digits", withCode("WI1x"), "wipe-as-dissolve", {"not two digits", "dissolve code"}},
      {"transition without code",
       Project(transitions + R"({"clip": 5, "start": 100, "end": 130,
           "effect": {"toVideoA": false}}, {"clip": 5, "start": 150, "end": 160,
           "effect": {"code": "DISS", "toVideoA": false}}]})"),
       "transitions-cut-off",
       {"frames 100 to 130", "read no further", "2 transitions are not in the EDL"}},
      {"audio mask 0",
       Project(std::string(kVideo) + R"(, {"id": 6, "type": "audio", "channels": 0, "items": [
           {"clip": 1, "start": 0, "end": 50}]})"),
       "audio-mask-0",
       {"audio track 6", "1 item is not in the EDL"}},
      {"empty timeline",
       Project(R"({"id": 6, "type": "audio", "channels": 0, "items": []})"),
       "empty-timeline",
       {"one black event"}},
  };
  for (const auto& c : kCases) {
    Warnings warnings = WarningsOf(c.project);
    // The lines below read warnings[0], so a wrong count has to end the test here; the remaining
    // cases then do not run.
    ASSERT_EQ(warnings.size(), 1u) << c.name << "\n" << Listed(warnings);
    EXPECT_EQ(warnings[0].kind, c.kind) << c.name;
    for (const char* words : c.says) {
      EXPECT_NE(warnings[0].text.find(words), std::string::npos) << c.name << ": " << warnings[0].text;
    }
  }
}

// Three played reels share their first six characters, Z682_1, and must give one warning that
// lists them all, not one for each pair.
TEST(ProjectWarnings, ReelsThatShareSixCharactersAreListedTogether) {
  Warnings warnings = WarningsOf(R"({"frameRate": 30, "files": [{"id": 1, "reel": "Z682_156"},
      {"id": 2, "reel": "Z682_157"}, {"id": 3, "reel": "Z682_158 B"}, {"id": 4, "reel": "Z682_9"},
      {"id": 5, "reel": "Z682_159"}], "clips": [{"id": 1, "file": 1, "in": 0}, {"id": 2, "file": 2, "in": 0},
      {"id": 3, "file": 3, "in": 0}, {"id": 4, "file": 4, "in": 0}, {"id": 5, "file": 5, "in": 0}],
      "tracks": [{"id": 1, "type": "video", "items": [{"clip": 1, "start": 0, "end": 10},
      {"clip": 2, "start": 10, "end": 20}, {"clip": 3, "start": 20, "end": 30}]},
      {"id": 7, "type": "audio", "items": [{"clip": 4, "start": 0, "end": 10}]}]})");
  ASSERT_EQ(warnings.size(), 1u) << Listed(warnings);
  // File 5 is never played, and Z682_9 is written whole: neither is named.
  // A reel is named whole, quoted where it holds the blank the EDL cuts at.
  EXPECT_EQ(warnings[0].text.rfind(
                "reel Z682_156, reel Z682_157 and reel \"Z682_158 B\" are all written Z682_1", 0),
            0u)
      << warnings[0].text;
}

// A single video track of 10,000 clips in a row numbers past 9999 events
// whatever the options; one of 5,001 clips with gaps between them too.
TEST(ProjectWarnings, MoreEventsThanOneEdlNumbers) {
  // Clip i lasts one frame from i * step: step 1 puts the clips end to end, step 2 leaves a gap of
  // one frame after each.
  auto track = [](int clips, int step) {
    std::string items;
    for (int i = 0; i < clips; ++i) {
      items += (i ? "," : "") + std::string(R"({"clip": 1, "start": )") + std::to_string(i * step) +
               R"(, "end": )" + std::to_string(i * step + 1) + "}";
    }
    return Project(R"({"id": 0, "type": "video", "items": [)" + items + "]}");
  };
  // 10,000 clips end to end are one more than 9999; 5,001 clips with the 5,000 gaps between them
  // make 10,001.
  for (auto [clips, step] : {std::pair{10000, 1}, std::pair{5001, 2}}) {
    Warnings warnings = WarningsOf(track(clips, step));
    ASSERT_EQ(warnings.size(), 1u) << clips << Listed(warnings);
    EXPECT_EQ(warnings[0].kind, "too-many-events");
    EXPECT_NE(warnings[0].text.find("video track 0 alone gives at least"), std::string::npos)
        << warnings[0].text;
  }
  // The limit itself: exactly 9999 events still fit, so nothing is reported.
  EXPECT_TRUE(WarningsOf(track(9999, 1)).empty());
}

}  // namespace
