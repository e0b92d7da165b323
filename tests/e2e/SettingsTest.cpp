// The remembered choices as a user meets them: checked when read, named when
// taken, shown and forgotten by `gvedl settings`, and safe with runs at once.
#include <sys/stat.h>

#include <fstream>
#include <thread>

#include "tests/e2e/CommandFolder.h"

namespace fs = std::filesystem;

namespace {

// Gives each test a one-clip project, p.json, and a `settings` folder inside `work`. The commands
// name that folder with --settings, so a test that runs several of them carries choices from one
// to the next.
class SettingsTest : public CommandFolder {
 protected:
  void SetUp() override {
    // Must come first: Put and `work`, used below, belong to the base class.
    CommandFolder::SetUp();
    // A clip with its audio, so that the audio choice shows in the EDL.
    Put("p.json", R"({"name": "promo", "frameRate": 30,
        "files": [{"id": 1, "reel": "TAPE01", "timecode": "00:10:00:00"}],
        "clips": [{"id": 1, "file": 1, "in": 0}],
        "tracks": [{"id": 0, "type": "video", "items": [{"clip": 1, "start": 0, "end": 30}]},
                   {"id": 6, "type": "audio", "channels": 3, "items": [{"clip": 1, "start": 0, "end": 30}]}]})");
    fs::create_directories(work / "settings");
  }
  std::string Records() const { return Read("settings/records.json"); }
};

// The project's clip as one event: 30 frames at 30 per second make one second, 00:10:00:00 to
// 00:10:01:00. Picture and sound share the event (A12V), which is how the audio choice "follows"
// shows.
constexpr const char* kFollowsEvent =
    "0001 TAPE01 A12V   C        00:10:00:00 00:10:01:00  01:00:00:00 01:00:01:00";

TEST_F(SettingsTest, ChoicesOutOfTheirValuesAreIgnoredWithAWarning) {
  Put("settings/records.json",
      R"([{"code": "HIDE", "type": "EDLG", "number": 1000, "bytes": [4, 0, 1, 0, 0, 0, 1, 0, 1, 0]}])");
  EXPECT_EQ(Run("export p.json -o OUT.EDL --settings settings --audio follows"), 0) << errors;
  EXPECT_EQ(
      errors.rfind("gvedl: warning: settings/records.json: the remembered choices are ignored (audio choice "
                   "4 is not 1 to 3); the defaults apply\ngvedl: wrote OUT.EDL\n",
                   0),
      0u)
      << errors;
  EXPECT_NE(Read("OUT.EDL").find(kFollowsEvent), std::string::npos) << Read("OUT.EDL");
  // What the run chose is kept instead, by name.
  EXPECT_NE(Records().find(R"("audio": "follows")"), std::string::npos) << Records();
  EXPECT_EQ(Run("export p.json -o OUT.EDL --settings settings -q --no-remember"), 0);
  EXPECT_EQ(errors, "");
}

// A choice taken from memory is named, with the folder, even under -q.
TEST_F(SettingsTest, ChoicesTakenFromMemoryAreNamed) {
  EXPECT_EQ(Run("export p.json -o A.EDL --settings settings --audio at-end --level-notes all --no-b-roll"),
            0);
  EXPECT_EQ(errors.rfind("gvedl: wrote A.EDL\n", 0), 0u)
      << errors;  // the first run takes nothing from memory
  EXPECT_EQ(Run("export p.json -o B.EDL --settings settings --level-notes none"), 0) << errors;
  EXPECT_EQ(
      errors.rfind("gvedl: remembered choices from settings: --audio at-end, --no-drop-frame, --no-b-roll\n"
                   "gvedl: wrote B.EDL\n",
                   0),
      0u)
      << errors;
  // -q still names what memory chose, unless nothing was taken from it.
  EXPECT_EQ(Run("export p.json -o C.EDL --settings settings --quiet"), 0);
  EXPECT_EQ(errors,
            "gvedl: remembered choices from settings: --audio at-end, --level-notes none, --no-drop-frame, "
            "--no-b-roll\n");
  EXPECT_TRUE(fs::exists(work / "C.EDL"));
  EXPECT_EQ(Run("export p.json -o D.EDL --settings settings --quiet --audio follows --level-notes none "
                "--drop-frame --b-roll --b-roll-file"),
            0);
  EXPECT_EQ(errors, "");
  EXPECT_EQ(Run("export p.json -o E.EDL --settings settings --quiet --no-remember"), 0);
  EXPECT_EQ(errors, "");
}

