/*
 * Drives the settings dialog without a screen. A test queues user actions in a scripted front end,
 * runs the dialog, and then looks at three results: the recorded shots of the controls, the
 * ExportSettings record it passed in, and the choices saved through the host. Store plants saved
 * choices before a run and Stored reads them back afterwards. One host and one front end serve a
 * whole test, so loops that look at shots clear the recorded dialogs on each pass.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "module/export/ExportEntry.h"
#include "module/host/HostConstants.h"
#include "module/ui/SettingsDialog.h"
#include "module/ui/SettingsDialogIds.h"
#include "tests/support/ScriptedFrontEnd.h"
#include "tests/support/TestHost.h"

namespace {

const char kWarning[] =
    "alert You have selected to place the B-Reel information in the main edit file. Many edit systems will "
    "not "
    "properly interpret a list formatted in this way.";

// Compares raw bytes, so every field of the record counts, and padding would count too.
bool operator==(const SavedChoices& a, const SavedChoices& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

class SettingsDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    module = host.LoadModule(&ModuleResources());
    LibraryInit(module);
    host.SetResourceModule(module);
    host.SetFrontEnd(&user);
  }

  // Fields not set here start at zero, which lets a test see that a cancelled run wrote nothing.
  // Timebase 1 is the 30 fps case.
  ExportSettings Settings(int16_t timebase = 1, const char* reference = "proj1") {
    ExportSettings settings{};
    settings.hostReference = reference;
    settings.timebase = timebase;
    return settings;
  }

  /// Runs the dialog on `settings` with the scripted actions.
  int16_t Run(ExportSettings* settings) { return RunSettingsDialog(settings, module); }

  // The five values of a braced SavedChoices are, in order, audio processing, level notes, Drop
  // Frame, Create B-Roll and separate file. The first two count from 1 but the combo boxes from 0,
  // so a stored 2 shows as selection 1.
  void Store(SavedChoices choices) {
    host.SavedRecordIO(kCodeHIDE, kSavedRecordWrite, kCodeEDLG, 1000, &choices, sizeof choices);
  }
  /// The stored choices; false when nothing is stored.
  bool Stored(SavedChoices* choices) {
    return host.SavedRecordIO(kCodeHIDE, kSavedRecordRead, kCodeEDLG, 1000, choices, sizeof *choices) == 0;
  }

  // Step 0 is the dialog as it opened and step n its state after the nth action, so Shot(1) goes
  // with done[0]. When a test runs the dialog twice, run picks which one. A step or run that was
  // not recorded makes at() throw.
  const DialogShot& Shot(size_t step, size_t run = 0) { return user.dialogs.at(run).shots.at(step); }

  TestHost host;
  ScriptedFrontEnd user;
  ModuleInstance module = 0;
};

TEST_F(SettingsDialogTest, FirstRunShowsTheDefaults) {
  user.actions = {PressCancel()};
  ExportSettings settings = Settings();
  EXPECT_EQ(Run(&settings), 1);

  ASSERT_EQ(user.dialogs.size(), 1u);
  EXPECT_EQ(user.dialogs[0].caption, "EDL Output");
  const DialogShot& shown = Shot(0);
  EXPECT_EQ(shown[kTitleEdit].text, "proj1");
  EXPECT_EQ(shown[kTitleEdit].selectedFirst, 0);
  // A selection from 0 to 0x7FFF reaches past any text the limit of 255 allows, so the whole title
  // is selected.
  EXPECT_EQ(shown[kTitleEdit].selectedLast, 0x7FFF);
  EXPECT_EQ(shown[kTitleEdit].textLimit, 255);
  EXPECT_EQ(shown[kStartTimeEdit].textLimit, 255);
  EXPECT_EQ(shown[kStartTimeEdit].text, "01:00:00:00");
  EXPECT_EQ(shown[kStartTimeShown].text, "01:00:00:00");
  EXPECT_EQ(shown[kFrameRateText].text, "30fps");
  EXPECT_EQ(shown[kAudioProcessingCombo].items,
            (std::vector<std::string>{"Audio Follows Video", "Audio Separately", "Audio At End"}));
  EXPECT_EQ(shown[kLevelNotesCombo].items,
            (std::vector<std::string>{"None", "Audio Only", "Keys Only", "Audio and Keys"}));
  EXPECT_EQ(shown[kAudioProcessingCombo].selection, 0);
  EXPECT_EQ(shown[kLevelNotesCombo].selection, 0);
  EXPECT_EQ(shown[kDropFrameBox].check, 0);
  EXPECT_TRUE(shown[kDropFrameBox].enabled);
  EXPECT_EQ(shown[kCreateBRollBox].check, 1);
  EXPECT_EQ(shown[kSeparateFileBox].check, 1);
  EXPECT_TRUE(shown[kSeparateFileBox].enabled);
  EXPECT_EQ(host.GetResourceModule(), module);
  EXPECT_EQ(host.Memory().LiveBlocks(), 0);
}

TEST_F(SettingsDialogTest, FrameRateDecidesWhetherDropFrameCanChange) {
  // Drop Frame is stored as on, so a cleared box would mean that the rate had overridden the
  // choice. One Store is enough because every pass ends with Cancel, which saves nothing.
  Store({1, 1, 1, 1, 1});
  const struct {
    int16_t timebase;
    const char* shown;
    bool dropFrameEnabled;
  } kCases[] = {{1, "30fps", true}, {0, "25fps", false}, {2, "24fps", false}, {-1, "Unknown", false}};
  for (const auto& c : kCases) {
    user.dialogs.clear();
    user.actions = {ClickOn(kDropFrameBox), PressCancel()};
    ExportSettings settings = Settings(c.timebase);
    Run(&settings);
    EXPECT_EQ(Shot(0)[kFrameRateText].text, c.shown) << c.timebase;
    EXPECT_EQ(Shot(0)[kDropFrameBox].enabled, c.dropFrameEnabled) << c.timebase;
    // The stored state is shown even where it cannot be changed.
    EXPECT_EQ(Shot(0)[kDropFrameBox].check, 1) << c.timebase;
    EXPECT_EQ(user.dialogs[0].done[0], c.dropFrameEnabled) << c.timebase;
  }
}

// Fields are filled from the right: 12:00 is 12 seconds and 0 frames, so 12 * 30 = 360. Text that
// holds no time counts as zero and does not stop OK. For 1:2:3:4 the count is 3723 * 30 + 4 =
// 111694 at 30 fps, 111694 - 112 = 111582 with drop frame, and 3723 * 25 + 4 = 93079 at 25 fps.
TEST_F(SettingsDialogTest, StartTimeShowsAndUsesTheNormalForm) {
  const struct {
    int16_t timebase;
    bool dropFrame;
    const char* typed;
    const char* shown;
    int32_t frames;
    uint8_t rate;
  } kCases[] = {
      {1, false, "1:2:3:4", "01:02:03:04", (3600 + 120 + 3) * 30 + 4, 30},
      // 62 minutes skip two labels in each minute not divisible by ten: 2 * (62 - 6).
      {1, true, "1:2:3:4", "01:02:03:04", (3600 + 120 + 3) * 30 + 4 - 112, 30},
      {0, false, "1:2:3:4", "01:02:03:04", (3600 + 120 + 3) * 25 + 4, 25},
      {1, false, "12:00", "00:00:12:00", 360, 30},
      {1, false, "not a time", "00:00:00:00", 0, 30},
  };
  for (const auto& c : kCases) {
    Store({1, 1, 0, 1, 1});  // OK remembers Drop Frame for the next case
    user.dialogs.clear();
    // Typing is the first action in every case, so Shot(1) is the state right after it, before
    // Drop Frame or OK is pressed.
    user.actions = {TypeInto(kStartTimeEdit, c.typed)};
    if (c.dropFrame) user.actions.push_back(ClickOn(kDropFrameBox));
    user.actions.push_back(PressOk());
    ExportSettings settings = Settings(c.timebase);
    ASSERT_EQ(Run(&settings), 0) << c.typed;
    EXPECT_EQ(Shot(1)[kStartTimeShown].text, c.shown) << c.typed;
    EXPECT_EQ(Shot(1)[kStartTimeEdit].text, c.typed) << c.typed;
    EXPECT_EQ(settings.startTime.frames, c.frames) << c.typed;
    EXPECT_EQ(settings.startTime.dropFrame, c.dropFrame ? 1 : 0) << c.typed;
    // The start time carries real frames per second, 30 or 25, whereas settings.timebase holds a
    // code such as 1 or 0.
    EXPECT_EQ(settings.startTime.timebase, c.rate) << c.typed;
  }
}

TEST_F(SettingsDialogTest, CreateBRollGovernsTheSeparateFileBox) {
  user.actions = {ClickOn(kCreateBRollBox), ClickOn(kSeparateFileBox), ClickOn(kCreateBRollBox),
                  PressCancel()};
  ExportSettings settings = Settings();
  Run(&settings);

  EXPECT_EQ(Shot(1)[kCreateBRollBox].check, 0);
  EXPECT_EQ(Shot(1)[kSeparateFileBox].check, 0);
  EXPECT_FALSE(Shot(1)[kSeparateFileBox].enabled);
  EXPECT_FALSE(user.dialogs[0].done[1]);  // a disabled box cannot be clicked
  // Checking B-roll again only enables the box: it stays cleared.
  EXPECT_EQ(Shot(3)[kCreateBRollBox].check, 1);
  EXPECT_TRUE(Shot(3)[kSeparateFileBox].enabled);
  EXPECT_EQ(Shot(3)[kSeparateFileBox].check, 0);
}

TEST_F(SettingsDialogTest, StoredWithoutBRollLeavesTheSeparateFileBoxDisabled) {
  // The record contradicts itself: no B-roll, yet a separate file for it. The dialog has to show
  // the second box cleared all the same.
  Store({1, 1, 0, 0, 1});
  user.actions = {PressCancel()};
  ExportSettings settings = Settings();
  Run(&settings);
  EXPECT_EQ(Shot(0)[kCreateBRollBox].check, 0);
  EXPECT_FALSE(Shot(0)[kSeparateFileBox].enabled);
  EXPECT_EQ(Shot(0)[kSeparateFileBox].check, 0);
}

// By default the B-reel goes to its own file. Clearing that box puts it in the main list and makes
// OK ask first. The second answer leads back to the open dialog, so the 1 returned here comes from
// the Cancel that follows.
TEST_F(SettingsDialogTest, WarningAnsweredWithTheSecondButtonStaysInTheDialog) {
  user.actions = {ClickOn(kSeparateFileBox), PressOk(), PressCancel()};
  user.alertAnswers = {2};
  ExportSettings settings = Settings();
  EXPECT_EQ(Run(&settings), 1);

  EXPECT_EQ(user.messages, std::vector<std::string>{kWarning});
  EXPECT_FALSE(Shot(2).ended);
  EXPECT_EQ(Shot(2)[kSeparateFileBox].check, 0);  // as the user left it
  SavedChoices stored{};
  EXPECT_FALSE(Stored(&stored));
  // Still the zero from Settings(), although the box is checked: nothing is copied out until the
  // warning has been accepted.
  EXPECT_EQ(settings.createBRoll, 0);
  EXPECT_EQ(settings.title[0], '\0');
}

TEST_F(SettingsDialogTest, WarningAnsweredWithTheFirstButtonGoesOn) {
  user.actions = {ClickOn(kSeparateFileBox), PressOk()};
  user.alertAnswers = {1};
  ExportSettings settings = Settings();
  EXPECT_EQ(Run(&settings), 0);
  EXPECT_EQ(user.messages, std::vector<std::string>{kWarning});
  EXPECT_EQ(settings.createBRoll, 1);
  EXPECT_EQ(settings.bRollInSeparateFile, 0);
  SavedChoices stored{};
  ASSERT_TRUE(Stored(&stored));
  EXPECT_TRUE(stored == (SavedChoices{1, 1, 0, 1, 0}));
}

TEST_F(SettingsDialogTest, OkStoresEveryChoiceAndTheUpperCasedTitle) {
  // 0xE9 and 0xC9 are the lower and upper case of one accented letter in Latin-1, so upper-casing
  // has to reach beyond ASCII.
  user.actions = {TypeInto(kTitleEdit, "my edl \xE9t\xE9"), ClickOn(kDropFrameBox),
                  ChooseItem(kAudioProcessingCombo, 2), ChooseItem(kLevelNotesCombo, 3), PressOk()};
  ExportSettings settings = Settings();
  settings.edlFile = 7;
  EXPECT_EQ(Run(&settings), 0);

  EXPECT_STREQ(settings.title, "MY EDL \xC9T\xC9");
  // Item 2 comes out as 3 and item 3 as 4, because the settings count the choices from 1.
  EXPECT_EQ(settings.audioProcessing, 3);
  EXPECT_EQ(settings.levelNotes, 4);
  EXPECT_EQ(settings.startTime.dropFrame, 1);
  EXPECT_EQ(settings.createBRoll, 1);
  EXPECT_EQ(settings.bRollInSeparateFile, 1);
  // What the entry point gave stays.
  EXPECT_STREQ(settings.hostReference, "proj1");
  EXPECT_EQ(settings.timebase, 1);
  EXPECT_EQ(settings.edlFile, 7);
  SavedChoices stored{};
  ASSERT_TRUE(Stored(&stored));
  EXPECT_TRUE(stored == (SavedChoices{3, 4, 1, 1, 1}));
  EXPECT_EQ(host.Memory().LiveBlocks(), 0);
}

TEST_F(SettingsDialogTest, CancelOrCloseAfterChangingEverythingKeepsWhatWasThere) {
  for (UserAction leave : {PressCancel(), CloseWindow()}) {
    Store({2, 3, 0, 1, 1});
    user.dialogs.clear();
    // The first run uses up the actions as far as leave, which ends it. The last PressCancel is
    // left over for the second run.
    user.actions = {TypeInto(kTitleEdit, "changed"),
                    TypeInto(kStartTimeEdit, "2:0:0:0"),
                    ClickOn(kDropFrameBox),
                    ChooseItem(kAudioProcessingCombo, 0),
                    ChooseItem(kLevelNotesCombo, 0),
                    ClickOn(kCreateBRollBox),
                    leave,
                    PressCancel()};
    ExportSettings settings = Settings();
    std::strcpy(settings.title, "before");
    EXPECT_EQ(Run(&settings), 1);
    EXPECT_STREQ(settings.title, "before");
    EXPECT_EQ(settings.audioProcessing, 0);
    EXPECT_EQ(settings.startTime.frames, 0);

    // The next run shows the choices stored before.
    Run(&settings);
    const DialogShot& next = Shot(0, 1);
    EXPECT_EQ(next[kAudioProcessingCombo].selection, 1);
    EXPECT_EQ(next[kLevelNotesCombo].selection, 2);
    EXPECT_EQ(next[kDropFrameBox].check, 0);
    EXPECT_EQ(next[kCreateBRollBox].check, 1);
    // The title starts from the host's reference again, not from settings.title. The start time is
    // not among the stored choices, so it returns to its default.
    EXPECT_EQ(next[kTitleEdit].text, "proj1");
    EXPECT_EQ(next[kStartTimeEdit].text, "01:00:00:00");
  }
}

// The title holds the byte 0x81, which starts a two-byte character in some double-byte code pages.
// Its literal is in two pieces because C is a hex digit and would otherwise join the escape. OK is
// the third action, so Shot(3) shows the refusal: one beep, with the title kept and wholly
// selected.
TEST_F(SettingsDialogTest, DoubleByteTitleBeepsAndStaysOpen) {
  // Even with the B-reel in the main file, the title is refused first and without a word.
  user.actions = {ClickOn(kSeparateFileBox),
                  TypeInto(kTitleEdit,
                           "AB\x81"
                           "C"),
                  PressOk(), PressCancel()};
  ExportSettings settings = Settings();
  EXPECT_EQ(Run(&settings), 1);

  const DialogShot& refused = Shot(3);
  EXPECT_FALSE(refused.ended);
  EXPECT_EQ(refused.beeps, 1);
  EXPECT_EQ(refused[kTitleEdit].text,
            "AB\x81"
            "C");
  EXPECT_EQ(refused[kTitleEdit].selectedFirst, 0);
  EXPECT_EQ(refused[kTitleEdit].selectedLast, 0x7FFF);
  EXPECT_TRUE(user.messages.empty());
  SavedChoices stored{};
  EXPECT_FALSE(Stored(&stored));
}

TEST_F(SettingsDialogTest, InitialTitleIsTheTrimmedNameCutToItsBuffer) {
  // Declared outside the table, which holds only a pointer to its characters. Of the 100 letters
  // 63 remain, what a buffer of 64 can take with its terminator.
  const std::string longName(100, 'n');
  const struct {
    const char* reference;
    std::string shown;
  } kCases[] = {{"  proj1 ", "proj1"}, {longName.c_str(), std::string(63, 'n')}};
  for (const auto& c : kCases) {
    user.dialogs.clear();
    user.actions = {PressCancel()};
    ExportSettings settings = Settings(1, c.reference);
    Run(&settings);
    EXPECT_EQ(Shot(0)[kTitleEdit].text, c.shown);
  }
}

TEST_F(SettingsDialogTest, TitleTakesAtMost255Characters) {
  const std::string typed(300, 'a');
  user.actions = {TypeInto(kTitleEdit, typed), PressOk()};
  ExportSettings settings = Settings();
  EXPECT_EQ(Run(&settings), 0);
  // Typing 300 characters counts as not done because the limit stops it at 255, yet the part that
  // fitted stays and is what OK takes.
  EXPECT_FALSE(user.dialogs[0].done[0]);
  EXPECT_EQ(std::string(settings.title), std::string(255, 'A'));
}

TEST_F(SettingsDialogTest, WipeCodesGoToTheHostAndTheDialogStays) {
  user.actions = {ClickOn(kWipeCodesButton), PressCancel()};
  ExportSettings settings = Settings();
  Run(&settings);
  EXPECT_EQ(user.messages, std::vector<std::string>{"wipe codes"});
  EXPECT_FALSE(Shot(1).ended);
}

// Without memory for its data block the dialog cannot ask anything; the run
// ends (nothing is written) and the user is told, instead of an EDL being made
// from a record that no one filled.
TEST_F(SettingsDialogTest, WithoutMemoryForItsBlockTheRunEndsWithAMessage) {
  // The handle's request, then the block's.
  for (int64_t failing : {1, 2}) {
    host.ClearFailure();
    // FailRequest takes the running number of a request, so the count so far is added to hit the
    // first or second one from now.
    host.Allocator().FailRequest(host.Allocator().Requests() + failing);
    ExportSettings settings = Settings();
    EXPECT_EQ(Run(&settings), 1);
    EXPECT_TRUE(user.dialogs.empty());
    EXPECT_TRUE(host.ModuleFailure().has_value());
    // In the second pass the handle has already been allocated, so it must be freed on the way
    // out.
    EXPECT_EQ(host.Memory().LiveBlocks(), 0);
  }
}

TEST_F(SettingsDialogTest, RestoresTheResourceModuleItFound) {
  // The run has to switch to its own module to load its texts and put this value back before it
  // returns.
  host.SetResourceModule(5);
  user.actions = {PressOk()};
  ExportSettings settings = Settings();
  Run(&settings);
  EXPECT_EQ(host.GetResourceModule(), 5);
  // The dialog's texts still came from the module.
  EXPECT_EQ(Shot(0)[kFrameRateText].text, "30fps");
}

}  // namespace
