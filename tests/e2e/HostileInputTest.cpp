// The command given input made to crash it, forge EDL lines or exhaust it:
// each is refused with one short line and no output file, or, where the
// text comes from an effect description, the description is passed over.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/TestFiles.h"
#include "tests/support/TestFolder.h"

namespace fs = std::filesystem;

namespace {

// Drives the gvedl binary through a shell with hostile projects, timelines, lists and arguments,
// and judges it by exit status, standard error and the files left behind. A test prepares files in
// its own work folder, then calls Run, which stores the messages in `errors`; ExpectRefused wraps
// Run with the checks shared by refusals. The statuses are told apart: 2 for refused input, 3 for
// an output that cannot be created, 4 for memory running out. OUT.EDL is not removed between runs,
// so within a test an export that succeeds has to come after the refusals.
class HostileInputTest : public testing::Test {
 protected:
  void SetUp() override {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    // The folder carries the test's name, so tests of this class do not share files.
    work = FreshTestFolder("hostile-" + std::string(info->name()));
  }
  void TearDown() override {
    // After a failure the folder stays, with the inputs and the stdout.txt and stderr.txt of the
    // last run to look at.
    if (!HasFailure()) fs::remove_all(work);
  }

  /// Runs gvedl with `args` in the work folder, its settings there too,
  /// under `limits` (shell ulimit options); a command that hangs is stopped
  /// after 20 seconds.
  int Run(const std::string& args, const std::string& limits = "") {
    // The parentheses keep the limit inside a subshell, and the redirections open after the cd, so
    // both text files land in the work folder. `args` goes in unquoted and the shell expands it,
    // which the title test relies on. A command stopped by timeout gives status 124, which no test
    // expects, so a hang shows up as a failure.
    std::string command = "cd '" + work.string() + "' && (" +
                          (limits.empty() ? "" : "ulimit " + limits + "; ") +
                          "GVEDL_SETTINGS=settings exec timeout 20 '" + GVEDL_BINARY + "' " + args +
                          ") > stdout.txt 2> stderr.txt";
    int raw = std::system(command.c_str());
    // Replaced by each run, so messages must be checked before the next one.
    errors = ReadWholeFile(work / "stderr.txt");
    // -1 stands for a shell that did not exit normally, and cannot be mistaken for a status of
    // gvedl.
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }

  void Write(const std::string& name, const std::string& text) { std::ofstream(work / name) << text; }

  /// Expects exit 2 with one line that says `says`, and no EDL written.
  void ExpectRefused(const std::string& args, const std::string& says) {
    EXPECT_EQ(Run(args + " -o OUT.EDL"), 2) << args << "\n" << errors;
    EXPECT_NE(errors.find(says), std::string::npos) << args << "\n" << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << args << "\n" << errors;
    // Bounds what is quoted: a message repeating a 10 MB reel name in full would fail here even
    // though it is one line.
    EXPECT_LE(errors.size(), 300u) << args;
    EXPECT_FALSE(fs::exists(work / "OUT.EDL")) << args;
  }

  fs::path work;
  std::string errors;
};

/// A small project with a dissolve whose effect module the project names.
std::string ProjectWith(const std::string& name, const std::string& reel, const std::string& module) {
  // The arguments are pasted between JSON quotes as they are, so callers write JSON escapes
  // themselves. The two video items overlap at frames 100 to 130, exactly where the dissolve lies.
  // The module file is third in the list, hence files[2] in the messages.
  return R"({"name": ")" + name + R"(", "frameRate": 30, "files": [{"id": 1, "reel": ")" + reel +
         R"("}, {"id": 2, "reel": "B"}, {"id": 7, "module": ")" + module + R"("}],
      "clips": [{"id": 1, "file": 1, "in": 0}, {"id": 2, "file": 2, "in": 0}, {"id": 7, "file": 7, "in": 0}],
      "tracks": [{"id": 0, "type": "video", "items": [{"clip": 1, "start": 0, "end": 130}]},
                 {"id": 1, "type": "video", "items": [{"clip": 2, "start": 100, "end": 230}]},
                 {"id": 3, "type": "transition", "items": [{"clip": 7, "start": 100, "end": 130,
                   "effect": {"code": "DISS"}}]}]})";
}

/// True when every line of `edl` ends in CR LF and holds no other CR or LF.
bool LinesAreWhole(const std::string& edl) {
  for (size_t at = 0; at < edl.size(); ++at) {
    // Checks both neighbours, so a CR without its LF and an LF without its CR are each caught. The
    // position tests come first to keep the index inside the text.
    if (edl[at] == '\r' && (at + 1 >= edl.size() || edl[at + 1] != '\n')) return false;
    if (edl[at] == '\n' && (at == 0 || edl[at - 1] != '\r')) return false;
  }
  return true;
}