TEST_F(SettingsTest, SettingsShowsAndForgetsTheChoices) {
  EXPECT_EQ(Run("settings --settings settings"), 0) << errors;
  EXPECT_NE(
      output.find("remembered choices: none; an export starts from --audio follows, --level-notes none, "
                  "--no-drop-frame, --b-roll, --b-roll-file\n"),
      std::string::npos)
      << output;
  EXPECT_NE(output.find("\nwipe0     W000\n"), std::string::npos) << output;

  EXPECT_EQ(Run("export p.json -o A.EDL --settings settings --audio separately --drop-frame -q"), 0)
      << errors;
  EXPECT_EQ(Run("wipe-codes --settings settings wipe0=W9"), 0) << errors;
  EXPECT_EQ(Run("settings --settings settings"), 0) << errors;
  EXPECT_EQ(output,
            "settings folder: settings\n"
            "remembered choices (records.json):\n"
            "  --audio separately\n  --level-notes none\n  --drop-frame\n  --b-roll\n  --b-roll-file\n"
            "wipe codes (wipe-codes.json):\n" +
                output.substr(output.find("wipe codes (wipe-codes.json):\n") + 30));
  EXPECT_NE(output.find("\nwipe0     W9\n"), std::string::npos) << output;

  EXPECT_EQ(Run("settings --settings settings --reset"), 0) << errors;
  EXPECT_NE(output.find("remembered choices: none"), std::string::npos) << output;
  EXPECT_NE(output.find("\nwipe0     W9\n"), std::string::npos) << output;  // wipe codes stay
  EXPECT_EQ(Run("export p.json -o B.EDL --settings settings"), 0);
  EXPECT_EQ(errors.find("remembered"), std::string::npos) << errors;
}

TEST_F(SettingsTest, ADamagedFileSaysHowToRecover) {
  // JSON cut off in the middle. Unlike a readable file with a value out of range, which only
  // warns, this stops the export with status 2.
  Put("settings/records.json", "[{\"code\": ");
  EXPECT_EQ(Run("export p.json -o A.EDL --settings settings"), 2);
  EXPECT_EQ(Lines(errors), 1) << errors;
  EXPECT_NE(errors.find("settings/records.json is damaged"), std::string::npos) << errors;
  EXPECT_NE(errors.find("(gvedl settings --reset starts it afresh)"), std::string::npos) << errors;
  EXPECT_EQ(Run("settings --settings settings"), 2);
  // Showing the choices fails on the damaged file, but the reset has to get past it, as it is the
  // way out that the message names.
  EXPECT_EQ(Run("settings --settings settings --reset"), 0) << errors;
  EXPECT_EQ(Run("export p.json -o A.EDL --settings settings"), 0) << errors;
}

// Two exports at once into one folder: each writes its own new file and
// renames it into place, so neither fails and the file is always whole.
TEST_F(SettingsTest, ExportsAtOnceNeverFailOrDamageTheFile) {
  for (int pair = 0; pair < 50; ++pair) {
    std::string args[2] = {"export p.json -o A.EDL --audio separately --b-roll-inline --settings settings",
                           "export p.json -o B.EDL --audio at-end --b-roll-inline --settings settings"};
    int status[2] = {-1, -1};
    std::string said[2];
    auto run = [&](int i) {
      std::string command = "cd '" + work.string() + "' && '" + GVEDL_BINARY + "' " + args[i] +
                            " -q > /dev/null 2> err" + std::to_string(i) + ".txt";
      int raw = std::system(command.c_str());
      status[i] = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    };
    std::thread first(run, 0), second(run, 1);
    first.join();
    second.join();
    for (int i = 0; i < 2; ++i) said[i] = Read("err" + std::to_string(i) + ".txt");
    ASSERT_EQ(status[0], 0) << said[0];
    ASSERT_EQ(status[1], 0) << said[1];
    ASSERT_EQ(said[0].find("warning"), std::string::npos) << said[0];
    ASSERT_EQ(said[1].find("warning"), std::string::npos) << said[1];
    ASSERT_EQ(Run("settings --settings settings"), 0) << errors;
    ASSERT_TRUE(output.find("--audio separately") != std::string::npos ||
                output.find("--audio at-end") != std::string::npos)
        << output;
  }
  // The records file and the lock the runs took turns on: no new file left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(work / "settings"), fs::directory_iterator()), 2);
}

