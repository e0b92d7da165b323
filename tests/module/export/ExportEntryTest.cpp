/*
 * Drives the export through its entry point, XEXPORT, with a scripted user in place of real
 * dialogs. Each test queues the button presses, alert answers and file names the user will give,
 * calls Export, then checks the result code and the calls the host recorded. The order of those
 * calls is part of what is tested: when the project is locked, and when files are closed and
 * handed over.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "module/export/ExportEntry.h"
#include "module/ui/SettingsDialogIds.h"
#include "tests/support/ProjectFixture.h"
#include "tests/support/ScriptedFrontEnd.h"
#include "tests/support/TestFolder.h"
#include "tests/support/TestHost.h"

namespace fs = std::filesystem;

namespace {

class ExportEntryTest : public testing::Test {
 protected:
  void SetUp() override {
    folder = FreshTestFolder("entry");
    AttachProject(host, project);
    host.SetFrontEnd(&user);
    LibraryInit(host.LoadModule(&ModuleResources()));
    // Set-up makes host calls of its own; clearing them lets a test expect an empty record or an
    // exact sequence.
    host.calls.clear();
  }
  void TearDown() override { fs::remove_all(folder); }

  int16_t Export(int16_t selector, int16_t frameRate = 30) {
    ExportRequest request{project.store->Handle(), frameRate, "proj1"};
    // The entry point takes a pointer to the request pointer, so the pointer needs a variable of
    // its own that lives through the call.
    ExportRequest* pointer = &request;
    return XEXPORT(selector, &pointer);
  }

  /// The recorded calls that close or hand over files, in order.
  std::vector<std::string> FileCalls() const {
    std::vector<std::string> calls;
    for (const auto& call : host.calls) {
      if (call.rfind("CloseFile", 0) == 0 || call.rfind("HostCommand", 0) == 0) calls.push_back(call);
    }
    return calls;
  }

  TestHost host;
  // The project has no tracks, only a 30-frame timeline, so it has no B-reel events.
  LoadedProject project = LoadTestProject(R"({"name": "proj1", "frameRate": 30, "timelineEnd": 30})");
  ScriptedFrontEnd user;
  fs::path folder;
};

TEST_F(ExportEntryTest, ANonZeroSelectorDoesNothing) {
  EXPECT_EQ(Export(1), 0);
  EXPECT_TRUE(host.calls.empty());
  EXPECT_TRUE(user.dialogs.empty());
}

TEST_F(ExportEntryTest, ACancelledDialogCreatesNoFile) {
  user.actions = {PressCancel()};
  // A cancelled export returns 1, and the project is never locked.
  EXPECT_EQ(Export(0), 1);
  EXPECT_TRUE(host.Files().Created().empty());
  EXPECT_TRUE(FileCalls().empty());
  for (const auto& call : host.calls) EXPECT_NE(call, "LockProject");
}

TEST_F(ExportEntryTest, BothFilesAreClosedAndHandedOverInOrder) {
  std::string edl = (folder / "PROJ1.EDL").string();
  std::string breel = (folder / "PROJ1.EDL.BREEL").string();
  user.actions = {PressOk()};  // first run: Create B-roll and B-roll in separate file are both checked
  // The answers are used in order: first the EDL's name, then the B-reel's.
  user.saveAnswers = {edl, breel};
  EXPECT_EQ(Export(0), 0);
  // Both files are closed before either is handed over, and the B-reel is handed over first.
  EXPECT_EQ(FileCalls(), (std::vector<std::string>{"CloseFile 0", "CloseFile 1", "HostCommand EDLE " + breel,
                                                   "HostCommand EDLE " + edl}));
  EXPECT_EQ(host.Files().OpenCount(), 0);
  EXPECT_EQ(host.Memory().LiveBlocks(), 0);
}

TEST_F(ExportEntryTest, TheProjectIsLockedOnlyForTheConversion) {
  // Clicking the box turns the separate file off, so a single file name is enough.
  user.actions = {ClickOn(kSeparateFileBox), PressOk()};
  user.alertAnswers = {1};  // the B-reel-in-the-main-file warning
  user.saveAnswers = {(folder / "PROJ1.EDL").string()};
  EXPECT_EQ(Export(0), 0);
  std::vector<std::string> order;
  for (const auto& call : host.calls) {
    if (call == "LockProject" || call == "UnlockProject" || call.rfind("CloseFile", 0) == 0)
      order.push_back(call);
  }
  // The project is unlocked before the file is closed.
  EXPECT_EQ(order, (std::vector<std::string>{"LockProject", "UnlockProject", "CloseFile 0"}));
}

TEST_F(ExportEntryTest, AnUnknownFrameRateGoesOn) {
  user.actions = {PressCancel()};
  // The 1 comes from the cancel, not from the rate: the dialog still opens, with the drop-frame
  // box disabled.
  EXPECT_EQ(Export(0, 29), 1);
  ASSERT_EQ(user.dialogs.size(), 1u);
  EXPECT_EQ(user.dialogs[0].shots.at(0)[kFrameRateText].text, "Unknown");
  EXPECT_FALSE(user.dialogs[0].shots.at(0)[kDropFrameBox].enabled);
}

}  // namespace