TEST_F(HostileInputTest, ProjectTextThatWouldForgeOrLoseIsRefused) {
  std::string deep = R"({"frameRate": 30, "tracks": [{"id": 0, "type": "audio", "items": [{"clip": 1,
      "start": 0, "end": 5, "curve": {"max": 20, "points": [[0, 0], )" +
                     std::string(70000, '[') + std::string(70000, ']') + "]}}]}]}";
  const struct {
    const char* what;
    std::string project;
    const char* says;
  } kCases[] = {
      {"CR LF in a module path", ProjectWith("p", "A", R"(C:\\FX\\evil\r\n0999 HACK V C)"),
       R"(files[2].module: "C:\\FX\\evil\r\n0999 HACK V C" holds the control character \r)"},
      {"LF in the name", ProjectWith(R"(cut\n0999 HACK)", "A", "Wipe.fx"), R"(name: "cut\n0999 HACK" holds)"},
      {"an emoji in a reel", ProjectWith("p", "TAPE\U0001F3AC", "Wipe.fx"), "files[0].reel: "},
      {"NUL in the name", ProjectWith(R"(cut\u0000more)", "A", "Wipe.fx"), R"(the control character \x00)"},
      {"a repeated key", R"({"frameRate": 30, "files": [{"id": 1, "reel": "A", "reel": "B"}]})",
       "files[0].reel: repeated key"},
      {"a curve point 70,000 arrays deep", deep,
       "line 2, column 126: arrays and objects nested deeper than 64"},
      {"a 10 MB reel", ProjectWith("p", std::string(10 << 20, 'R'), "Wipe.fx"), "is 10485760 bytes"},
  };
  for (const auto& c : kCases) {
    Write("p.json", c.project);
    ExpectRefused("export p.json", c.says);
  }
}

TEST_F(HostileInputTest, ATitleWithALineEndIsRefused) {
  Write("p.json", ProjectWith("p", "A", "Wipe.fx"));
  // The shell's printf turns the escapes into a real CR and LF, and the double quotes keep the
  // result one argument. The message must show them escaped again.
  ExpectRefused("export p.json --title \"$(printf 'CUT\\r\\n0999 HACK')\"",
                R"(--title "CUT\r\n0999 HACK" holds)");
}

TEST_F(HostileInputTest, AnEffectDescriptionThatWouldForgeALineIsPassedOver) {
  Write("p.json", ProjectWith("p", "A", "Evil.fx"));
  fs::create_directories(work / "fx");
  // JSON decodes the escapes, so the menu name really holds a CR LF followed by text shaped like
  // an event.
  Write("fx/Evil.fx", R"({"menuName": "Ri&pple\r\n0999 HACK V C"})");
  ASSERT_EQ(Run("export p.json -o OUT.EDL --effects fx"), 0) << errors;
  std::string edl = ReadWholeFile(work / "OUT.EDL");
  // With the description passed over, the effect is named after its module file, in capitals.
  EXPECT_NE(edl.find("\r\n* EFFECTS NAME IS EVIL.FX\r\n"), std::string::npos) << edl;
  EXPECT_EQ(edl.find("HACK"), std::string::npos) << edl;
  EXPECT_TRUE(LinesAreWhole(edl));
}

TEST_F(HostileInputTest, OnlyARegularFileOfBoundedSizeIsRead) {
  // Opening a pipe that has no writer blocks, so a command that opened it before looking at its
  // type would hang until the timeout.
  ASSERT_EQ(::mkfifo((work / "fifo.json").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo((work / "fifo.otio").c_str(), 0600), 0);
  Write("p.json", ProjectWith("p", "A", "Wipe.fx"));
  // Measured rather than written out, so the expected message follows any change to ProjectWith.
  size_t size = fs::file_size(work / "p.json");
  const struct {
    std::string args;
    std::string says;
  } kCases[] = {
      {"export /dev/zero --from json", "/dev/zero: is a device, not a project file"},
      {"export fifo.json", "fifo.json: is a pipe, not a project file"},
      {"export fifo.otio", "fifo.otio: is a pipe, not a timeline file"},
      {"export /dev/zero --from otio", "/dev/zero: is a device, not a timeline file"},
      {"export . --from json", ".: is a folder"},
      {"export p.json --max-project-size 100",
       "p.json: is " + std::to_string(size) + " bytes, more than the 100"},
  };
  for (const auto& c : kCases) ExpectRefused(c.args, c.says);
  EXPECT_EQ(Run("export p.json -o OUT.EDL --max-project-size 1MB"), 0) << errors;
}

// The XML readers read their input as every timeline is read, and refuse a
// document that declares entities before parsing it: one message, no EDL.
TEST_F(HostileInputTest, AnXmlTimelineIsReadWithinTheSameBounds) {
  ASSERT_EQ(::mkfifo((work / "fifo.xml").c_str(), 0600), 0);
  fs::create_directory(work / "empty.fcpxmld");
  fs::copy_file(fs::path(GVEDL_TEST_DATA) / "xml-refused" / "xxe_passwd.fcpxml", work / "xxe.fcpxml");
  // The 200 spaces alone take the file past the limit of 100 bytes.
  Write("big.xml", "<xmeml version=\"5\">" + std::string(200, ' ') + "</xmeml>");
  const struct {
    std::string args;
    std::string says;
  } kCases[] = {
      {"export fifo.xml", "fifo.xml: is a pipe, not a timeline file"},
      {"export empty.fcpxmld", "empty.fcpxmld/Info.fcpxml: No such file or directory"},
      {"export big.xml --max-project-size 100",
       "big.xml: is " + std::to_string(fs::file_size(work / "big.xml")) + " bytes, more than the 100"},
      {"export xxe.fcpxml", "xxe.fcpxml: line 2, column 20: entity declarations are refused"},
      {"import xxe.fcpxml", "xxe.fcpxml: line 2, column 20: entity declarations are refused"},
  };
  for (const auto& c : kCases) ExpectRefused(c.args, c.says);
}

TEST_F(HostileInputTest, AListIsReadOnlyFromARegularFile) {
  ASSERT_EQ(::mkfifo((work / "fifo.edl").c_str(), 0600), 0);
  const struct {
    const char* command;
    const char* list;
  } kCases[] = {{"check /dev/zero", "/dev/zero"},
                {"check fifo.edl", "fifo.edl"},
                {"picture fifo.edl -o P.svg", "fifo.edl"}};
  for (const auto& c : kCases) {
    EXPECT_EQ(Run(c.command), 2) << c.command << "\n" << errors;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // It stops before the kind of file, which differs between the device and the pipe.
    EXPECT_EQ(errors.rfind("gvedl: cannot read " + std::string(c.list) + ": is a ", 0), 0u) << errors;
  }
  EXPECT_FALSE(fs::exists(work / "P.svg"));
}

TEST_F(HostileInputTest, APictureIsWrittenAsTheEdlIs) {
  fs::copy_file(fs::path(GVEDL_TEST_DATA) / "lists" / "clean.edl", work / "clean.edl");
  // The target does not exist yet; writing through the link has to create it. Putting a new file
  // in the link's place would fail the check that the link stays.
  fs::create_symlink("real.svg", work / "link.svg");
  ASSERT_EQ(Run("picture clean.edl -o link.svg"), 0) << errors;
  EXPECT_TRUE(fs::is_symlink(work / "link.svg")) << "the link stays";
  EXPECT_NE(ReadWholeFile(work / "real.svg").find("<svg"), std::string::npos) << "its target is the picture";
  fs::create_directory(work / "folder.svg");
  EXPECT_EQ(Run("picture clean.edl -o folder.svg"), 3);
  EXPECT_EQ(errors, "gvedl: cannot create folder.svg: it is a folder\n");
  // Nothing may be left inside the folder either, such as a partly written picture.
  EXPECT_TRUE(fs::is_empty(work / "folder.svg"));
}

#if !defined(__SANITIZE_ADDRESS__)
// The sanitizers reserve more address space than any limit here allows.
TEST_F(HostileInputTest, MemoryRunningOutWhileLoadingIsExit4) {
  // 32 MB of NUL bytes (sparse, so cheap to make): the file fits in 100 MB
  // of address space, the parser's room for it does not.
  { std::ofstream(work / "big.json") << R"({"frameRate": 30})"; }
  // Growing the file fills it with zero bytes up to 33,554,432. The stream above is closed by its
  // own block first, so no later flush can touch the new size.
  fs::resize_file(work / "big.json", 32u << 20);
  // The shell counts -v in units of 1024 bytes, so 100000 is about 100 MB.
  EXPECT_EQ(Run("export big.json -o OUT.EDL", "-v 100000"), 4) << errors;
  EXPECT_EQ(errors, "gvedl: big.json: not enough memory to load the project\n");
  EXPECT_FALSE(fs::exists(work / "OUT.EDL"));
}
#endif

}  // namespace
