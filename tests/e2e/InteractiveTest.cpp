// gvedl export --interactive as a person at a terminal uses it: the real
// gvedl runs in a tmux pane of a fixed size, keys go in with send-keys and
// the screen is read back with capture-pane. Every wait is bounded: the
// screen (or the exit status file) is polled until what is expected appears.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TestFiles.h"
#include "tests/support/TestFolder.h"

namespace fs = std::filesystem;

namespace {

constexpr auto kPatience = std::chrono::seconds(10);
constexpr auto kPoll = std::chrono::milliseconds(40);

int ExitStatus(int raw) { return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1; }

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

/// The whole output of a shell command.
std::string OutputOf(const std::string& command) {
  std::string text;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
    ::pclose(pipe);
  }
  return text;
}

bool HaveTmux() { return std::system("command -v tmux > /dev/null 2>&1") == 0; }

/// A work folder with its own tmux server, which it kills at the end.
class InteractiveTest : public testing::Test {
 protected:
  void SetUp() override {
    static int count = 0;
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string tag = std::to_string(::getpid()) + "-" + std::to_string(++count);
    work = FreshTestFolder("interactive-" + std::string(info->name()) + "-" + std::to_string(count));
    // Socket paths are short: their own name, not the work folder's.
    socketBase_ = fs::temp_directory_path() / ("gvedl-tmux-" + tag);
    socket = socketBase_;
  }
  void TearDown() override {
    for (const fs::path& used : sockets_) {
      socket = used;
      std::system((Tmux("kill-server") + " > /dev/null 2>&1").c_str());
      fs::remove(used);
    }
    if (!HasFailure()) fs::remove_all(work);
  }

  std::string Tmux(const std::string& arguments) const {
    return "tmux -S " + Quoted(socket.string()) + " -f /dev/null " + arguments;
  }

  /// Copies an end-to-end case's project into the work folder.
  void UseCase(const std::string& name) {
    fs::copy_file(fs::path(GVEDL_TEST_DATA) / "e2e" / name / "project.json", work / "project.json");
  }

  /// Runs gvedl without a terminal; its exit status. Messages land in `errors`.
  int RunHeadless(const std::string& args) {
    std::string command = "cd " + Quoted(work.string()) + " && " + Quoted(GVEDL_BINARY) + " " + args +
                          " --settings settings < /dev/null > stdout.txt 2> stderr.txt";
    int status = ExitStatus(std::system(command.c_str()));
    errors = ReadWholeFile(work / "stderr.txt");
    return status;
  }

  /// Starts gvedl in a pane of `columns` by `rows`; its messages go to
  /// stderr.txt and its exit status to the file `status`, once the shell
  /// lines `afterwards` have run in the pane.
  void Start(const std::string& args, int columns = 100, int rows = 40, const std::string& afterwards = "") {
    fs::remove(work / "status");
    // A pane's Ctrl-C reaches the script too: it waits for gvedl instead of ending.
    std::ofstream(work / "run.sh") << "trap : INT\n"
                                   << "cd " << Quoted(work.string()) << " && LANG=C.UTF-8 TERM=" << term
                                   << " " << Quoted(GVEDL_BINARY) << " " << args
                                   << " --settings settings 2> stderr.txt\n"
                                   << "echo $? > status.tmp\n"
                                   << afterwards << "\nmv status.tmp status\n";
    // A server of its own for each start: the one before may still be on its
    // way out after its last pane ended, and would refuse the new session.
    socket = socketBase_.string() + "-" + std::to_string(sockets_.size() + 1);
    sockets_.push_back(socket);
    std::string command = Tmux("new-session -d -s gvedl -x " + std::to_string(columns) + " -y " +
                               std::to_string(rows) + " 'sh " + (work / "run.sh").string() + "'");
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }

  /// Sends tmux key names (Tab, Enter, M-w, ...).
  void Keys(const std::string& keys) {
    ASSERT_EQ(std::system((Tmux("send-keys -t gvedl " + keys)).c_str()), 0);
  }
  /// Types `text` as it is.
  void Type(const std::string& text) {
    ASSERT_EQ(std::system((Tmux("send-keys -t gvedl -l " + Quoted(text))).c_str()), 0);
  }

