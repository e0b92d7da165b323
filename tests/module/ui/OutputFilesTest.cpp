/*
 * Runs ChooseOutputFiles against a scripted user and a host that stages the files it creates. A
 * test queues the answers, makes the settings and calls the function, then looks at the recorded
 * messages, the file records in the settings and the host's file state. A return of 0 leaves the
 * chosen files open for the caller to close; 1 stands alike for a cancelled question, a refused
 * path and a failed creation. Staged files reach the disk on Commit and are dropped on Discard.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "module/export/ExportEntry.h"
#include "module/ui/OutputFiles.h"
#include "tests/support/ScriptedFrontEnd.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestFolder.h"
#include "tests/support/TestHost.h"

namespace {

namespace fs = std::filesystem;

// The front end's record of a question up to the offered default name, which the tests append.
const char kAskEdl[] = "save-as Save EDL as: | ";
const char kAskBReel[] = "save-as Save B-Reel EDL as: | ";

class OutputFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = FreshTestFolder("output");
    module = host.LoadModule(&ModuleResources());
    LibraryInit(module);
    host.SetResourceModule(module);
    host.SetFrontEnd(&user);
  }
  void TearDown() override { fs::remove_all(dir); }

  // The empty braces zero the file records, so an empty path after the call means that nothing was
  // stored there.
  ExportSettings Settings(uint8_t createBRoll, uint8_t separate, const char* reference = "proj1") {
    ExportSettings settings{};
    settings.hostReference = reference;
    settings.timebase = 1;
    settings.createBRoll = createBRoll;
    settings.bRollInSeparateFile = separate;
    return settings;
  }
  std::string PathOf(const std::string& name) { return (dir / name).string(); }
  // The temporary stream closes at the end of the statement, so the text is written out before the
  // code under test runs.
  static void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

  fs::path dir;
  TestHost host;
  ScriptedFrontEnd user;
  ModuleInstance module = 0;
};

TEST_F(OutputFilesTest, OffersDefaultNamesAndCreatesBothFilesEmpty) {
  std::string edl = PathOf("a.edl");
  std::string bReel = PathOf("b.edl");
  WriteFile(edl, "an older list");
  user.saveAnswers = {edl, bReel};
  ExportSettings settings = Settings(1, 1);
  EXPECT_EQ(ChooseOutputFiles(&settings), 0);

  EXPECT_EQ(user.messages, (std::vector<std::string>{std::string(kAskEdl) + "PROJ1.EDL",
                                                     std::string(kAskBReel) + "PROJ1.EDL.BREEL"}));
  EXPECT_STREQ(settings.edlFileRecord.path, edl.c_str());
  EXPECT_STREQ(settings.bReelFileRecord.path, bReel.c_str());
  EXPECT_TRUE(host.Files().IsOpen(settings.edlFile));
  EXPECT_TRUE(host.Files().IsOpen(settings.bReelFile));
  EXPECT_NE(settings.edlFile, settings.bReelFile);
  EXPECT_EQ(host.GetResourceModule(), module);
  // Our host stages the files: the old list stays until the export has ended well.
  EXPECT_EQ(ReadWholeFile(edl), "an older list");
  EXPECT_FALSE(fs::exists(bReel));
  // Both handles are closed before Commit, and after it the empty new file has taken the place of
  // the old list.
  host.CloseFile(settings.edlFile);
  host.CloseFile(settings.bReelFile);
  EXPECT_TRUE(Succeeded(host.Files().Commit()));
  EXPECT_EQ(fs::file_size(edl), 0u);
  EXPECT_EQ(fs::file_size(bReel), 0u);
}

TEST_F(OutputFilesTest, AsksOnceUnlessTheBReelHasAFileOfItsOwn) {
  // The second pair asks for a separate file without a B-roll, which must not bring up the B-reel
  // question either.
  const struct { uint8_t createBRoll, separate; } kCases[] = {{1, 0}, {0, 1}, {0, 0}};
  for (const auto& c : kCases) {
    user.messages.clear();
    ExportSettings settings = Settings(c.createBRoll, c.separate);
    // A mark: finding -5 afterwards shows that the field was not touched.
    settings.bReelFile = -5;
    user.saveAnswers = {PathOf("one.edl")};
    EXPECT_EQ(ChooseOutputFiles(&settings), 0);
    EXPECT_EQ(user.messages, std::vector<std::string>{std::string(kAskEdl) + "PROJ1.EDL"});
    EXPECT_EQ(settings.bReelFile, -5);
    EXPECT_EQ(settings.bReelFileRecord.path[0], '\0');
    // The rounds share one host, and the next one creates the same path again.
    host.CloseFile(settings.edlFile);
  }
}

TEST_F(OutputFilesTest, CancelInTheFirstQuestionCreatesNothing) {
  user.saveAnswers = {std::nullopt};
  ExportSettings settings = Settings(1, 1);
  EXPECT_EQ(ChooseOutputFiles(&settings), 1);
  EXPECT_EQ(user.messages.size(), 1u);
  EXPECT_TRUE(host.Files().Created().empty());
  EXPECT_EQ(settings.edlFileRecord.path[0], '\0');
}

// The module closes the EDL file it made; our host, which staged it, keeps
// the old list and, once the run has failed, leaves nothing behind.
TEST_F(OutputFilesTest, CancelInTheSecondClosesTheEdlFile) {
  std::string edl = PathOf("a.edl");
  WriteFile(edl, "an older list");
  user.saveAnswers = {edl, std::nullopt};
  ExportSettings settings = Settings(1, 1);
  EXPECT_EQ(ChooseOutputFiles(&settings), 1);
  EXPECT_EQ(host.Files().OpenCount(), 0);
  EXPECT_EQ(host.Files().Created(), std::vector<std::string>{edl});
  host.Files().Discard();
  EXPECT_EQ(ReadWholeFile(edl), "an older list");
  // One entry is left, the old list, so no staging file stays behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(OutputFilesTest, TheProjectFileIsRefusedWithTheHostsAlert) {
  std::string project = PathOf("proj1.json");
  WriteFile(project, "{}");
  host.SetProject(nullptr, 30, "proj1", project);
  // The same file under another spelling is still the project.
  std::string spelled = (dir / "." / "proj1.json").string();
  const std::string alert = "alert \"" + spelled +
                            "\" is a document gvedl holds open; it cannot be replaced. "
                            "Choose another file.";
  const struct {
    std::vector<std::optional<std::string>> answers;
    // Questions asked before the refusal; the alert comes on top. In the second case the EDL file
    // has already been created when the B-reel answer is refused, and it must be closed again.
    size_t questions;
  } kCases[] = {{{spelled}, 1}, {{PathOf("a.edl"), spelled}, 2}};
  for (const auto& c : kCases) {
    user.messages.clear();
    user.saveAnswers.assign(c.answers.begin(), c.answers.end());
    ExportSettings settings = Settings(1, 1);
    EXPECT_EQ(ChooseOutputFiles(&settings), 1);
    ASSERT_EQ(user.messages.size(), c.questions + 1);
    EXPECT_EQ(user.messages.back(), alert);
    std::ifstream in(project);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "{}");
    EXPECT_EQ(host.Files().OpenCount(), 0);
  }
}

TEST_F(OutputFilesTest, AFileThatCannotBeCreatedEndsSilently) {
  user.saveAnswers = {PathOf("missing/a.edl")};
  ExportSettings settings = Settings(0, 0);
  EXPECT_EQ(ChooseOutputFiles(&settings), 1);
  // The one message is the question itself: unlike a refused path, a failed creation raises no
  // alert. The record stays empty although the user gave a path.
  EXPECT_EQ(user.messages.size(), 1u);
  EXPECT_EQ(host.Files().OpenCount(), 0);
  EXPECT_EQ(settings.edlFileRecord.path[0], '\0');
}

TEST_F(OutputFilesTest, DefaultNamesOfLongNamesStillFitWithTheirExtensions) {
  const std::string name(300, 'p');
  user.saveAnswers = {std::nullopt};
  ExportSettings settings = Settings(1, 1, name.c_str());
  ChooseOutputFiles(&settings);
  // The first call was cancelled at once and gave messages[0]. This one answers the EDL question
  // to reach the next, so messages[1] is the EDL question again and messages[2] the one for the
  // B-reel.
  user.saveAnswers = {PathOf("a.edl"), std::nullopt};
  ChooseOutputFiles(&settings);
  ASSERT_EQ(user.messages.size(), 3u);
  // The module offers 255 and 249 characters; the host cuts the name
  // further, to what the file system holds once staged.
  EXPECT_EQ(user.messages[0], kAskEdl + std::string(217, 'P') + ".EDL");
  EXPECT_EQ(user.messages[2], kAskBReel + std::string(217, 'P') + ".EDL.BREEL");
}

TEST_F(OutputFilesTest, AnAnswerTheModuleCannotHoldIsRefused) {
  // The folder's length adds to the 300 letters, so the size in the expected alert is computed.
  // The other answer holds one character of three UTF-8 bytes that Windows-1252 does not have.
  std::string tooLong = PathOf(std::string(300, 'x'));
  const struct {
    std::string answer;
    std::string why;
  } kCases[] = {
      {tooLong, "it has " + std::to_string(tooLong.size()) + " characters, and at most 259 fit"},
      {PathOf("\xE6\x97\xA5.edl"), "it has characters outside the 8-bit character set (Windows-1252)"},
  };
  for (const auto& c : kCases) {
    user.messages.clear();
    user.saveAnswers = {c.answer};
    ExportSettings settings = Settings(0, 0);
    EXPECT_EQ(ChooseOutputFiles(&settings), 1);
    ASSERT_EQ(user.messages.size(), 2u);
    EXPECT_EQ(user.messages[1],
              "alert \"" + c.answer + "\" cannot be used as an output file: " + c.why + ".");
    EXPECT_TRUE(host.Files().Created().empty());
  }
}

TEST_F(OutputFilesTest, UsesTheModulesStringsAndRestoresTheCurrentModule) {
  // With no module current, the title can be found only if ChooseOutputFiles switches to its own
  // module first. It must switch back to 0 on the cancel path as well.
  host.SetResourceModule(0);
  user.saveAnswers = {std::nullopt};
  ExportSettings settings = Settings(0, 0);
  ChooseOutputFiles(&settings);
  EXPECT_EQ(user.messages, std::vector<std::string>{std::string(kAskEdl) + "PROJ1.EDL"});
  EXPECT_EQ(host.GetResourceModule(), 0);
}

}  // namespace