// A settings file is read as an input is: whatever sits in its place (a
// pipe, a link to a device, a file far too large) is one line naming the
// file and the command that starts it afresh, and that command works
// without reading it.
TEST_F(SettingsTest, WhatIsNoSettingsFileIsRefusedAndResetStartsItAfresh) {
  enum class Kind { kPipe, kDevice, kHuge, kDamaged };
  const struct {
    const char* file;
    Kind kind;
    const char* says;
    const char* reset;
  } kCases[] = {
      {"records.json", Kind::kPipe, "is a pipe, not a settings file", "settings --reset"},
      {"records.json", Kind::kDevice, "is a device, not a settings file", "settings --reset"},
      {"records.json", Kind::kHuge, "is 2097152 bytes, more than the 1048576 a settings file may have",
       "settings --reset"},
      {"wipe-codes.json", Kind::kPipe, "is a pipe, not a settings file", "wipe-codes --reset"},
      {"wipe-codes.json", Kind::kDevice, "is a device, not a settings file", "wipe-codes --reset"},
      {"wipe-codes.json", Kind::kHuge, "is 2097152 bytes", "wipe-codes --reset"},
      {"wipe-codes.json", Kind::kDamaged, "is damaged", "wipe-codes --reset"},
  };
  for (const auto& c : kCases) {
    fs::remove_all(work / "settings");
    fs::create_directories(work / "settings");
    fs::path path = work / "settings" / c.file;
    if (c.kind == Kind::kPipe) {
      ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    }
    if (c.kind == Kind::kDevice) fs::create_symlink("/dev/zero", path);
    if (c.kind == Kind::kHuge) Put(std::string("settings/") + c.file, std::string(2 << 20, ' '));
    if (c.kind == Kind::kDamaged) Put(std::string("settings/") + c.file, "[\"D\", ");
    std::string recovery = std::string("(gvedl ") + c.reset + " starts it afresh)";
    for (const char* command :
         {"settings --settings settings", "export p.json -o A.EDL --settings settings"}) {
      EXPECT_EQ(Run(command), 2) << c.file << " " << c.says;
      EXPECT_EQ(Lines(errors), 1) << errors;
      EXPECT_NE(errors.find(std::string("settings/") + c.file + " " + c.says), std::string::npos) << errors;
      EXPECT_NE(errors.find(recovery), std::string::npos) << errors;
    }
    EXPECT_EQ(Run(std::string(c.reset) + " --settings settings"), 0) << c.file << " " << c.says << errors;
    EXPECT_EQ(Run("export p.json -o A.EDL --settings settings"), 0) << c.file << " " << c.says << errors;
  }
}

// Edits at once each change the codes the folder holds at their turn: every
// one of them lands.
TEST_F(SettingsTest, WipeCodeEditsAtOnceAllLand) {
  constexpr int kEdits = 8;
  std::vector<std::thread> edits;
  int status[kEdits];
  for (int i = 0; i < kEdits; ++i) {
    edits.emplace_back([this, i, &status] {
      std::string command = "cd '" + work.string() + "' && '" + GVEDL_BINARY +
                            "' wipe-codes --settings settings wipe" + std::to_string(i) + "=X" +
                            std::to_string(i) + " > /dev/null 2>&1";
      int raw = std::system(command.c_str());
      status[i] = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    });
  }
  for (std::thread& edit : edits) edit.join();
  ASSERT_EQ(Run("settings --settings settings"), 0) << errors;
  for (int i = 0; i < kEdits; ++i) {
    EXPECT_EQ(status[i], 0);
    char line[32];
    std::snprintf(line, sizeof line, "\nwipe%-4d  X%d\n", i, i);
    EXPECT_NE(output.find(line), std::string::npos) << line << output;
  }
}

