// Values exactly at each limit gvedl enforces and one past it, through the
// real command: what is still taken as it is, and what is cut, refused or
// said in a warning one step beyond.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/cli/ExitStatus.h"
#include "tests/support/GvedlRun.h"
#include "tests/support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

class LimitsTest : public WorkFolderTest {
 protected:
  GvedlRun Run(const std::string& args) { return RunGvedl(GVEDL_BINARY, work, args + " --settings s"); }
  void Write(const std::string& name, const std::string& text) { std::ofstream(work / name) << text; }
};

/// An OTIO timeline of clip X [0, 150) (TAPE01 from 00:10:10:00), the
/// transition `transition` of 20 frames after the cut unless it is empty,
/// and clip Y [150, 240) of reel `reel` from 00:30:00:00.
std::string TwoClips(const std::string& reel, const std::string& transition = "") {
  auto clip = [](const std::string& name, const std::string& reelName, int start, int duration, int origin) {
    return R"({"OTIO_SCHEMA": "Clip.2", "name": ")" + name +
           R"(", "source_range": {"OTIO_SCHEMA": "TimeRange.1",
              "start_time": {"OTIO_SCHEMA": "RationalTime.1", "value": )" +
           std::to_string(start) + R"(, "rate": 30},
              "duration": {"OTIO_SCHEMA": "RationalTime.1", "value": )" +
           std::to_string(duration) + R"(, "rate": 30}},
            "media_references": {"DEFAULT_MEDIA": {"OTIO_SCHEMA": "ExternalReference.1", "name": ")" +
           reelName + R"(", "target_url": "file:///media/)" + name +
           R"(.mov", "available_range": {"OTIO_SCHEMA": "TimeRange.1",
              "start_time": {"OTIO_SCHEMA": "RationalTime.1", "value": )" +
           std::to_string(origin) + R"(, "rate": 30},
              "duration": {"OTIO_SCHEMA": "RationalTime.1", "value": 9000, "rate": 30}}}},
            "active_media_reference_key": "DEFAULT_MEDIA"})";
  };
  std::string between;
  if (!transition.empty()) {
    between = R"({"OTIO_SCHEMA": "Transition.1", "transition_type": "SMPTE_Dissolve", "metadata": )" +
              transition + R"(,
          "in_offset": {"OTIO_SCHEMA": "RationalTime.1", "value": 0, "rate": 30},
          "out_offset": {"OTIO_SCHEMA": "RationalTime.1", "value": 20, "rate": 30}}, )";
  }
  return R"({"OTIO_SCHEMA": "Timeline.1", "name": "Limits", "tracks": {"OTIO_SCHEMA": "Stack.1", "children": [
      {"OTIO_SCHEMA": "Track.1", "kind": "Video", "children": [)" +
         clip("X", "TAPE01", 18300, 150, 18000) + ", " + between + clip("Y", reel, 54000, 90, 54000) +
         "]}]}}";
}

/// A timeline whose transition's CMX metadata gives the code `code`.
std::string WipeCoded(const std::string& code) {
  return TwoClips("TAPE03", R"({"cmx_3600": {"transition": ")" + code + R"("}})");
}

/// A CMX list: TAPE01 [0, 150), then a dissolve of `frames` into TAPE02 for 60 frames.
std::string DissolveOf(const std::string& frames, const std::string& code = "D   ") {
  return "TITLE: LIMITS\n"
         "001  TAPE01   V     C        00:10:00:00 00:10:05:00 01:00:00:00 01:00:05:00\n"
         "002  TAPE01   V     C        00:10:05:00 00:10:05:00 01:00:05:00 01:00:05:00\n"
         "002  TAPE02   V     " +
         code + " " + frames + " 00:20:00:00 00:20:02:00 01:00:05:00 01:00:07:00\n";
}

/// The "gvedl: warning: " lines of `errors`, without that prefix.
std::vector<std::string> Warnings(const std::string& errors) { return WarningsPrinted(errors, fs::path()); }