  /// The screen now; with `attributes`, with the escape sequences of its attributes.
  std::string Screen(bool attributes = false) const {
    return OutputOf(Tmux(std::string("capture-pane -p ") + (attributes ? "-e " : "") + "-t gvedl"));
  }

  /// Waits until the screen holds `text` (and, when given, no longer holds
  /// `gone`) and has stopped changing: a picture is drawn in pieces.
  bool WaitFor(const std::string& text, const std::string& gone = "") {
    auto end = std::chrono::steady_clock::now() + kPatience;
    std::string previous;
    do {
      screen = Screen();
      bool goneNow = gone.empty() || screen.find(gone) == std::string::npos;
      if (screen.find(text) != std::string::npos && goneNow && screen == previous) return true;
      previous = screen;
      std::this_thread::sleep_for(kPoll);
    } while (std::chrono::steady_clock::now() < end);
    return false;
  }

  /// The exit status of gvedl in the pane, once it has ended; -1 after waiting in vain.
  int WaitForExit() {
    auto end = std::chrono::steady_clock::now() + kPatience;
    do {
      if (fs::exists(work / "status")) {
        errors = ReadWholeFile(work / "stderr.txt");
        return std::stoi(ReadWholeFile(work / "status"));
      }
      std::this_thread::sleep_for(kPoll);
    } while (std::chrono::steady_clock::now() < end);
    return -1;
  }

  /// OK in the dialog, then Enter in both Save-as prompts, each holding
  /// the name that must be offered; gvedl's exit status.
  int AcceptAll(const std::string& edlName, const std::string& bReelName) {
    Keys("Enter");
    if (!WaitFor("Save EDL as:") || screen.find("[" + edlName + " ") == std::string::npos) return -1;
    Keys("Enter");
    if (!WaitFor("Save B-Reel EDL as:") || screen.find("[" + bReelName + " ") == std::string::npos) return -1;
    Keys("Enter");
    return WaitForExit();
  }

  /// The line of the screen that holds `text`; empty when none does.
  std::string LineWith(const std::string& text, const std::string& shown) const {
    size_t at = shown.find(text);
    if (at == std::string::npos) return "";
    size_t first = shown.rfind('\n', at);
    first = first == std::string::npos ? 0 : first + 1;
    return shown.substr(first, shown.find('\n', at) - first);
  }

  /// The files in the work folder that are neither the project nor the
  /// pane's own: outputs, and staged files left behind.
  std::vector<std::string> FilesMade() const {
    static const std::set<std::string> kOwn = {"project.json", "run.sh",     "stderr.txt", "stdout.txt",
                                               "status",       "status.tmp", "stty.txt"};
    std::vector<std::string> made;
    for (const auto& entry : fs::directory_iterator(work)) {
      std::string name = entry.path().filename().string();
      if (!entry.is_directory() && kOwn.count(name) == 0) made.push_back(name);
    }
    std::sort(made.begin(), made.end());
    return made;
  }

  /// Sends `signal` to gvedl, the one process the pane's shell runs.
  void SignalGvedl(int signal) {
    std::string shell = OutputOf(Tmux("display -p -t gvedl '#{pane_pid}'"));
    std::istringstream children(ReadWholeFile("/proc/" + std::to_string(std::stoi(shell)) + "/task/" +
                                              std::to_string(std::stoi(shell)) + "/children"));
    int gvedl = 0;
    ASSERT_TRUE(children >> gvedl) << "no process under the pane's shell " << shell;
    ASSERT_EQ(::kill(gvedl, signal), 0);
  }

  /// The pane's alternate screen, cursor shown, cursor-key and keypad modes, as four digits.
  std::string PaneModes() const {
    return OutputOf(
        Tmux("display -p -t gvedl '#{alternate_on}#{cursor_flag}#{keypad_cursor_flag}#{keypad_flag}'"));
  }

  fs::path work;
  std::string term = "screen";  // the terminal type gvedl is started with
  fs::path socket;              // the server of the last start
  std::string screen;
  std::string errors;

 private:
  fs::path socketBase_;            // each start adds "-N"
  std::vector<fs::path> sockets_;  // every server started
};

#define REQUIRE_TMUX() \
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed"

