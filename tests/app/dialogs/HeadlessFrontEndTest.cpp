/*
 * Drives the module's EDL Output dialog from command-line options instead of keys, and checks what
 * the module takes over and what the user is told. The fixture loads the module into a TestHost;
 * Run then makes a HeadlessFrontEnd the host's front end, starts the dialog, and leaves the
 * outcome in settings, refusal and messages for the test to read. Result 0 means the settings were
 * taken, 1 that the dialog was cancelled with the reason in refusal. Remembered choices live in
 * the host's saved record, so a Store has to come before the Run that is to see it. The later
 * tests put file name questions, commands and alerts to the front end without running the dialog.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>

#include "app/dialogs/HeadlessFrontEnd.h"
#include "module/export/ExportEntry.h"
#include "module/host/HostConstants.h"
#include "module/ui/SettingsDialog.h"
#include "tests/support/TestHost.h"

namespace {

// Compared with the whole of messages, final newline included, so anything else printed during
// that run fails the test too.
const char kWarning[] =
    "You have selected to place the B-Reel information in the main edit file. Many edit systems will not "
    "properly interpret a list formatted in this way.\n";

class HeadlessFrontEndTest : public ::testing::Test {
 protected:
  // The handle from LoadModule is needed by both later calls, and by each RunSettingsDialog, so
  // loading comes first.
  void SetUp() override {
    module = host.LoadModule(&ModuleResources());
    LibraryInit(module);
    host.SetResourceModule(module);
  }

  /// Runs the dialog for a project with `timebase`, the user being `options`.
  int16_t Run(const ExportOptions& options, int16_t timebase = 1) {
    // The front end lives only for this call, while messages belongs to the fixture and keeps
    // collecting over several runs in one test.
    HeadlessFrontEnd user(options, messages);
    host.SetFrontEnd(&user);
    // Fresh settings for each run: a title still empty afterwards shows that a cancelled dialog
    // wrote nothing, not that an earlier run left it so.
    settings = ExportSettings{};
    settings.hostReference = "proj1";
    settings.timebase = timebase;
    int16_t result = RunSettingsDialog(&settings, module);
    // Copied out because the front end that holds the text is gone once Run returns.
    refusal = user.Refusal();
    // The host was given the address of a local, so it is detached before that local goes out of
    // scope.
    host.SetFrontEnd(nullptr);
    return result;
  }

  // Taken by value, so callers can pass a braced list or a const table entry while the call still
  // gets a writable address. The fields in order: audio processing, level notes, drop frame,
  // create B-roll, B-roll in a separate file.
  void Store(SavedChoices choices) {
    host.SavedRecordIO(kCodeHIDE, kSavedRecordWrite, kCodeEDLG, 1000, &choices, sizeof choices);
  }
  // True only if the host reports 0 for the read; the record is the one Store writes, under the
  // same codes and number.
  bool Stored(SavedChoices* choices) {
    return host.SavedRecordIO(kCodeHIDE, kSavedRecordRead, kCodeEDLG, 1000, choices, sizeof *choices) == 0;
  }

  TestHost host;
  ModuleInstance module = 0;
  std::ostringstream messages;
  ExportSettings settings{};
  std::string refusal;
};

TEST_F(HeadlessFrontEndTest, EveryOptionBecomesTheUsersEdit) {
  ExportOptions options;
  options.answers.title = "Caf\xC3\xA9 edit";
  options.answers.start = "1:2:3:4";
  options.answers.dropFrame = true;
  // Audio 3 and level notes 4 are the last choices of their lists, and they must arrive with the
  // same numbers, not as list positions counted from 0.
  options.answers.audioProcessing = 3;
  options.answers.levelNotes = 4;
  options.answers.bRoll = true;
  options.answers.bRollInSeparateFile = false;
  EXPECT_EQ(Run(options), 0);

  EXPECT_EQ(refusal, "");
  // The option is UTF-8, the EDL title Windows-1252 in capitals: the two bytes C3 A9 become the
  // single byte C9.
  EXPECT_STREQ(settings.title, "CAF\xC9 EDIT");
  // 1:2:3:4 is 3723 seconds and 4 frames, or 111694 at 30 a second. Drop frame skips two labels in
  // each of the 62 minutes begun, except the 6 that are multiples of ten: 111694 - 112 = 111582.
  EXPECT_EQ(settings.startTime.frames, (3600 + 120 + 3) * 30 + 4 - 2 * (62 - 6));
  EXPECT_EQ(settings.startTime.dropFrame, 1);
  EXPECT_EQ(settings.audioProcessing, 3);
  EXPECT_EQ(settings.levelNotes, 4);
  EXPECT_EQ(settings.createBRoll, 1);
  EXPECT_EQ(settings.bRollInSeparateFile, 0);
  // The warning is printed and answered with its first button.
  EXPECT_EQ(messages.str(), kWarning);
}

TEST_F(HeadlessFrontEndTest, OptionsNotGivenKeepTheRememberedChoices) {
  // Audio 2, level notes 3, drop frame on, both B-roll boxes off: each differs from the 1, 1, 0,
  // 1, 1 most refusal cases store, so a value that was not read back would show.
  Store({2, 3, 1, 0, 0});
  EXPECT_EQ(Run(ExportOptions{}), 0);
  EXPECT_EQ(refusal, "");
  EXPECT_STREQ(settings.title, "PROJ1");
  // One drop-frame hour: two labels skipped in 54 of its 60 minutes.
  EXPECT_EQ(settings.startTime.frames, 3600 * 30 - 2 * 54);
  EXPECT_EQ(settings.audioProcessing, 2);
  EXPECT_EQ(settings.levelNotes, 3);
  EXPECT_EQ(settings.startTime.dropFrame, 1);
  EXPECT_EQ(settings.createBRoll, 0);

  // Turning B-roll back on leaves it in the main file, as the box stays cleared.
  ExportOptions options;
  // Only B-roll itself is given; the separate file box is left to what is remembered.
  options.answers.bRoll = true;
  EXPECT_EQ(Run(options), 0);
  EXPECT_EQ(settings.createBRoll, 1);
  EXPECT_EQ(settings.bRollInSeparateFile, 0);
}

TEST_F(HeadlessFrontEndTest, AnOptionTheDialogWouldNotTakeIsRefused) {
  ExportOptions dropFrame;
  dropFrame.answers.dropFrame = true;
  ExportOptions noDropFrame;
  noDropFrame.answers.dropFrame = false;
  ExportOptions fileWithoutBRoll;
  fileWithoutBRoll.answers.bRoll = false;
  fileWithoutBRoll.answers.bRollInSeparateFile = true;
  ExportOptions fileOnly;
  fileOnly.answers.bRollInSeparateFile = true;
  ExportOptions wideTitle;
  wideTitle.answers.title = "\xE6\x97\xA5\xE6\x9C\xAC";
  ExportOptions longTitle;
  // One character over the limit of 255. The audio choice 4 and the level notes choice 0 below
  // likewise lie just outside their ranges.
  longTitle.answers.title = std::string(256, 't');
  ExportOptions badStart;
  badStart.answers.start = "1:2:x";
  ExportOptions audio;
  audio.answers.audioProcessing = 4;
  ExportOptions notes;
  notes.answers.levelNotes = 0;

  const struct {
    const char* name;
    // A reference, so the options built above must stay in scope until the loop is done.
    const ExportOptions& options;
    // As the refusals spell out, 0 is a 25fps project and 2 a 24fps one; 1, the default of Run, is
    // 30fps, where Drop Frame can be changed.
    int16_t timebase;
    SavedChoices stored;
    std::string refusal;
  } kCases[] = {
      {"drop frame at 25",
       dropFrame,
       0,
       {1, 1, 0, 1, 1},
       "--drop-frame cannot be chosen: the frame rate of this project is 25fps, and Drop Frame can be "
       "changed "
       "at 30fps only (it shows the remembered choice)"},
      {"no drop frame remembered at 24",
       noDropFrame,
       2,
       {1, 1, 1, 1, 1},
       "--no-drop-frame cannot be chosen: the frame rate of this project is 24fps, and Drop Frame can be "
       "changed at 30fps only (it shows the remembered choice)"},
      {"file without B-roll",
       fileWithoutBRoll,
       1,
       {1, 1, 0, 1, 1},
       "--b-roll-file cannot be used with --no-b-roll"},
      {"file with B-roll remembered off",
       fileOnly,
       1,
       {1, 1, 0, 0, 0},
       "--b-roll-file needs B-roll, which the remembered choices have off: add --b-roll"},
      {"title outside the 8-bit set",
       wideTitle,
       1,
       {1, 1, 0, 1, 1},
       "--title \"\xE6\x97\xA5\xE6\x9C\xAC\" has a character outside the EDL's 8-bit character set "
       "(Windows-1252); the dialog does not accept it"},
      {"title too long",
       longTitle,
       1,
       {1, 1, 0, 1, 1},
       "--title has 256 characters; the EDL title holds at most 255"},
      {"start not a time code",
       badStart,
       1,
       {1, 1, 0, 1, 1},
       "--start \"1:2:x\" is not a time code (HH:MM:SS:FF, such as 01:00:00:00)"},
      {"audio choice", audio, 1, {1, 1, 0, 1, 1}, "--audio: choice 4 is not offered (1 to 3)"},
      {"level notes choice", notes, 1, {1, 1, 0, 1, 1}, "--level-notes: choice 0 is not offered (1 to 4)"},
  };
  for (const auto& c : kCases) {
    Store(c.stored);
    EXPECT_EQ(Run(c.options, c.timebase), 1) << c.name;
    EXPECT_EQ(refusal, c.refusal) << c.name;
    // Cancelled: nothing taken over, nothing stored.
    EXPECT_EQ(settings.title[0], '\0') << c.name;
    SavedChoices stored{};
    ASSERT_TRUE(Stored(&stored)) << c.name;
    EXPECT_EQ(std::memcmp(&stored, &c.stored, sizeof stored), 0) << c.name;
    // Cancelling must also give back the host memory the module took for the dialog.
    EXPECT_EQ(host.Memory().LiveBlocks(), 0) << c.name;
  }
}

// With no title option the title comes from the project's name. Byte 81 has no character in
// Windows-1252, so the refusal prints it as the replacement character U+FFFD. Run sets a host
// reference of its own, which is why this test installs the front end itself.
TEST_F(HeadlessFrontEndTest, ANameTheDialogRefusesNeedsATitle) {
  HeadlessFrontEnd user(ExportOptions{}, messages);
  host.SetFrontEnd(&user);
  ExportSettings named{};
  named.hostReference = "ab\x81";
  named.timebase = 1;
  EXPECT_EQ(RunSettingsDialog(&named, module), 1);
  EXPECT_EQ(user.Refusal(),
            "the title taken from the project's name, \"ab\xEF\xBF\xBD\", has a character outside the EDL's "
            "8-bit character set (Windows-1252); the dialog does not accept it");
}

// No dialog is run here: the refusal is there as soon as the front end is constructed, so the
// command can stop before the module starts.
TEST_F(HeadlessFrontEndTest, AStartThatIsNoTimeCodeIsRefusedAtOnce) {
  ExportOptions options;
  options.answers.start = "noon";
  HeadlessFrontEnd user(options, messages);
  EXPECT_EQ(user.Refusal(), "--start \"noon\" is not a time code (HH:MM:SS:FF, such as 01:00:00:00)");
}

TEST_F(HeadlessFrontEndTest, SaveAsIsAnsweredFromTheOutputOptions) {
  ExportOptions options;
  options.bReelOutput = "reel.edl";
  HeadlessFrontEnd user(options, messages);
  EXPECT_EQ(user.AskSaveFileName(OutputRole::kEdl, "Save EDL as:", "PROJ1.EDL"), "PROJ1.EDL");
  EXPECT_EQ(user.AskSaveFileName(OutputRole::kBReelList, "Save B-Reel EDL as:", "PROJ1.EDL.BREEL"),
            "reel.edl");

  // From here a second front end is asked; the first gets no more questions, so changing its
  // options cannot disturb the checks above.
  options.output = "main.edl";
  options.bReelOutput.reset();
  HeadlessFrontEnd other(options, messages);
  EXPECT_EQ(other.AskSaveFileName(OutputRole::kEdl, "Save EDL as:", "PROJ1.EDL"), "main.edl");
  // The B-reel file follows the EDL that was asked for.
  EXPECT_EQ(other.AskSaveFileName(OutputRole::kBReelList, "Save B-Reel EDL as:", "PROJ1.EDL.BREEL"),
            "main.edl.BREEL");
  EXPECT_EQ(messages.str(), "");

  // With neither output option each question is answered with the name the module suggests.
  ExportOptions none;
  HeadlessFrontEnd defaults(none, messages);
  EXPECT_EQ(defaults.AskSaveFileName(OutputRole::kEdl, "Save EDL as:", "PROJ1.EDL"), "PROJ1.EDL");
  EXPECT_EQ(defaults.AskSaveFileName(OutputRole::kBReelList, "Save B-Reel EDL as:", "PROJ1.EDL.BREEL"),
            "PROJ1.EDL.BREEL");
}

// Standard output takes the EDL only: the B-reel file must be named.
TEST_F(HeadlessFrontEndTest, ABReelFileBesideStandardOutputIsRefused) {
  ExportOptions options;
  options.output = "-";
  HeadlessFrontEnd user(options, messages);
  // The EDL question comes first, as the B-reel answer depends on it: a "-" cannot take the .BREEL
  // ending the way main.edl does above.
  EXPECT_EQ(user.AskSaveFileName(OutputRole::kEdl, "Save EDL as:", "PROJ1.EDL"), "-");
  EXPECT_EQ(user.AskSaveFileName(OutputRole::kBReelList, "Save B-Reel EDL as:", "PROJ1.EDL.BREEL"),
            std::nullopt);
  EXPECT_NE(user.Refusal().find("--b-reel-output"), std::string::npos) << user.Refusal();
}

// The command says "wrote" only once it knows every byte reached the files.
TEST_F(HeadlessFrontEndTest, SaysNothingOfFinishedFilesAndPrintsTheWipeCodes) {
  HeadlessFrontEnd user(ExportOptions{}, messages);
  host.SetFrontEnd(&user);
  // Both commands are sent before the output is read, so the search for "wrote" covers the
  // finished file and the wipe codes alike. The codes print four characters wide, D and C padded
  // with blanks to the width of W000.
  host.HostCommand(kCodeEDLE, 0, kCodeEDLE, "/tmp/PROJ1.EDL", 1);
  host.HostCommand(kCodeWIPS, 0, 0, nullptr, 1);
  std::string printed = messages.str();
  EXPECT_EQ(printed.find("wrote"), std::string::npos);
  EXPECT_NE(printed.find("  dissolve D   \n  cut C   \n  wipe0 W000\n"), std::string::npos);
  EXPECT_NE(printed.find("  wipe17 W017\n"), std::string::npos);
}

// The host refuses a Save-as answer it holds (the project itself) with a
// one-button alert; on the command line that is a refused option.
TEST_F(HeadlessFrontEndTest, AOneButtonAlertIsARefusal) {
  // Both alerts are answered with button 1; only the number of buttons decides whether the text
  // becomes a refusal.
  HeadlessFrontEnd user(ExportOptions{}, messages);
  EXPECT_EQ(user.Alert("cannot be replaced", 1), 1);
  EXPECT_EQ(user.Refusal(), "cannot be replaced");
  HeadlessFrontEnd other(ExportOptions{}, messages);
  EXPECT_EQ(other.Alert("a warning with a way back", 2), 1);
  EXPECT_TRUE(other.Refusal().empty());
}

}  // namespace