// Each row: an input at a limit or one past it, the options, and all the
// command prints as warnings, its exit status and the record the EDL shows
// for the second event's last line (when it is written).
TEST_F(LimitsTest, AtTheLimitAndOnePast) {
  const std::string kReel16 = "ABCDEFGHIJKLMNOP", kReel17 = kReel16 + "Q";
  const struct {
    const char* what;
    std::string file;
    std::string input;
    std::string args;
    int status;
    std::vector<std::string> warnings;
    std::string shown;  // the start of the EDL's line for event 0002's incoming clip
  } kCases[] = {
      {"a reel of 16 characters", "t.otio", TwoClips(kReel16), "--strict", 0, {}, "0002 ABCDEF V      C "},
      // A tape name is shown in six characters however long it is: the reel
      // table says so, no warning does.
      {"a reel of 17 characters", "t.otio", TwoClips(kReel17), "", 0, {}, "0002 ABCDEF V      C "},
      {"a reel of 17 characters, strict",
       "t.otio",
       TwoClips(kReel17),
       "--strict",
       0,
       {},
       "0002 ABCDEF V      C "},
      {"a CMX wipe of one digit", "t.otio", WipeCoded("W5"), "", 0, {}, "0002 TAPE03 V      W005 020 "},
      {"a CMX wipe of no digit", "t.otio", WipeCoded("W"), "", 0, {}, "0002 TAPE03 V      D    020 "},
      {"a CMX wipe of four digits", "t.otio", WipeCoded("W0017"), "", 0, {}, "0002 TAPE03 V      W017 020 "},
      {"a CMX wipe of five digits", "t.otio", WipeCoded("W00017"), "", 0, {}, "0002 TAPE03 V      D    020 "},
      {"the last wipe with a code", "t.otio", WipeCoded("W17"), "", 0, {}, "0002 TAPE03 V      W017 020 "},
      {"the first wipe without one",
       "t.otio",
       WipeCoded("W18"),
       "",
       0,
       {"V1 at 01:00:05:00: wipe 18 has no wipe code (the EDL has codes for wipes 0 to 17); it shows the "
        "dissolve code",
        "01:00:05:00 to 01:00:05:20 V (V1, clip \"Y\"): transition changed: the timeline has a wipe of 20 "
        "frames "
        "from 01:00:05:00, the list plays a dissolve of 20 frames from 01:00:05:00"},
       "0002 TAPE03 V      D    020 "},
      {"the last wipe a project holds",
       "t.otio",
       WipeCoded("W99"),
       "",
       0,
       {"V1 at 01:00:05:00: wipe 99 has no wipe code (the EDL has codes for wipes 0 to 17); it shows the "
        "dissolve code",
        "01:00:05:00 to 01:00:05:20 V (V1, clip \"Y\"): transition changed: the timeline has a wipe of 20 "
        "frames "
        "from 01:00:05:00, the list plays a dissolve of 20 frames from 01:00:05:00"},
       "0002 TAPE03 V      D    020 "},
      {"the first wipe a project cannot hold",
       "t.otio",
       WipeCoded("W100"),
       "",
       0,
       {"V1 at 01:00:05:00: wipe 100 has no code; it becomes a dissolve"},
       "0002 TAPE03 V      D    020 "},
      {"a CMX dissolve as long as its event",
       "l.edl",
       DissolveOf("060"),
       "--frame-rate 30",
       0,
       {},
       "0002 TAPE02 V      D    060 "},
      {"a CMX dissolve a frame longer",
       "l.edl",
       DissolveOf("061"),
       "--frame-rate 30",
       0,
       {"l.edl:4: event 002: the transition of 61 frames is longer than its event; it is cut to 60"},
       "0002 TAPE02 V      D    060 "},
      {"a CMX wipe with a two-digit code",
       "l.edl",
       DissolveOf("060", "W099"),
       "--frame-rate 30",
       0,
       {"V1 at 01:00:05:00: wipe 99 has no wipe code (the EDL has codes for wipes 0 to 17); it shows the "
        "dissolve code",
        "01:00:05:00 to 01:00:07:00 V (V1, clip \"TAPE02\"): transition changed: the timeline has a wipe of "
        "60 "
        "frames "
        "from 01:00:05:00, the list plays a dissolve of 60 frames from 01:00:05:00"},
       "0002 TAPE02 V      D    060 "},
      {"a CMX wipe without one",
       "l.edl",
       DissolveOf("060", "W100"),
       "--frame-rate 30",
       0,
       {"l.edl:4: event 002: wipe 100 has no two-digit code; written as a dissolve"},
       "0002 TAPE02 V      D    060 "},
      {"a title of 255 characters",
       "t.otio",
       TwoClips("TAPE03"),
       "--title " + std::string(255, 'T'),
       0,
       {"--title has 255 characters and an EDL's title holds 70: it is written as \"" + std::string(40, 'T') +
        "...\" (70 characters)"},
       "0002 TAPE03 V      C "},
      {"a title of 256 characters",
       "t.otio",
       TwoClips("TAPE03"),
       "--title " + std::string(256, 'T'),
       2,
       {},
       ""},
  };
  for (const auto& c : kCases) {
    Write(c.file, c.input);
    fs::remove(work / "OUT.EDL");
    GvedlRun run = Run("export " + c.file + " -o OUT.EDL " + c.args);
    EXPECT_EQ(run.status, c.status) << c.what << "\n" << run.err;
    EXPECT_EQ(WarningsDiffer(c.warnings, Warnings(run.err)), "") << c.what;
    if (c.status != 0) {
      EXPECT_FALSE(fs::exists(work / "OUT.EDL")) << c.what;
      continue;
    }
    std::string edl = ReadWholeFile(work / "OUT.EDL");
    size_t last = edl.rfind("\r\n0002 ");
    ASSERT_NE(last, std::string::npos) << c.what << "\n" << edl;
    EXPECT_EQ(edl.substr(last + 2, c.shown.size()), c.shown) << c.what << "\n" << edl;
  }
}