TEST_F(InteractiveTest, TheDialogShowsTheRememberedChoicesAndSkipsWhatIsDisabled) {
  REQUIRE_TMUX();
  UseCase("notes_dropframe");
  ASSERT_EQ(RunHeadless("export project.json -o FIRST.EDL --audio at-end --level-notes keys --no-b-roll"), 0)
      << errors;
  Start("export project.json --interactive");
  ASSERT_TRUE(WaitFor("EDL Output")) << screen;
  EXPECT_NE(screen.find("[Audio At End"), std::string::npos) << screen;
  EXPECT_NE(screen.find("[Keys Only"), std::string::npos) << screen;
  EXPECT_NE(screen.find("[ ] Create B-roll"), std::string::npos) << screen;
  EXPECT_NE(screen.find("[ ] B-roll in separate file"), std::string::npos) << screen;
  EXPECT_NE(LineWith("Frame Rate:", screen).find("30fps"), std::string::npos) << screen;
  EXPECT_NE(LineWith("[notes", screen), "") << screen;
  // Drawn dim (SGR 2), unlike the box beside it.
  std::string drawn = Screen(true);
  std::string bRollLine = LineWith("in separate file", drawn);
  EXPECT_NE(bRollLine.find("\x1b[2m[ ] B-"), std::string::npos) << bRollLine;
  EXPECT_EQ(bRollLine.find("\x1b[2m[ ] Create"), std::string::npos) << bRollLine;

  // Title, start, drop frame, audio, level notes, Create B-roll; the sixth
  // Tab passes the disabled box and reaches Wipe Codes..., which Space presses.
  Keys("Tab Tab Tab Tab Tab Tab Space");
  ASSERT_TRUE(WaitFor("dissolve")) << screen;
  Keys("Escape");
  ASSERT_TRUE(WaitFor("EDL Output", "dissolve")) << screen;
  Keys("Escape");
  EXPECT_EQ(WaitForExit(), 1) << errors;
  EXPECT_FALSE(fs::exists(work / "NOTES.EDL"));
  EXPECT_FALSE(fs::exists(work / "settings" / "wipe-codes.json"));  // Esc in the form kept nothing
}

TEST_F(InteractiveTest, DropFrameAndAudioSeparatelyWriteTheEdlOfThoseOptions) {
  REQUIRE_TMUX();
  UseCase("notes_dropframe");
  // The case's options are --audio separately --level-notes audio --drop-frame;
  // the level notes come from the command line, the rest from the keys.
  Start("export project.json --level-notes audio --interactive");
  ASSERT_TRUE(WaitFor("EDL Output")) << screen;
  EXPECT_NE(screen.find("[Audio Only"), std::string::npos) << screen;
  EXPECT_NE(screen.find("[ ] Drop Frame"), std::string::npos) << screen;
  Keys("M-d M-a Down");
  ASSERT_TRUE(WaitFor("[Audio Separately")) << screen;
  EXPECT_NE(screen.find("[x] Drop Frame"), std::string::npos) << screen;
  ASSERT_EQ(AcceptAll("NOTES.EDL", "NOTES.EDL.BREEL"), 0) << errors << screen;
  fs::path expected = fs::path(GVEDL_TEST_DATA) / "e2e" / "notes_dropframe" / "expected.edl";
  EXPECT_EQ(ReadWholeFile(work / "NOTES.EDL"), ReadWholeFile(expected));
  EXPECT_FALSE(fs::exists(work / "NOTES.EDL.BREEL"));  // no event went to the B-reel
  // The choices made are remembered for the next export.
  ASSERT_EQ(RunHeadless("export project.json -o AGAIN.EDL --b-reel-output AGAIN.BREEL"), 0) << errors;
  EXPECT_EQ(ReadWholeFile(work / "AGAIN.EDL"), ReadWholeFile(expected));
}

