// `gvedl verify` as a user runs it: hand-made broken lists of one timeline
// (tests/data/verify/: one fault each, beside the list that plays it), each
// reported with its record time codes; and the lists of every end-to-end
// case that cannot hold a difference, which must come out silent.
#include <filesystem>
#include <random>
#include <string>

#include "tests/e2e/CommandFolder.h"

namespace fs = std::filesystem;

namespace {

const fs::path kVerify = fs::path(GVEDL_TEST_DATA) / "verify";

class VerifyCommandTest : public CommandFolder {
 protected:
  /// Copies the timeline, its B-reel list and the case's list (as LIST.EDL) into the work folder.
  void Stage(const std::string& name) {
    fs::copy_file(kVerify / "project.json", work / "project.json");
    fs::copy_file(kVerify / "LIST.BREEL", work / "LIST.BREEL");
    fs::copy_file(kVerify / name / "list.edl", work / "LIST.EDL");
  }
};

TEST_F(VerifyCommandTest, EachBrokenListReportedWithItsRecordTimes) {
  const struct {
    const char* name;
    int status;
  } kCases[] = {
      {"plays", 0},           {"shifted", 1},      {"dissolve_to_cut", 1}, {"event_deleted", 1},
      {"channel_missing", 1}, {"reel_changed", 1}, {"b_reel_missing", 1},  {"effect_changed", 1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(work);
    fs::create_directories(work);
    Stage(c.name);
    std::string args = ReadWholeFile(kVerify / c.name / "args");
    args.erase(args.find_last_not_of("\n") + 1);
    EXPECT_EQ(Run("verify LIST.EDL project.json " + args), c.status) << errors;
    EXPECT_EQ(output, ReadWholeFile(kVerify / c.name / "expected.txt"));
  }
}

TEST_F(VerifyCommandTest, WarningsJsonHoldsEveryDifference) {
  Stage("shifted");
  ASSERT_EQ(Run("verify LIST.EDL project.json --b-reel LIST.BREEL --warnings-json found.json"), 1) << errors;
  std::string json = Read("found.json");
  for (const char* field :
       {"\"kind\": \"source-shifted\"", "\"recordIn\": \"01:00:10:00\"", "\"recordOut\": \"01:00:15:00\"",
        "\"channel\": \"V\"", "\"track\": \"video A\"", "\"clip\": \"clip 3\""}) {
    EXPECT_NE(json.find(field), std::string::npos) << field << "\n" << json;
  }
}

// An imported timeline's differences name its own tracks and clips, as the
// layout's warnings name them: an OTIO track by its place, an XML one by its path.
TEST_F(VerifyCommandTest, ImportedTimelineNamedInItsOwnWords) {
  const struct {
    const char* name;
    const char* timeline;
  } kCases[] = {{"otio_names", "timeline.otio"}, {"xml_names", "timeline.xml"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(work);
    fs::create_directories(work);
    fs::copy_file(kVerify / c.name / c.timeline, work / c.timeline);
    fs::copy_file(kVerify / c.name / "list.edl", work / "LIST.EDL");
    std::string args = ReadWholeFile(kVerify / c.name / "args");
    args.erase(args.find_last_not_of("\n") + 1);
    EXPECT_EQ(Run("verify LIST.EDL " + std::string(c.timeline) + " " + args + " --warnings-json found.json"),
              1)
        << errors;
    EXPECT_EQ(output, ReadWholeFile(kVerify / c.name / "expected.txt"));
  }
  // The JSON file holds the same words, field by field.
  std::string json = Read("found.json");
  for (const char* field :
       {R"("track": "sequence \"Audio Tracks\" / audio track 3")", R"("clip": "clipitem \"V\"")"})
    EXPECT_NE(json.find(field), std::string::npos) << field << "\n" << json;
}

TEST_F(VerifyCommandTest, FileThatCannotBeReadIsStatusTwo) {
  Stage("plays");
  EXPECT_EQ(Run("verify MISSING.EDL project.json"), 2);
  EXPECT_NE(errors.find("MISSING.EDL"), std::string::npos) << errors;
  EXPECT_EQ(Run("verify LIST.EDL missing.json"), 2);
  EXPECT_EQ(Run("verify LIST.EDL project.json --b-reel MISSING.BREEL"), 2);
  EXPECT_EQ(Run("verify LIST.EDL project.json --start 99:00:00:00"), 2);
}

// Lists of cuts only, and of sound separate without transitions, can hold
// no difference from their timelines: gvedl verify says nothing of them.
TEST_F(VerifyCommandTest, ListsThatCannotDifferAreSilent) {
  const fs::path e2e = fs::path(GVEDL_TEST_DATA) / "e2e";
  for (const char* name : {"cuts", "dropframe", "audio_separately_same_start", "audio_at_end"}) {
    SCOPED_TRACE(name);
    std::string args = "--b-roll-inline";
    if (std::string(name) == "dropframe") args = "--drop-frame";
    if (std::string(name).starts_with("audio")) args = "--audio separately";
    fs::copy_file(e2e / name / "project.json", work / "project.json", fs::copy_options::overwrite_existing);
    fs::copy_file(e2e / name / "expected.edl", work / "LIST.EDL", fs::copy_options::overwrite_existing);
    EXPECT_EQ(Run("verify LIST.EDL project.json " + args), 0) << output << errors;
    EXPECT_EQ(output, "LIST.EDL: the list plays the timeline\n");
  }
}

// The effects' names are those the export's --effects folders resolve: the
// list written with the folder plays its timeline with it; without it, the
// module the folder describes is named by its path, as an export without
// the folder would have written it.
TEST_F(VerifyCommandTest, EffectNamesResolvedThroughTheExportsFolders) {
  const fs::path folder = fs::path(GVEDL_TEST_DATA) / "e2e" / "effects_notes";
  fs::copy_file(folder / "project.json", work / "project.json");
  fs::copy_file(folder / "expected.edl", work / "LIST.EDL");
  fs::copy(folder / "fx", work / "fx");
  EXPECT_EQ(Run("verify LIST.EDL project.json --effects fx"), 0) << output << errors;
  EXPECT_EQ(output, "LIST.EDL: the list plays the timeline\n");
  EXPECT_EQ(Run("verify LIST.EDL project.json"), 1) << errors;
  EXPECT_EQ(output,
            "effect-changed:\n"
            "  01:00:06:20 to 01:00:07:20 V (video A, clip 1): effect changed: the timeline has the effect "
            "\"RIPPLE.FX\", the list plays the effect \"RI&PPLE WAVE\"\n"
            "LIST.EDL: 1 difference (1 kind)\n");
}

// Every export reads its list back: the summary says what it plays, each
// difference is a warning, --strict refuses any not --allow'ed.
class ExportReadBackTest : public VerifyCommandTest {
 protected:
  /// Two keys at once where the list holds one (worked out in that case's warnings).
  void StageOverlappingKeys() {
    fs::copy_file(fs::path(GVEDL_TEST_DATA) / "e2e" / "keys_overlap_tracks" / "project.json",
                  work / "k.json");
  }
  static constexpr const char* kLayer =
      "01:00:05:00 to 01:00:06:20 key (superimpose track 2, clip 4): layer not carried: the timeline has 2 "
      "keys "
      "at once, the list plays one";
};

TEST_F(ExportReadBackTest, SummarySaysWhatTheListPlays) {
  Stage("plays");
  ASSERT_EQ(Run("export project.json -o OUT.EDL --audio separately --settings s"), 0) << errors;
  EXPECT_NE(errors.find("gvedl: OUT.EDL: the list plays the timeline\n"), std::string::npos) << errors;
  StageOverlappingKeys();
  ASSERT_EQ(Run("export k.json -o K.EDL --settings s"), 0) << errors;
  EXPECT_NE(errors.find(std::string("gvedl: warning: ") + kLayer + "\n"), std::string::npos) << errors;
  EXPECT_NE(errors.find("gvedl: K.EDL: 1 difference (1 kind)\n"), std::string::npos) << errors;
}

// The example's first sound runs a second past its picture's cut: audio
// follows video (the dialog's first choice, when nothing is given or
// remembered) stops it at the cut, and the warning says what would keep it.
TEST_F(ExportReadBackTest, FollowsByDefaultNamesTheChoiceThatKeepsTheSound) {
  fs::copy_file(fs::path(GVEDL_TEST_DATA) / ".." / ".." / "examples" / "promo.json", work / "promo.json");
  ASSERT_EQ(Run("export promo.json -o P.EDL --settings s --no-remember"), 0) << errors;
  EXPECT_NE(
      errors.find("gvedl: warning: 01:00:05:00 to 01:00:06:00 A1 (audio track 1, clip 1): sound missing: "
                  "the timeline has \"TAPE01\" 00:10:15:00, the list plays nothing; with --audio "
                  "separately the sound would run to 01:00:06:00\n"),
      std::string::npos)
      << errors;
  ASSERT_EQ(Run("export promo.json -o S.EDL --settings s --no-remember --audio separately"), 0) << errors;
  EXPECT_EQ(errors.find("sound missing"), std::string::npos) << errors;
}

TEST_F(ExportReadBackTest, StrictRefusesADifferenceUnlessItsKindIsAllowed) {
  StageOverlappingKeys();
  EXPECT_EQ(Run("export k.json -o K.EDL --settings s --strict --warnings-json w.json"), 2);
  EXPECT_NE(errors.find(std::string("gvedl: error: ") + kLayer + "\n"), std::string::npos) << errors;
  EXPECT_FALSE(fs::exists(work / "K.EDL"));
  EXPECT_NE(Read("w.json").find("\"kind\": \"layer-not-carried\""), std::string::npos);
  EXPECT_EQ(Run("export k.json -o K.EDL --settings s --strict --allow transition-dropped,layer-not-carried"),
            0)
      << errors;
  EXPECT_TRUE(fs::exists(work / "K.EDL"));
  EXPECT_EQ(Run("export k.json -o K.EDL --settings s --allow layers"), 2);
  EXPECT_NE(errors.find("\"layers\" is no kind of difference"), std::string::npos) << errors;
}

/// A project of cuts on video A and B (clips laid end to end or with gaps,
/// from reels with and without time code, some at other speeds) and sound
/// on up to four channels in clips of its own, none overlapping on a channel.
std::string CutsAndSound(unsigned seed) {
  std::mt19937 random(seed);
  auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  std::string clips = R"({"id": 1, "file": 1, "in": 0})";
  std::string a, b, sound[4];
  int at = 0;
  for (int i = 0; i < 12; ++i) {
    int clip = 2 + i;
    int speed = below(4) == 0 ? 50 + 50 * below(4) : 100;
    clips += R"(, {"id": )" + std::to_string(clip) + R"(, "file": )" + std::to_string(1 + below(3)) +
             R"(, "in": )" + std::to_string(below(500)) + R"(, "speed": )" + std::to_string(speed) + "}";
    int length = 10 + below(90);
    std::string item = R"({"clip": )" + std::to_string(clip) + R"(, "start": )" + std::to_string(at) +
                       R"(, "end": )" + std::to_string(at + length) + "}";
    std::string& track = below(2) == 0 ? a : b;
    track += (track.empty() ? "" : ", ") + item;
    std::string& heard = sound[below(4)];
    heard += (heard.empty() ? "" : ", ") + item;
    at += length + (below(3) == 0 ? below(40) : 0);
  }
  std::string tracks = R"({"id": 0, "type": "video", "items": [)" + a +
                       R"(]}, {"id": 1, "type": "video", "items": [)" + b + "]}";
  for (int c = 0; c < 4; ++c) {
    tracks += R"(, {"id": )" + std::to_string(6 + c) + R"(, "type": "audio", "channels": )" +
              std::to_string(1 << c) + R"(, "items": [)" + sound[c] + "]}";
  }
  return R"({"name": "cuts", "frameRate": 30, "files": [{"id": 1, "reel": "TAPE01", "timecode": "00:10:00:00"},
      {"id": 2, "reel": "TAPE02", "timecode": "23:59:50:00"}, {"id": 3, "reel": "NOTC"}], "clips": [)" +
         clips + R"(], "tracks": [)" + tracks + "]}";
}

// Cuts only, and sound apart from the picture without transitions, are
// what a list holds as the timeline has them: two hundred generated ones
// export without a difference.
TEST_F(ExportReadBackTest, GeneratedCutsAndSeparateSoundAreSilent) {
  for (unsigned seed = 1; seed <= 200; ++seed) {
    Put("p.json", CutsAndSound(seed));
    ASSERT_EQ(Run("export p.json -o P.EDL --audio separately --settings s --strict"), 0)
        << "seed " << seed << "\n"
        << errors;
    EXPECT_NE(errors.find("gvedl: P.EDL: the list plays the timeline\n"), std::string::npos)
        << "seed " << seed << "\n"
        << errors;
  }
}

}  // namespace