// --max-project-size takes a project of exactly that many bytes, not one more.
TEST_F(LimitsTest, ProjectSizeAtItsLimit) {
  Write("p.json", R"({"name": "p", "frameRate": 30, "files": [{"id": 1, "reel": "TAPE01"}],
      "clips": [{"id": 1, "file": 1, "in": 0}],
      "tracks": [{"id": 1, "type": "video", "items": [{"clip": 1, "start": 0, "end": 100}]}]})");
  std::string size = std::to_string(fs::file_size(work / "p.json"));
  EXPECT_EQ(Run("export p.json -o OUT.EDL --max-project-size " + size).status, kWritten);
  EXPECT_TRUE(fs::exists(work / "OUT.EDL"));
  fs::remove(work / "OUT.EDL");
  std::string less = std::to_string(fs::file_size(work / "p.json") - 1);
  GvedlRun run = Run("export p.json -o OUT.EDL --max-project-size " + less);
  EXPECT_EQ(run.status, kBadInput);
  EXPECT_NE(run.err.find("p.json: is " + size + " bytes, more than the " + less), std::string::npos)
      << run.err;
  EXPECT_FALSE(fs::exists(work / "OUT.EDL"));
}

// A project nests arrays and objects 64 levels deep at most: at 64 the parse
// goes on (and finds the field unknown), at 65 it stops on the raw bytes.
TEST_F(LimitsTest, ProjectNestingAtItsLimit) {
  const struct {
    int arrays;  // inside the project's own object
    std::string says;
  } kCases[] = {{63, "gvedl: p.json: deep: unknown field"},
                {64, "gvedl: p.json: line 1, column 90: arrays and objects nested deeper than 64 levels"}};
  for (const auto& c : kCases) {
    Write("p.json", R"({"frameRate": 30, "deep": )" + std::string(static_cast<size_t>(c.arrays), '[') +
                        std::string(static_cast<size_t>(c.arrays), ']') + "}");
    GvedlRun run = Run("export p.json -o OUT.EDL");
    EXPECT_EQ(run.status, kBadInput) << c.arrays;
    EXPECT_EQ(run.err.rfind(c.says, 0), 0u) << c.arrays << "\n" << run.err;
    EXPECT_FALSE(fs::exists(work / "OUT.EDL"));
  }
}