/// Esc in the first prompt, or in the B-reel prompt once the EDL's name is
/// given: exit 1, every old file keeps its bytes and no staged file is left.
TEST_F(InteractiveTest, EscInASaveAsPromptWritesNothing) {
  REQUIRE_TMUX();
  UseCase("notes_dropframe");
  const struct {
    const char* options;
    const char* escIn;  // the prompt Esc is pressed in, and the name it offers
    const char* offered;
    std::vector<std::string> old;
  } kCases[] = {
      {"-o OUT.EDL", "Save EDL as:", "[OUT.EDL ", {"OUT.EDL"}},
      {"-o OUT.EDL --b-reel-output OUT.BREEL --b-roll --b-roll-file",
       "Save B-Reel EDL as:",
       "[OUT.BREEL ",
       {"OUT.BREEL", "OUT.EDL"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.escIn);
    for (const auto& name : c.old) std::ofstream(work / name) << "an older " << name;
    Start("export project.json " + std::string(c.options) + " --interactive");
    ASSERT_TRUE(WaitFor("EDL Output")) << screen;
    Keys("Enter");
    ASSERT_TRUE(WaitFor("Save EDL as:")) << screen;
    if (std::string(c.escIn) != "Save EDL as:") {
      Keys("Enter");
      ASSERT_TRUE(WaitFor(c.escIn)) << screen;
    }
    EXPECT_NE(screen.find(c.offered), std::string::npos) << screen;
    Keys("Escape");
    EXPECT_EQ(WaitForExit(), 1) << errors;
    for (const auto& name : c.old) EXPECT_EQ(ReadWholeFile(work / name), "an older " + name);
    EXPECT_EQ(FilesMade(), c.old);
  }
}

/// An interrupt while each of our screens is up: the command ends as the
/// shell expects, nothing is written, and the pane's shell finds its
/// terminal as it left it, echoing a line it reads.
TEST_F(InteractiveTest, AnInterruptGivesTheTerminalBackAndWritesNothing) {
  REQUIRE_TMUX();
  UseCase("notes_dropframe");
  const struct {
    const char* command;
    const char* keys;  // from the first screen to the one interrupted
    const char* shown;
    int signal;  // SIGINT is Ctrl-C typed in the pane
  } kCases[] = {
      {"export project.json", "", "Title for this EDL", SIGINT},
      {"export project.json", "Enter", "Save EDL as:", SIGTERM},
      {"export project.json", "M-w", "wipe 17", SIGHUP},
      // No staged outputs here: the signal's own end, after the terminal is back.
      {"wipe-codes", "", "wipe 17", SIGINT},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.command) + ": " + c.shown);
    Start(std::string(c.command) + " --interactive", 100, 40,
          "stty -a > stty.txt\nprintf 'typed: '\nread typed");
    ASSERT_TRUE(WaitFor(*c.keys != '\0' ? "EDL Output" : c.shown)) << screen;
    if (*c.keys != '\0') Keys(c.keys);
    ASSERT_TRUE(WaitFor(c.shown)) << screen;
    ASSERT_EQ(PaneModes().substr(0, 1), "1");  // curses has the alternate screen
    if (c.signal == SIGINT) {
      Keys("C-c");
    } else {
      SignalGvedl(c.signal);
    }
    ASSERT_TRUE(WaitFor("typed:", c.shown)) << screen;
    EXPECT_EQ(PaneModes(), "0100\n");
    Type("hello");
    EXPECT_TRUE(WaitFor("typed: hello")) << screen;
    Keys("Enter");
    EXPECT_EQ(WaitForExit(), 128 + c.signal) << errors;
    std::istringstream modes(ReadWholeFile(work / "stty.txt"));
    std::set<std::string> words{std::istream_iterator<std::string>(modes), {}};
    for (const char* mode : {"echo", "icanon", "isig"}) EXPECT_EQ(words.count(mode), 1u) << mode;
    EXPECT_EQ(FilesMade(), std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(work / "settings" / "wipe-codes.json"));
  }
}

