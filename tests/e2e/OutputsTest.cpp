// Where gvedl writes, and that a run that does not end well leaves every
// file as it was: staged outputs, links, devices, FIFOs, standard output,
// outputs that are one file, safe default names, and signals.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <sstream>
#include <thread>

#include "tests/e2e/CommandFolder.h"

namespace fs = std::filesystem;

namespace {

std::string Project(const std::string& name, int frameRate = 30) {
  return R"({"name": ")" + name + R"(", "frameRate": )" + std::to_string(frameRate) +
         R"(, "files": [{"id": 1, "reel": "TAPE01", "timecode": "00:10:00:00"}],
      "clips": [{"id": 1, "file": 1, "in": 0}],
      "tracks": [{"id": 0, "type": "video", "items": [{"clip": 1, "start": 0, "end": 30}]}]})";
}

// Each test starts with a small project and two old output files whose text no export would write,
// so a file that was touched shows at once. Tests then run export commands in the folder and look
// at status, standard error, file contents and the list of names.
class OutputsTest : public CommandFolder {
 protected:
  void SetUp() override {
    CommandFolder::SetUp();
    Put("p.json", Project("promo"));
    Put("OUT.EDL", "last week's list");
    Put("OUT.BREEL", "last week's b-reel");
  }
  /// The old files are whole and nothing else is in the folder.
  void ExpectOldFilesOnly(const std::vector<std::string>& others = {"p.json"}) {
    EXPECT_EQ(Read("OUT.EDL"), "last week's list");
    EXPECT_EQ(Read("OUT.BREEL"), "last week's b-reel");
    std::vector<std::string> expected = {"OUT.BREEL", "OUT.EDL"};
    expected.insert(expected.end(), others.begin(), others.end());
    // The lists are compared in order, and byte order puts capitals first, so the merged names are
    // sorted: OUT.EDL comes before hard and p.json.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Names(), expected);
  }
  // Appended straight to a command, hence the leading space. The relative name keeps the settings
  // file in the test's folder, where it shows up in Names() once a run has got far enough to make
  // it.
  std::string settings = " --settings settings";
};

TEST_F(OutputsTest, ARunThatEndsWellReplacesBothFiles) {
  EXPECT_EQ(Run("export p.json -o OUT.EDL --b-reel-output OUT.BREEL" + settings), 0) << errors;
  EXPECT_EQ(Read("OUT.EDL").rfind("\r\nPROMO\r\n", 0), 0u);
  // No event went to the B-reel: no list of it is made, and the older one stays.
  EXPECT_EQ(Read("OUT.BREEL"), "last week's b-reel");
  EXPECT_EQ(
      errors.rfind("gvedl: wrote OUT.EDL\ngvedl: OUT.BREEL not written: no event went to the B-reel; the "
                   "older file of that name is left as it was\n",
                   0),
      0u)
      << errors;
  // A run that chose nothing leaves no choices to remember.
  EXPECT_EQ(Names(), (std::vector<std::string>{"OUT.BREEL", "OUT.EDL", "p.json"}));
}