// A run that fails keeps the remembered choices as they were: only a run
// that ends with every output written stores what it chose.
TEST_F(SettingsTest, OnlyARunThatEndsWellRemembersItsChoices) {
  std::string items;
  for (int i = 0; i < 10000; ++i)
    items += (i ? "," : "") + std::string(R"({"clip": 1, "start": )") + std::to_string(i) +
             ", \"end\": " + std::to_string(i + 1) + "}";
  Put("long.json", R"({"name": "long", "frameRate": 30, "files": [{"id": 1, "reel": "R"}],
      "clips": [{"id": 1, "file": 1, "in": 0}], "tracks": [{"id": 1, "type": "video", "items": [)" +
                       items + "]}]}");
  EXPECT_EQ(Run("export p.json -o A.EDL --audio at-end --settings settings"), 0) << errors;
  std::string kept = Records();
  EXPECT_EQ(Run("export long.json -o L.EDL --audio separately --settings settings"), 4) << errors;
  EXPECT_EQ(Records(), kept);
  EXPECT_EQ(Run("export p.json -o A.EDL --audio separately --settings settings"), 0) << errors;
  EXPECT_NE(Records(), kept);
}

// An imported timeline's own audio choice is said, used and not remembered;
// a given --audio is remembered, with a warning for each edit it changes.
TEST_F(SettingsTest, TheTimelinesAudioChoiceIsNotRemembered) {
  std::string timeline = std::string(GVEDL_TEST_DATA) + "/otio/audio_dissolve_10/timeline.otio";
  ASSERT_EQ(Run("export p.json -o A.EDL --settings settings --audio at-end"), 0) << errors;
  ASSERT_EQ(Run("export '" + timeline + "' -o B.EDL --settings settings"), 0) << errors;
  EXPECT_EQ(errors.rfind(
                "gvedl: audio separately: at 1 place the timeline's audio edits differ from its video\n", 0),
            0u)
      << errors;
  EXPECT_NE(Records().find(R"("audio": "at-end")"), std::string::npos) << Records();
  ASSERT_EQ(Run("export '" + timeline + "' -o C.EDL --settings settings --audio follows"), 0) << errors;
  EXPECT_NE(errors.find("gvedl: warning: A1 at 01:00:04:25: audio follows video writes this audio edit with "
                        "its picture's edit, not as the timeline has it\n"),
            std::string::npos)
      << errors;
  EXPECT_NE(errors.find("gvedl: warning: A1 at 01:00:04:25: audio follows video"), std::string::npos)
      << errors;
  EXPECT_NE(Records().find(R"("audio": "follows")"), std::string::npos) << Records();
}

// Only what the user chose is remembered: a choice the run merely used, the
// placement of a B-reel list that B-roll off cleared, and drop frame away
// from 30 fps stay as they were.
TEST_F(SettingsTest, OnlyChosenChoicesAreRemembered) {
  Put("p24.json", R"({"name": "promo", "frameRate": 24, "timelineEnd": 24})");
  const struct {
    const char* args;        // an export, after the ones above it
    const char* remembered;  // what `gvedl settings` shows then, one line a choice
  } kSteps[] = {
      {"p.json --no-b-roll", "--audio follows --level-notes none --no-drop-frame --no-b-roll --b-roll-file"},
      // B-roll on again: the B-reel list goes where it went before it was off.
      {"p.json --b-roll", "--audio follows --level-notes none --no-drop-frame --b-roll --b-roll-file"},
      {"p.json --drop-frame --audio at-end",
       "--audio at-end --level-notes none --drop-frame --b-roll --b-roll-file"},
      // A 24 fps list cannot count drop frame; its box was not chosen.
      {"p24.json --level-notes all", "--audio at-end --level-notes all --drop-frame --b-roll --b-roll-file"},
      // Nothing given, nothing changed; and --no-remember changes nothing either.
      {"p.json", "--audio at-end --level-notes all --drop-frame --b-roll --b-roll-file"},
      {"p.json --audio separately --no-remember",
       "--audio at-end --level-notes all --drop-frame --b-roll --b-roll-file"},
  };
  for (const auto& step : kSteps) {
    ASSERT_EQ(Run(std::string("export ") + step.args + " -o OUT.EDL --settings settings -q"), 0)
        << step.args << "\n"
        << errors;
    ASSERT_EQ(Run("settings --settings settings"), 0) << errors;
    std::string shown = output.substr(output.find("(records.json):\n") + 16);
    shown = shown.substr(0, shown.find("wipe codes"));
    std::string expected;
    for (std::string_view rest = step.remembered; !rest.empty();) {
      size_t next = rest.find(" --");
      expected += "  " + std::string(rest.substr(0, next)) + "\n";
      rest = next == std::string_view::npos ? "" : rest.substr(next + 1);
    }
    EXPECT_EQ(shown, expected) << step.args;
  }
}

// A drop-frame timeline counts its record times as its sources do unless an
// earlier run chose otherwise: a choice remembered only because a 24 fps run
// kept another one is not such a choice.
TEST_F(SettingsTest, ADropFrameTimelineKeepsItsCountUnlessOneWasChosen) {
  Put("p24.json", R"({"name": "promo", "frameRate": 24, "timelineEnd": 24})");
  fs::path ntsc = fs::path(GVEDL_TEST_DATA) / "otio" / "ntsc_drop_frame";
  std::string expected = Read((ntsc / "expected.edl").string());
  ASSERT_EQ(Run("export p24.json -o A.EDL --settings settings --level-notes none -q"), 0) << errors;
  ASSERT_EQ(Run("export '" + (ntsc / "timeline.otio").string() + "' -o B.EDL --settings settings -q"), 0)
      << errors;
  EXPECT_EQ(Read("B.EDL"), expected);
  // Chosen at 30 fps, non-drop is kept and wins over the timeline's count.
  ASSERT_EQ(Run("export p.json -o C.EDL --settings settings --no-drop-frame -q"), 0) << errors;
  ASSERT_EQ(Run("export '" + (ntsc / "timeline.otio").string() + "' -o D.EDL --settings settings -q"), 0)
      << errors;
  EXPECT_EQ(Read("D.EDL").find("01:00:00;00"), std::string::npos) << Read("D.EDL");
}

// --no-remember and GVEDL_NO_REMEMBER=1 read no choices either: the export
// is as the defaults make it, whatever is remembered, and the wipe codes
// still apply.
TEST_F(SettingsTest, NoRememberReadsAndKeepsNoChoices) {
  ASSERT_EQ(Run("export p.json -o A.EDL --settings settings --audio at-end --no-b-roll -q"), 0) << errors;
  std::string records = Records();
  EXPECT_EQ(Run("export p.json -o B.EDL --settings settings --no-remember"), 0) << errors;
  EXPECT_NE(Read("B.EDL").find(kFollowsEvent), std::string::npos) << Read("B.EDL");
  EXPECT_EQ(errors.find("remembered"), std::string::npos) << errors;
  EXPECT_EQ(Records(), records);
  EXPECT_EQ(Run("export p.json -o C.EDL --settings settings --level-notes all"), 0) << errors;
  std::string remembered = Records();
  EXPECT_NE(remembered, records);
  EXPECT_EQ(Run("export p.json -o D.EDL --settings settings --level-notes none -q", "GVEDL_NO_REMEMBER=1 "),
            0);
  EXPECT_EQ(errors, "");
  EXPECT_EQ(Records(), remembered);
  EXPECT_NE(Read("D.EDL").find(kFollowsEvent), std::string::npos) << Read("D.EDL");
  // Choices that are not read cannot be damaged ones either: no word of them.
  std::ofstream(work / "settings" / "records.json") << R"({"edl-output": {"audio": 7}})";
  EXPECT_EQ(Run("export p.json -o E.EDL --settings settings -q --no-remember"), 0) << errors;
  EXPECT_EQ(errors, "");
}

}  // namespace