TEST_F(InteractiveTest, TheStartTimeIsShownInItsNormalForm) {
  REQUIRE_TMUX();
  UseCase("notes_dropframe");
  Start("export project.json -o OUT.EDL --b-reel-output OUT.BREEL --interactive");
  ASSERT_TRUE(WaitFor("EDL Output")) << screen;
  // Tab selects the whole start time; typing replaces it.
  Keys("Tab");
  Type("1:0:0:0");
  Keys("Tab");
  ASSERT_TRUE(WaitFor("[1:0:0:0 ")) << screen;
  EXPECT_NE(LineWith("[1:0:0:0 ", screen).find("]  01:00:00:00"), std::string::npos) << screen;
  // Editing in place: Home, Delete, and a digit inserted before the rest.
  Keys("BTab Home Delete");
  Type("2");
  Keys("End");
  Type("2");
  Keys("Tab");
  ASSERT_TRUE(WaitFor("[2:0:0:02 ")) << screen;
  EXPECT_NE(LineWith("[2:0:0:02 ", screen).find("]  02:00:00:02"), std::string::npos) << screen;
  ASSERT_EQ(AcceptAll("OUT.EDL", "OUT.BREEL"), 0) << errors << screen;
  EXPECT_NE(ReadWholeFile(work / "OUT.EDL").find(" 02:00:00:02 02:00:01:02"), std::string::npos);
}

TEST_F(InteractiveTest, TheWipeCodesButtonEditsTheTableTheEdlUses) {
  REQUIRE_TMUX();
  UseCase("dissolve_wipe");
  Start("export project.json -o OUT.EDL --b-reel-output OUT.BREEL --interactive");
  ASSERT_TRUE(WaitFor("EDL Output")) << screen;
  Keys("M-w");
  ASSERT_TRUE(WaitFor("wipe 17")) << screen;
  EXPECT_NE(LineWith("wipe 3 ", screen).find("[W003"), std::string::npos) << screen;
  // Dissolve has the focus; five Tabs reach wipe 3, whose code typing replaces.
  Keys("Tab Tab Tab Tab Tab");
  Type("W1039");  // the field takes 4 characters: the 9 beeps
  ASSERT_TRUE(WaitFor("[W103 ")) << screen;
  Keys("Enter");
  ASSERT_TRUE(WaitFor("EDL Output", "wipe 17")) << screen;
  ASSERT_EQ(AcceptAll("OUT.EDL", "OUT.BREEL"), 0) << errors << screen;
  // The hand-worked list of the case with the one code changed.
  std::string expected = ReadWholeFile(fs::path(GVEDL_TEST_DATA) / "e2e" / "dissolve_wipe" / "expected.edl");
  size_t wipe = expected.find(" W003 ");
  ASSERT_NE(wipe, std::string::npos);
  expected.replace(wipe, 6, " W103 ");
  EXPECT_EQ(ReadWholeFile(work / "OUT.EDL"), expected);
  ASSERT_EQ(RunHeadless("wipe-codes"), 0) << errors;
  EXPECT_NE(ReadWholeFile(work / "stdout.txt").find("\nwipe3     W103\n"), std::string::npos);
}

TEST_F(InteractiveTest, WipeCodesInteractiveKeepsTheFormOnOkOnly) {
  REQUIRE_TMUX();
  Start("wipe-codes --interactive");
  ASSERT_TRUE(WaitFor("wipe 17")) << screen;
  Keys("Tab");
  Type("K");
  Keys("Escape");
  EXPECT_EQ(WaitForExit(), 1) << errors;
  EXPECT_FALSE(fs::exists(work / "settings" / "wipe-codes.json"));

  Start("wipe-codes --interactive");
  ASSERT_TRUE(WaitFor("wipe 17")) << screen;
  Keys("Tab");
  Type("K");
  Keys("Enter");
  EXPECT_EQ(WaitForExit(), 0) << errors;
  ASSERT_EQ(RunHeadless("wipe-codes"), 0) << errors;
  EXPECT_NE(ReadWholeFile(work / "stdout.txt").find("\ncut       K\n"), std::string::npos)
      << ReadWholeFile(work / "stdout.txt");
}

TEST_F(InteractiveTest, TheBReelWarningIsAnAlertBoxWithTwoButtons) {
  REQUIRE_TMUX();
  UseCase("notes_dropframe");
  Start("export project.json -o OUT.EDL --b-reel-output OUT.BREEL --interactive");
  ASSERT_TRUE(WaitFor("EDL Output")) << screen;
  Keys("M-r Enter");
  ASSERT_TRUE(WaitFor("Many edit systems")) << screen;
  EXPECT_NE(screen.find("[ Cancel ]"), std::string::npos) << screen;
  // Esc is the second button: back to the dialog.
  Keys("Escape");
  ASSERT_TRUE(WaitFor("EDL Output", "Many edit systems")) << screen;
  EXPECT_NE(screen.find("[ ] B-roll in separate file"), std::string::npos) << screen;
  Keys("Enter");
  ASSERT_TRUE(WaitFor("Many edit systems")) << screen;
  Keys("Enter");
  ASSERT_TRUE(WaitFor("Save EDL as:")) << screen;
  Keys("Enter");
  ASSERT_EQ(WaitForExit(), 0) << errors;  // one file: the B-reel list is in it
  EXPECT_FALSE(fs::exists(work / "OUT.BREEL"));
}