TEST_F(OutputsTest, AFailedRunLeavesEveryFileAsItWas) {
  std::ostringstream longProject;
  longProject << R"({"name": "long", "frameRate": 30, "files": [{"id": 1, "reel": "R"}],
      "clips": [{"id": 1, "file": 1, "in": 0}], "tracks": [{"id": 1, "type": "video", "items": [)";
  for (int i = 0; i < 10000; ++i)
    longProject << (i ? "," : "") << R"({"clip": 1, "start": )" << i << R"(, "end": )" << i + 1 << "}";
  longProject << "]}]}";
  Put("long.json", longProject.str());
  const struct {
    const char* args;
    int status;
  } kCases[] = {
      {"export p.json -o OUT.EDL --b-reel-output missing/OUT.BREEL", 3},
      {"export long.json -o OUT.EDL --b-reel-output OUT.BREEL", 4},
      {"export p.json -o OUT.EDL --b-reel-output /dev/full/x", 3},
      {"export p.json -o OUT.EDL --b-reel-output p.json", 2},
      {"export p.json -o OUT.EDL --b-reel-output OUT.BREEL --start 25:00:00:00", 2},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(Run(std::string(c.args) + " -q" + settings), c.status) << c.args << "\n" << errors;
    EXPECT_EQ(Lines(errors), 1) << c.args << "\n" << errors;
    ExpectOldFilesOnly({"long.json", "p.json"});  // not even the settings folder
  }
}

// Runs at once that write one EDL and one B-reel file take turns from
// their first rename to their last: both files always come from one run.
TEST_F(OutputsTest, RunsAtOnceNeverMixTheirEdlAndBReelFile) {
  // A dissolve between two clips of one reel: the B-reel list has an event.
  Put("one-reel.json", R"({"name": "one reel", "frameRate": 30,
      "files": [{"id": 1, "reel": "TAPE1", "timecode": "00:10:00:00"}],
      "clips": [{"id": 1, "file": 1, "in": 0}, {"id": 2, "file": 1, "in": 900}, {"id": 9, "file": 50, "in": 0}],
      "tracks": [{"id": 0, "type": "video", "items": [{"clip": 1, "start": 0, "end": 130}]},
                 {"id": 1, "type": "video", "items": [{"clip": 2, "start": 100, "end": 250}]},
                 {"id": 3, "type": "transition", "items": [{"clip": 9, "start": 100, "end": 130,
                   "effect": {"code": "DISS", "toVideoA": false}}]}]})");
  constexpr int kRuns = 8;
  for (int round = 0; round < 8; ++round) {
    std::vector<std::thread> runs;
    for (int i = 0; i < kRuns; ++i) {
      runs.emplace_back([this, i] {
        std::string command = "cd '" + work.string() + "' && '" + GVEDL_BINARY +
                              "' export one-reel.json -o NEW.EDL --b-reel-output NEW.BREEL --b-roll-file -q "
                              "--title RUN" +
                              std::to_string(i) + settings + " 2> /dev/null";
        EXPECT_EQ(std::system(command.c_str()), 0);
      });
    }
    for (std::thread& run : runs) run.join();
    std::string edl = Read("NEW.EDL");
    std::string bReel = Read("NEW.BREEL");
    size_t at = edl.find("RUN");
    ASSERT_NE(at, std::string::npos) << edl;
    std::string run = edl.substr(at, 4);
    EXPECT_NE(bReel.find(run + "  B-REEL"), std::string::npos) << round << ": " << run << "\n" << bReel;
    fs::remove(work / "NEW.EDL");  // the next round starts with no output, as the race first did
    fs::remove(work / "NEW.BREEL");
  }
  EXPECT_EQ(Names(),
            (std::vector<std::string>{"OUT.BREEL", "OUT.EDL", "one-reel.json", "p.json", "settings"}));
}

// The same file under two names, by path, link or hard link, is refused
// before anything is made.
TEST_F(OutputsTest, TheEdlAndTheBReelAreNeverOneFile) {
  fs::create_symlink("OUT.EDL", work / "soft");
  // A hard link has its own path and nothing to resolve, so only the file's identity on disk
  // (device and inode) tells that it is OUT.EDL.
  fs::create_hard_link(work / "OUT.EDL", work / "hard");
  for (const char* other : {"OUT.EDL", "./OUT.EDL", "soft", "hard"}) {
    EXPECT_EQ(Run("export p.json -o OUT.EDL --b-reel-output " + std::string(other) + settings), 2) << other;
    EXPECT_NE(errors.find("name the same file"), std::string::npos) << errors;
    EXPECT_EQ(Lines(errors), 1) << errors;
    // The settings file is missing from this list on purpose: the refusal comes before even that
    // is made.
    ExpectOldFilesOnly({"hard", "p.json", "soft"});
  }
  // Not there yet, by two spellings.
  EXPECT_EQ(Run("export p.json -o NEW.EDL --b-reel-output sub/../NEW.EDL" + settings), 2);
  // Neither spelling names an existing file, so there is no inode to compare. The match has to
  // come from folding sub/.. away, although sub itself does not exist.
  EXPECT_FALSE(fs::exists(work / "NEW.EDL"));
}

TEST_F(OutputsTest, ALinkStaysALinkAndItsTargetIsReplaced) {
  fs::create_directory(work / "lists");
  Put("lists/REAL.EDL", "old");
  // A relative link target is resolved from the link's own folder, not from the current one.
  fs::create_symlink("lists/REAL.EDL", work / "LINK.EDL");
  EXPECT_EQ(Run("export p.json -o LINK.EDL --b-roll-inline" + settings), 0) << errors;
  EXPECT_TRUE(fs::is_symlink(work / "LINK.EDL"));
  EXPECT_EQ(Read("lists/REAL.EDL").rfind("\r\nPROMO\r\n", 0), 0u);
  // One entry means that no staged file stayed behind beside the link's target.
  EXPECT_EQ(std::distance(fs::directory_iterator(work / "lists"), fs::directory_iterator()), 1);
}

TEST_F(OutputsTest, DevicesAndStandardOutputAreWrittenInPlace) {
  EXPECT_EQ(Run("export p.json -o /dev/null --b-reel-output /dev/null/x --b-roll-inline" + settings), 0)
      << errors;
  EXPECT_TRUE(fs::is_character_file("/dev/null"));

  EXPECT_EQ(Run("export p.json -o - --no-b-roll" + settings), 0) << errors;
  EXPECT_EQ(output.rfind("\r\nPROMO\r\n", 0), 0u) << output;
  EXPECT_NE(errors.find("gvedl: wrote the EDL to standard output\n"), std::string::npos) << errors;
  EXPECT_EQ(Run("export p.json -o /dev/stdout --no-b-roll -q --no-remember" + settings), 0) << errors;
  EXPECT_EQ(output.rfind("\r\nPROMO\r\n", 0), 0u) << output;
  EXPECT_EQ(errors, "");
  EXPECT_TRUE(fs::is_symlink("/dev/stdout") || fs::is_character_file("/dev/stdout"));

  // A B-reel file of its own must be named beside standard output.
  EXPECT_EQ(Run("export p.json -o - --b-roll --b-roll-file" + settings), 2);
  EXPECT_NE(errors.find("--b-reel-output"), std::string::npos) << errors;
  EXPECT_EQ(output, "");
  EXPECT_EQ(Run("export p.json -o - --b-roll --b-roll-file --b-reel-output B.EDL" + settings), 0) << errors;
  EXPECT_EQ(output.rfind("\r\nPROMO\r\n", 0), 0u) << output;
  EXPECT_NE(errors.find("gvedl: B.EDL not written: no event went to the B-reel\n"), std::string::npos)
      << errors;
  EXPECT_FALSE(fs::exists(work / "-"));
}

TEST_F(OutputsTest, AFifoWithoutReaderAndAFolderFailClearly) {
  // Opening a FIFO for writing normally blocks until a reader comes, and here none ever does. The
  // run must give up by itself after its 3 seconds; the limit of 10 leaves room for a slow
  // machine.
  ASSERT_EQ(::mkfifo((work / "pipe").c_str(), 0600), 0);
  auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(Run("export p.json -o pipe --b-roll-inline" + settings), 3);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
  EXPECT_EQ(errors, "gvedl: cannot create pipe: nobody is reading the FIFO (waited 3 seconds)\n");
  EXPECT_TRUE(fs::is_fifo(work / "pipe"));

  fs::create_directory(work / "folder");
  EXPECT_EQ(Run("export p.json -o folder --b-roll-inline" + settings), 3);
  EXPECT_EQ(errors, "gvedl: cannot create folder: it is a folder\n");
}

// A replaced EDL keeps its permissions (a private list stays private); a
// new one has those of any new file.
TEST_F(OutputsTest, AReplacedEdlKeepsItsModeAndANewOneHasTheModeOfANewFile) {
  auto modeOf = [this](const char* name) {
    struct stat info {};
    EXPECT_EQ(::stat((work / name).c_str(), &info), 0);
    return info.st_mode & 0777;
  };
  fs::permissions(work / "OUT.EDL", fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(Run("export p.json -o OUT.EDL --b-roll-inline" + settings), 0) << errors;
  EXPECT_EQ(modeOf("OUT.EDL"), 0600u);
  EXPECT_EQ(Run("export p.json -o NEW.EDL --b-roll-inline" + settings), 0) << errors;
  mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(modeOf("NEW.EDL"), 0666 & ~mask);
}

// A default name is a file name in the current folder, whatever the project is called.
TEST_F(OutputsTest, DefaultNamesAreSafeFileNamesHere) {
  const struct {
    const char* name;
    const char* edl;
  } kCases[] = {
      {"../escape", "_ESCAPE.EDL"},
      {"EP 101: PILOT", "EP 101_ PILOT.EDL"},
      {"a/b\\\\c*?<>|", "A_B_C_____.EDL"},
      {"  .hidden", "HIDDEN.EDL"},
      {"", "UNTITLED.EDL"},
  };
  for (const auto& c : kCases) {
    fs::create_directories(work / "here");
    Put("here/q.json", Project(c.name));
    EXPECT_EQ(Run("export here/q.json -q" + settings), 0) << c.name << "\n" << errors;
    EXPECT_TRUE(fs::exists(work / c.edl)) << c.name;
    fs::remove(work / c.edl);
    fs::remove_all(work / "here");
    EXPECT_EQ(Names(), (std::vector<std::string>{"OUT.BREEL", "OUT.EDL", "p.json"})) << c.name;
  }
  // The B-reel file follows the EDL asked for.
  EXPECT_EQ(Run("export p.json -o ./X.EDL" + settings), 0) << errors;
  EXPECT_TRUE(fs::exists(work / "X.EDL"));
  EXPECT_NE(errors.find("gvedl: ./X.EDL.BREEL not written"), std::string::npos) << errors;
  EXPECT_FALSE(fs::exists(work / "PROMO.EDL.BREEL"));
}

// What was written is said in one order, whatever the order of writing:
// the EDL, the B-reel list, the picture, the reel table; then the summary.
TEST_F(OutputsTest, WroteLinesComeInTheOrderOfTheOutputs) {
  std::string project = (fs::path(GVEDL_TEST_DATA) / "e2e" / "breel_clip7" / "project.json").string();
  EXPECT_EQ(Run("export '" + project +
                "' -o NEW.EDL --b-roll --b-roll-file --picture new.svg --reel-table new.csv" + settings),
            0)
      << errors;
  EXPECT_EQ(
      errors.rfind("gvedl: wrote NEW.EDL\ngvedl: wrote NEW.EDL.BREEL\ngvedl: wrote new.svg\ngvedl: wrote "
                   "new.csv\ngvedl: NEW.EDL: 8 events",
                   0),
      0u)
      << errors;
}

TEST_F(OutputsTest, StartMustBeAFullTimeCodeOfTheProject) {
  Put("pal.json", Project("pal", 25));
  // Drop-frame counting skips frames 00 and 01 of each minute except every tenth, so 01:01:00;01
  // does not exist. With --drop-frame the same holds for a time written with colons. The quotes
  // keep the shell from ending the command at the semicolon.
  const struct {
    const char* args;
    const char* says;
  } kRefused[] = {
      {"p.json --start 01:00:00", "expected HH:MM:SS:FF"},
      {"p.json --start 1:00:00:00", "expected HH:MM:SS:FF"},
      {"p.json --start 01:00:00:30", "frame 30 does not exist at 30 frames per second"},
      {"p.json --start 24:00:00:00", "the hours must be 00 to 23"},
      {"p.json --start 25:00:00:00", "the hours must be 00 to 23"},
      {"p.json --start 99:99:99:99", "must be"},
      {"p.json --start 01:60:00:00", "the minutes must be 00 to 59"},
      {"p.json --start '01:01:00;01'", "drop-frame counting skips"},
      {"p.json --start 01:01:00:00 --drop-frame", "drop-frame counting skips"},
      {"pal.json --start 01:00:00:25", "frame 25 does not exist at 25 frames per second"},
      {"pal.json --start '01:00:00;00'", "drop frame, which exists at 30 frames per second only"},
  };
  for (const auto& c : kRefused) {
    EXPECT_EQ(Run("export " + std::string(c.args) + " -o OUT.EDL --b-roll-inline" + settings), 2) << c.args;
    EXPECT_NE(errors.find(c.says), std::string::npos) << c.args << "\n" << errors;
    EXPECT_EQ(Lines(errors), 1) << errors;
    ExpectOldFilesOnly({"p.json", "pal.json"});
  }
  // Edges that must pass: the last frame of the day, minute 10, where drop-frame counting skips
  // nothing, and frame 24, the highest at 25 frames per second.
  const struct {
    const char* args;
    const char* line;
  } kAccepted[] = {
      {"p.json --start 23:59:59:29", "  23:59:59:29 "},
      {"p.json --start '01:10:00;00' --drop-frame", "  01:10:00;00 "},
      {"pal.json --start 00:00:00:24", "  00:00:00:24 "},
  };
  for (const auto& c : kAccepted) {
    EXPECT_EQ(Run("export " + std::string(c.args) + " -o OK.EDL --b-roll-inline" + settings), 0) << errors;
    EXPECT_NE(Read("OK.EDL").find(c.line), std::string::npos) << c.args << "\n" << Read("OK.EDL");
  }
}

// A conversion long enough to be interrupted: several audio tracks with
// level curves under many clips.
std::string LargeProject() {
  std::ostringstream p;
  const int clips = 8000;
  p << R"({"name": "large", "frameRate": 30, "files": [{"id": 1, "reel": "R", "timecode": "00:10:00:00"}], "clips": [)";
  for (int i = 0; i < clips; ++i) p << (i ? "," : "") << R"({"id": )" << i + 1 << R"(, "file": 1, "in": 0})";
  p << R"(], "tracks": [{"id": 0, "type": "video", "items": [)";
  for (int i = 0; i < clips; ++i) {
    p << (i ? "," : "") << R"({"clip": )" << i + 1 << R"(, "start": )" << i * 10 << R"(, "end": )"
      << i * 10 + 10 << "}";
  }
  p << "]}";
  // Each audio track is shifted by its own number of frames, so its cuts miss the picture's: the
  // first item of track 3 runs from 3 to 13. The channels value is a single bit per track: 1, 2,
  // 4, 8.
  for (int track = 0; track < 4; ++track) {
    p << R"(, {"id": )" << 6 + track << R"(, "type": "audio", "channels": )" << (1 << track)
      << R"(, "items": [)";
    for (int i = 0; i < clips; ++i) {
      p << (i ? "," : "") << R"({"clip": )" << i + 1 << R"(, "start": )" << i * 10 + track << R"(, "end": )"
        << i * 10 + 10 + track << R"(, "curve": {"max": 20, "points": [[0, 0], [5, 10], [10, 3]]}})";
    }
    p << "]}";
  }
  p << "]}";
  return p.str();
}

/// True once a staged output is in `folder`: the conversion is about to run.
bool HasStagedFile(const fs::path& folder) {
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().find(".gvedl-tmp") != std::string::npos) return true;
  }
  return false;
}

// Ctrl-C, a terminal hang-up or a kill during a conversion: the old files
// stay, the staged ones go, and the status is the shell's 128 + n.
TEST_F(OutputsTest, ASignalDuringAConversionLeavesEveryFileAsItWas) {
  Put("large.json", LargeProject());
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (::chdir(work.c_str()) != 0) ::_exit(99);
      int quiet = ::open("/dev/null", O_WRONLY);
      ::dup2(quiet, STDERR_FILENO);
      ::execl(GVEDL_BINARY, GVEDL_BINARY, "export", "large.json", "-o", "OUT.EDL", "--b-reel-output",
              "OUT.BREEL", "--audio", "separately", "--level-notes", "all", "--settings", "settings",
              nullptr);
      ::_exit(98);
    }
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!HasStagedFile(work) && std::chrono::steady_clock::now() < giveUp) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(HasStagedFile(work)) << "the export never began its outputs";
    // Well into the conversion, which takes most of a second here.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ::kill(child, signal);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
    ExpectOldFilesOnly({"large.json", "p.json"});
  }
}

}  // namespace