// Event numbers have four digits: 9999 events are a whole EDL, one more is
// an export that cannot complete (and writes nothing).
TEST_F(LimitsTest, EventsAtTheLastNumber) {
  const struct {
    int events;
    int status;
  } kCases[] = {{9999, kWritten}, {10000, kIncomplete}};
  for (const auto& c : kCases) {
    std::string items;
    for (int i = 0; i < c.events; ++i) {
      items += (i ? "," : "") + std::string(R"({"clip": 1, "start": )") + std::to_string(i) + R"(, "end": )" +
               std::to_string(i + 1) + "}";
    }
    Write("long.json", R"({"name": "long", "frameRate": 30, "files": [{"id": 1, "reel": "R"}],
        "clips": [{"id": 1, "file": 1, "in": 0}], "tracks": [{"id": 1, "type": "video", "items": [)" +
                           items + "]}]}");
    fs::remove(work / "LONG.EDL");
    GvedlRun run = Run("export long.json -o LONG.EDL --b-roll-inline");
    EXPECT_EQ(run.status, c.status) << c.events << "\n" << run.err;
    EXPECT_EQ(WarningsPrinted(run.err, fs::path()), std::vector<std::string>{}) << c.events;
    if (c.status != kWritten) {
      EXPECT_FALSE(fs::exists(work / "LONG.EDL")) << c.events;
      continue;
    }
    std::string edl = ReadWholeFile(work / "LONG.EDL");
    EXPECT_EQ(edl.substr(edl.size() - 82, 80),
              "9999 R      V      C        00:00:00:00 00:00:00:01  01:05:33:08 01:05:33:09    ");
  }
}

// A file name holds 255 bytes, and the host takes a path of 259 characters:
// one past either is refused before anything is written, naming the output
// that does not fit (the EDL before its B-reel file).
TEST_F(LimitsTest, OutputNamesAtTheirLimits) {
  const std::string kName255(255, 'N'), kName256(256, 'N');
  const std::string kPath259 = "sub/" + std::string(255, 'P'), kPath260 = "sub/" + std::string(256, 'P');
  const struct {
    std::string output;
    std::string bReel;  // empty: the default, the EDL's name + .BREEL
    int status;
    std::string says;  // the whole standard error but the summary, when the run fails
  } kCases[] = {
      {kName255, "B.EDL", kWritten, ""},
      {kName256, "B.EDL", kNotWritten, "gvedl: cannot create " + kName256 + ": File name too long\n"},
      {kName256, "", kNotWritten, "gvedl: cannot create " + kName256 + ": File name too long\n"},
      {kName255, "", kBadInput,
       "gvedl: \"" + kName255 +
           ".BREEL\" cannot be used as an output file: it has 261 characters, and at most "
           "259 fit.\n"},
      {kPath259, "B.EDL", kWritten, ""},
      {kPath260, "B.EDL", kBadInput,
       "gvedl: \"" + kPath260 +
           "\" cannot be used as an output file: it has 260 characters, and at most 259 fit.\n"},
      {"B.EDL", kPath259, kWritten, ""},
      {"B.EDL", kPath260, kBadInput,
       "gvedl: \"" + kPath260 +
           "\" cannot be used as an output file: it has 260 characters, and at most 259 fit.\n"},
  };
  Write("p.json", R"({"name": "p", "frameRate": 30, "files": [{"id": 1, "reel": "TAPE01"}],
      "clips": [{"id": 1, "file": 1, "in": 0}],
      "tracks": [{"id": 1, "type": "video", "items": [{"clip": 1, "start": 0, "end": 100}]}]})");
  fs::create_directory(work / "sub");
  for (const auto& c : kCases) {
    std::string what = std::to_string(c.output.size()) + " and " + std::to_string(c.bReel.size());
    GvedlRun run =
        Run("export p.json -o " + c.output + (c.bReel.empty() ? "" : " --b-reel-output " + c.bReel));
    EXPECT_EQ(run.status, c.status) << what << "\n" << run.err;
    if (c.status == kWritten) {
      EXPECT_TRUE(fs::exists(work / c.output)) << what;
    } else {
      EXPECT_EQ(run.err, c.says) << what;
    }
    // Nothing is left behind by a refused run, nor by one that wrote.
    for (const auto& entry : fs::directory_iterator(work / "sub")) fs::remove(entry.path());
    std::error_code tooLong;  // the default B-reel name of a 255-byte name cannot even be looked up
    for (const std::string& name : {c.output, c.bReel, c.output + ".BREEL"}) {
      if (!name.empty() && c.status == kWritten) fs::remove(work / name, tooLong);
    }
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(work)) left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"p.json", "run-stderr.txt", "run-stdout.txt", "sub"})) << what;
  }
}

}  // namespace