TEST_F(InteractiveTest, TheDialogIsCentredAgainWhenTheTerminalChangesSize) {
  REQUIRE_TMUX();
  UseCase("notes_dropframe");
  Start("export project.json --interactive");
  ASSERT_TRUE(WaitFor("EDL Output")) << screen;
  ASSERT_EQ(std::system(Tmux("resize-window -t gvedl -x 50 -y 15").c_str()), 0);
  ASSERT_TRUE(WaitFor("press Esc to cancel", "Title for this EDL")) << screen;
  ASSERT_EQ(std::system(Tmux("resize-window -t gvedl -x 70 -y 24").c_str()), 0);
  ASSERT_TRUE(WaitFor("EDL Output")) << screen;
  // 70 columns leave 3 on each side of the 64 of the window; 24 lines, 2 above it.
  EXPECT_EQ(LineWith("EDL Output", screen).find("   \u250c"), 0u) << screen;  // the frame's corner
  auto captionRow =
      std::count(screen.begin(), screen.begin() + std::ptrdiff_t(screen.find("EDL Output")), '\n');
  EXPECT_EQ(captionRow, 2) << screen;
  Keys("Escape");
  EXPECT_EQ(WaitForExit(), 1) << errors;
}

TEST_F(InteractiveTest, ATerminalTooSmallForTheDialogIsRefused) {
  REQUIRE_TMUX();
  UseCase("notes_dropframe");
  Start("export project.json --interactive", 60, 15);
  EXPECT_EQ(WaitForExit(), 2) << errors;
  EXPECT_NE(errors.find("the terminal has 60 columns and 15 lines"), std::string::npos) << errors;
  EXPECT_NE(errors.find("make the terminal larger"), std::string::npos) << errors;
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
  EXPECT_FALSE(fs::exists(work / "NOTES.EDL"));
}

// A start time code the host would read as midnight, or as a frame the
// rate does not have, is an alert on OK; the dialog stays with the field
// selected, and a time code typed over it is taken.
TEST_F(InteractiveTest, OkRefusesAStartTimeCodeThatIsNone) {
  REQUIRE_TMUX();
  UseCase("notes_dropframe");
  Start("export project.json -o NOTES.EDL --no-b-roll --interactive");
  ASSERT_TRUE(WaitFor("EDL Output")) << screen;
  for (const char* typed : {"abc", "01:00:00:45"}) {
    Keys("M-s");
    Type(typed);
    Keys("Enter");
    ASSERT_TRUE(WaitFor("The start time code")) << screen;
    EXPECT_NE(screen.find(std::string("\"") + typed + "\""), std::string::npos) << screen;
    Keys("Enter");
    ASSERT_TRUE(WaitFor("Start Time Code:", "\"" + std::string(typed) + "\"")) << screen;
    // Still the dialog, its start field selected: what is typed now replaces it.
    EXPECT_NE(LineWith("Start Time Code:", screen).find(std::string("[") + typed), std::string::npos)
        << screen;
    EXPECT_FALSE(fs::exists(work / "status")) << errors;
  }
  Type("02:00:00:00");
  Keys("M-d");
  ASSERT_TRUE(WaitFor("[x] Drop Frame")) << screen;
  EXPECT_NE(LineWith("Start Time Code:", screen).find("]  02:00:00;00"), std::string::npos) << screen;
  Keys("Enter");
  ASSERT_TRUE(WaitFor("Save EDL as:")) << screen;
  Keys("Enter");
  ASSERT_EQ(WaitForExit(), 0) << errors << screen;
  EXPECT_NE(ReadWholeFile(work / "NOTES.EDL").find("  02:00:00;00 "), std::string::npos);
}

// A Save-as name in a folder that does not exist is an alert, and the
// prompt stays for another name.
TEST_F(InteractiveTest, SaveAsInAFolderThatDoesNotExistAsksAgain) {
  REQUIRE_TMUX();
  UseCase("notes_dropframe");
  Start("export project.json -o nowhere/NOTES.EDL --no-b-roll --interactive");
  ASSERT_TRUE(WaitFor("EDL Output")) << screen;
  Keys("Enter");
  ASSERT_TRUE(WaitFor("Save EDL as:")) << screen;
  Keys("Enter");
  ASSERT_TRUE(WaitFor("does not exist")) << screen;
  EXPECT_NE(screen.find("The folder \"nowhere\" does not exist"), std::string::npos) << screen;
  Keys("Enter");
  ASSERT_TRUE(WaitFor("Save EDL as:", "does not exist")) << screen;
  EXPECT_FALSE(fs::exists(work / "status")) << errors;
  Type("NOTES.EDL");  // the whole name is selected: typing replaces it
  Keys("Enter");
  ASSERT_EQ(WaitForExit(), 0) << errors << screen;
  EXPECT_TRUE(fs::exists(work / "NOTES.EDL"));
  EXPECT_FALSE(fs::exists(work / "nowhere"));
}

// A terminal that cannot place the cursor gets one line instead of a dialog
// drawn as a stream of characters, and is left in its own modes.
TEST_F(InteractiveTest, ATerminalThatCannotPlaceTheCursorIsRefused) {
  REQUIRE_TMUX();
  UseCase("notes_dropframe");
  for (const char* type : {"dumb", "no-such-terminal"}) {
    term = type;
    Start("export project.json --interactive", 100, 40, "stty -a > stty.txt");
    EXPECT_EQ(WaitForExit(), 2) << type << "\n" << errors;
    EXPECT_EQ(
        errors.rfind("gvedl: --interactive needs a terminal that can place the cursor, and the terminal "
                     "type TERM=\"" +
                         std::string(type) + "\"",
                     0),
        0u)
        << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    std::string modes = ReadWholeFile(work / "stty.txt");
    EXPECT_EQ(modes.find("-icanon"), std::string::npos) << modes;
    EXPECT_EQ(modes.find("-echo "), std::string::npos) << modes;
    EXPECT_TRUE(FilesMade().empty());
  }
}

// At exactly the dialog's size the hint goes into its bottom line; Alt-C is
// Cancel, Alt-O OK, as the buttons' underlined letters say.
TEST_F(InteractiveTest, AtItsOwnSizeTheDialogKeepsItsHintAndButtonsHaveLetters) {
  REQUIRE_TMUX();
  UseCase("notes_dropframe");
  Start("export project.json --interactive", 64, 20);
  ASSERT_TRUE(WaitFor("EDL Output")) << screen;
  std::string bottom = screen.substr(screen.rfind("\u2514"));
  EXPECT_NE(bottom.find(" Tab next  Space check  Up/Down choose  Enter OK  Esc cancel "), std::string::npos)
      << screen;
  std::string drawn = Screen(true);
  std::string buttons = LineWith("ipe Codes", drawn);
  EXPECT_NE(buttons.find("4mO"), std::string::npos) << buttons;  // underlined
  EXPECT_NE(buttons.find("4mC"), std::string::npos) << buttons;
  Keys("M-c");
  EXPECT_EQ(WaitForExit(), 1) << errors;

  Start("export project.json -o NOTES.EDL --no-b-roll --interactive", 64, 20);
  ASSERT_TRUE(WaitFor("EDL Output")) << screen;
  Keys("M-o");
  ASSERT_TRUE(WaitFor("Save EDL as:")) << screen;
  Keys("Enter");
  EXPECT_EQ(WaitForExit(), 0) << errors;
}

TEST_F(InteractiveTest, WithoutATerminalInteractiveIsRefused) {
  UseCase("notes_dropframe");
  for (const char* args : {"export project.json --interactive", "wipe-codes --interactive"}) {
    EXPECT_EQ(RunHeadless(args), 2) << args;
    EXPECT_NE(errors.find("--interactive needs a terminal"), std::string::npos) << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
  }
  EXPECT_FALSE(fs::exists(work / "NOTES.EDL"));
}

}  // namespace
