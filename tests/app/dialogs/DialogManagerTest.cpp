/*
 * Tests the dialog manager, which runs Windows-style dialogs without a window system, and the
 * host's dialog services built around it. A test hands over a dialog resource, a procedure and a
 * function that plays the user; the manager sends the procedure the messages that the user's
 * actions cause. RecordingProc writes those messages down as text in the Recorder that gRecorder
 * points to, so a test can compare the whole sequence, including what was not sent. That pointer
 * must be set before a dialog runs. The later tests go through TestHost and a scripted front end
 * instead of acting on the dialog directly.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/dialogs/DialogManager.h"
#include "module/export/ExportEntry.h"
#include "module/host/HostConstants.h"
#include "tests/support/ScriptedFrontEnd.h"
#include "tests/support/TestFolder.h"
#include "tests/support/TestHost.h"

namespace {

constexpr int16_t kEdit = 10;
constexpr int16_t kLabel = 12;
constexpr int16_t kBox = 14;
constexpr int16_t kCombo = 15;
constexpr int16_t kPush = 19;

constexpr uint32_t kChild = WS_CHILD | WS_VISIBLE;
// The order matters as well as the ids: Focus and Controls() count positions from 0, so the combo
// box is position 3 but id 15, while Control, Click and Type go by id.
constexpr DialogItemTemplate kItems[] = {
    {kEdit, "gedit", "", 0, 0, 10, 10, kChild | ES_AUTOHSCROLL},
    {kLabel, "static", "label", 0, 0, 10, 10, kChild},
    {kBox, "button", "&Box", 0, 0, 10, 10, kChild | BS_AUTOCHECKBOX},
    {kCombo, "combobox", "", 0, 0, 10, 10, kChild | CBS_DROPDOWNLIST},
    {kPush, "button", "&Push", 0, 0, 10, 10, kChild | BS_PUSHBUTTON},
    {1, "button", "OK", 0, 0, 10, 10, kChild | BS_DEFPUSHBUTTON},
};
// The last number is the count of kItems and must change with it.
constexpr DialogTemplate kResource{"Test", WS_POPUP, 0, 0, 100, 100, "MS Sans Serif", 8, kItems, 6};

/// What the test procedure was sent, and what it does on OK and WM_CLOSE.
struct Recorder {
  // Must be set before a dialog runs, since the procedure ends the dialog through it.
  DialogManager* manager = nullptr;
  std::vector<std::string> messages;
  // When false, the procedure leaves WM_CLOSE unanswered, as a procedure that ignores it would.
  bool endOnClose = true;
  /// Run inside the procedure on WM_INITDIALOG.
  std::function<void(WindowRef)> onInit;
};
// The procedure is a plain function with no argument for the test's own data, so it finds its
// recorder here. It does not check for null.
Recorder* gRecorder = nullptr;

// Commands are written as "command id code". The code is 0 for a button, and the notification
// number for an edit or combo box, such as 768 (EN_CHANGE) when an edit's text changes.
intptr_t RecordingProc(WindowRef dialog, uint16_t message, uint16_t wParam, intptr_t lParam) {
  Recorder& r = *gRecorder;
  switch (message) {
    case WM_INITDIALOG:
      r.messages.push_back("init " + std::to_string(lParam));
      if (r.onInit) r.onInit(dialog);
      return 1;
    case WM_COMMAND:
      r.messages.push_back("command " + std::to_string(wParam) + " " + std::to_string(lParam));
      // 7 is unlike the 0 of a closed dialog, so a result of 7 shows that OK ended it.
      if (wParam == 1) r.manager->EndDialog(dialog, 7);
      return 0;
    case WM_CLOSE:
      r.messages.push_back("close");
      if (r.endOnClose) r.manager->EndDialog(dialog, 0);
      return 0;
    case WM_DESTROY:
      r.messages.push_back("destroy");
      return 0;
    default:
      return 0;
  }
}

class DialogManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    recorder.manager = &manager;
    gRecorder = &recorder;
  }
  // The recorder goes away with the fixture, so the pointer must not outlive the test.
  void TearDown() override { gRecorder = nullptr; }

  /// Runs the test dialog; `user` acts in it.
  int16_t Run(const std::function<void(ModalDialog&)>& user) {
    // The 42 reaches the procedure as the lParam of WM_INITDIALOG and is recorded as "init 42".
    return manager.RunModal(kResource, RecordingProc, 42, user);
  }

  DialogManager manager;
  Recorder recorder;
};

TEST_F(DialogManagerTest, BuildsTheControlsOfTheResource) {
  Run([](ModalDialog& dialog) {
    EXPECT_EQ(dialog.Caption(), "Test");
    // A failed assertion leaves only this function, not the test; it still keeps the loop below
    // from reading past the controls.
    ASSERT_EQ(dialog.Controls().size(), 6u);
    // The last two differ in style, BS_PUSHBUTTON and BS_DEFPUSHBUTTON, but are of one kind.
    const ControlKind kKinds[] = {ControlKind::kEdit,     ControlKind::kStatic,     ControlKind::kCheckBox,
                                  ControlKind::kComboBox, ControlKind::kPushButton, ControlKind::kPushButton};
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(dialog.Controls()[i].kind, kKinds[i]) << i;
    EXPECT_EQ(dialog.Control(kLabel)->text, "label");
    EXPECT_EQ(dialog.Control(kEdit)->textLimit, kDefaultTextLimit);
    EXPECT_EQ(dialog.Control(99), nullptr);
  });
}

TEST_F(DialogManagerTest, SendsWhatAWindowSystemWouldForEachUserAction) {
  recorder.onInit = [this](WindowRef dialog) {
    // The entries are added while the dialog is being set up, before the user acts: Choose refuses
    // an entry that is not there.
    manager.SendItemMessage(dialog, kCombo, CB_ADDSTRING, 0, reinterpret_cast<intptr_t>("first"));
    manager.SendItemMessage(dialog, kCombo, CB_ADDSTRING, 0, reinterpret_cast<intptr_t>("second"));
  };
  int16_t result = Run([](ModalDialog& dialog) {
    EXPECT_TRUE(dialog.Type(kEdit, "typed"));
    EXPECT_TRUE(dialog.Type(kEdit, "typed"));  // unchanged: no notification
    EXPECT_TRUE(dialog.Click(kBox));
    EXPECT_EQ(dialog.Control(kBox)->check, 1);
    EXPECT_TRUE(dialog.Choose(kCombo, 1));
    EXPECT_TRUE(dialog.Click(kPush));
    EXPECT_TRUE(dialog.Click(1));
    EXPECT_TRUE(dialog.Ended());
    EXPECT_FALSE(dialog.Click(kBox));  // nothing can be done in an ended dialog
  });
  EXPECT_EQ(result, 7);
  // Typing twice gives one "command 10 768". OK ends the dialog itself, so "destroy" follows with
  // no "close" between, and the refused click after the end leaves no trace.
  EXPECT_EQ(recorder.messages,
            (std::vector<std::string>{"init 42", "command 10 768", "command 14 0", "command 15 1",
                                      "command 19 0", "command 1 0", "destroy"}));
}

TEST_F(DialogManagerTest, FocusMovesWithTheNotificationsOfEditsAndComboBoxes) {
  recorder.onInit = [this](WindowRef dialog) { manager.SetDisabled(dialog, kPush, 255); };
  Run([](ModalDialog& dialog) {
    EXPECT_EQ(dialog.Focused(), -1);
    EXPECT_TRUE(dialog.Focus(0));   // the edit
    EXPECT_TRUE(dialog.Focus(0));   // already there: nothing sent
    EXPECT_TRUE(dialog.Focus(3));   // the combo box
    EXPECT_TRUE(dialog.Focus(2));   // a check box notifies nothing
    EXPECT_FALSE(dialog.Focus(1));  // a label
    EXPECT_FALSE(dialog.Focus(4));  // disabled
    EXPECT_FALSE(dialog.Focus(6));
    // The three refused moves leave the focus on the check box.
    EXPECT_EQ(dialog.Focused(), 2);
    // Selecting text in the edit sends no focus notification: none stands between "command 15 4"
    // and "close" below.
    EXPECT_TRUE(dialog.Select(kEdit, 0, 0));
    EXPECT_FALSE(dialog.Select(kLabel, 0, 0));
  });
  // Entering the edit sends 256 and leaving it 512; for the combo box these are 3 and 4. The one
  // losing the focus is told first: 512 from the edit, then 3 from the combo box.
  EXPECT_EQ(recorder.messages,
            (std::vector<std::string>{"init 42", "command 10 256", "command 10 512", "command 15 3",
                                      "command 15 4", "close", "destroy"}));
}

TEST_F(DialogManagerTest, AnAutomaticRadioButtonClearsTheOthersOfItsGroup) {
  // The low bits choose the kind of button: 0x9 is the automatic radio button, 0x4 below the plain
  // one.
  constexpr uint32_t kAutoRadio = kChild | 0x9;
  // Static, because the constexpr resource below holds the address of this array, and only an
  // object with static storage has an address that is a constant. WS_GROUP starts a group, so 30
  // to 32 form one and 33 the next.
  static constexpr DialogItemTemplate kRadios[] = {
      {30, "button", "&One", 0, 0, 10, 10, kAutoRadio | WS_GROUP | WS_TABSTOP},
      {31, "button", "&Two", 0, 0, 10, 10, kAutoRadio},
      {32, "button", "T&hree", 0, 0, 10, 10, kChild | 0x4},  // one the procedure checks itself
      {33, "button", "&Other group", 0, 0, 10, 10, kAutoRadio | WS_GROUP},
  };
  static constexpr DialogTemplate kRadioResource{"Radios", WS_POPUP, 0, 0, 100, 100, nullptr, 0, kRadios, 4};
  recorder.onInit = [this](WindowRef dialog) {
    // One button is set in each group, so the click on 31 can show that it clears 30 and leaves 33
    // alone.
    manager.SetValue(dialog, 30, 1);
    manager.SetValue(dialog, 33, 1);
  };
  manager.RunModal(kRadioResource, RecordingProc, 0, [this](ModalDialog& dialog) {
    EXPECT_EQ(dialog.Controls()[0].kind, ControlKind::kRadioButton);
    EXPECT_TRUE(dialog.Click(31));
    EXPECT_EQ(manager.GetValue(dialog.Window(), 30), 0);
    EXPECT_EQ(manager.GetValue(dialog.Window(), 31), 1);
    EXPECT_EQ(manager.GetValue(dialog.Window(), 33), 1);  // another group
    EXPECT_TRUE(dialog.Click(32));
    // A plain radio button only reports its click. Neither its own state nor that of 31 changes
    // unless the procedure does it.
    EXPECT_EQ(manager.GetValue(dialog.Window(), 32), 0);
    EXPECT_EQ(manager.GetValue(dialog.Window(), 31), 1);
  });
  EXPECT_EQ(recorder.messages,
            (std::vector<std::string>{"init 0", "command 31 0", "command 32 0", "close", "destroy"}));
}

TEST_F(DialogManagerTest, RefusesWhatAPersonCouldNotDo) {
  recorder.onInit = [this](WindowRef dialog) {
    manager.SetDisabled(dialog, kBox, 255);
    manager.SendItemMessage(dialog, kEdit, EM_LIMITTEXT, 4, 0);
  };
  Run([](ModalDialog& dialog) {
    EXPECT_FALSE(dialog.Click(kBox));
    EXPECT_EQ(dialog.Control(kBox)->check, 0);
    EXPECT_FALSE(dialog.Click(kLabel));
    EXPECT_FALSE(dialog.Type(kLabel, "x"));
    EXPECT_FALSE(dialog.Type(kBox, "x"));
    EXPECT_FALSE(dialog.Choose(kCombo, 0));  // no items
    EXPECT_FALSE(dialog.Click(99));
    // A full edit takes what fits and beeps.
    EXPECT_FALSE(dialog.Type(kEdit, "abcdef"));
    // The answer is false although four characters went in: Type succeeds only if the whole text
    // was taken.
    EXPECT_EQ(dialog.Control(kEdit)->text, "abcd");
    EXPECT_EQ(dialog.Beeps(), 1);
    // A line end is no character of a one-line edit: nothing is typed.
    EXPECT_FALSE(dialog.Type(kEdit, "a\r\nb"));
    // Here nothing is taken, not even the "a" before the line end, so the text stays as it was and
    // no second change is reported.
    EXPECT_EQ(dialog.Control(kEdit)->text, "abcd");
    EXPECT_EQ(dialog.Beeps(), 2);
    dialog.Click(1);
  });
  // The single 768 comes from "abcd". The other refused actions sent nothing.
  EXPECT_EQ(recorder.messages,
            (std::vector<std::string>{"init 42", "command 10 768", "command 1 0", "destroy"}));
}

TEST_F(DialogManagerTest, AUserWhoLeavesClosesTheWindow) {
  for (bool endOnClose : {true, false}) {
    recorder.messages.clear();
    recorder.endOnClose = endOnClose;
    // With no user function nobody presses OK, so the manager sends WM_CLOSE. The dialog goes away
    // with result 0 even when the procedure does not end it, so RunModal cannot hang on such a
    // procedure.
    EXPECT_EQ(Run(nullptr), 0);
    EXPECT_EQ(recorder.messages, (std::vector<std::string>{"init 42", "close", "destroy"}));
  }
}

TEST_F(DialogManagerTest, AnswersTheModulesControlCalls) {
  recorder.onInit = [this](WindowRef dialog) {
    manager.SetText(dialog, kEdit, "hello");
    // The size counts the closing zero: four bytes hold "hel" and its end.
    char text[4];
    manager.GetText(dialog, kEdit, text, sizeof text);
    EXPECT_STREQ(text, "hel");
    // An unknown control gives an empty text, not the "hel" left in the buffer.
    manager.GetText(dialog, 99, text, sizeof text);
    EXPECT_STREQ(text, "");

    EXPECT_EQ(manager.SendItemMessage(dialog, kCombo, CB_ADDSTRING, 0, reinterpret_cast<intptr_t>("a")), 0);
    EXPECT_EQ(manager.SendItemMessage(dialog, kCombo, CB_ADDSTRING, 0, reinterpret_cast<intptr_t>("b")), 1);
    // Adding answers with the new entry's position, 0 and then 1; a control that is no combo box
    // answers -1.
    EXPECT_EQ(manager.SendItemMessage(dialog, kBox, CB_ADDSTRING, 0, reinterpret_cast<intptr_t>("c")), -1);
    EXPECT_EQ(manager.GetValue(dialog, kCombo), -1);
    manager.SetValue(dialog, kCombo, 1);
    EXPECT_EQ(manager.GetValue(dialog, kCombo), 1);
    manager.SetValue(dialog, kCombo, 2);  // not an item: no selection
    EXPECT_EQ(manager.GetValue(dialog, kCombo), -1);
    manager.SetValue(dialog, kBox, 5);
    // A check box keeps 0 or 1, so the 5 becomes 1.
    EXPECT_EQ(manager.GetValue(dialog, kBox), 1);
    EXPECT_EQ(manager.GetValue(dialog, kLabel), 0);

    manager.SendItemMessage(dialog, kEdit, EM_LIMITTEXT, 5, 0);
    // A limit of 0 lifts the 5 set just before and brings back the default, as the check of
    // textLimit below shows.
    manager.SendItemMessage(dialog, kEdit, EM_LIMITTEXT, 0, 0);
    manager.SelectText(dialog, kEdit, 1, 3);

    // The data value starts at 0 for a new dialog, and ClearData brings it back to 0.
    EXPECT_EQ(manager.GetData(dialog), 0);
    manager.SetData(dialog, 1234);
    EXPECT_EQ(manager.GetData(dialog), 1234);
    manager.ClearData(dialog);
    EXPECT_EQ(manager.GetData(dialog), 0);
    // The dialog already counts as the front popup while it handles WM_INITDIALOG.
    EXPECT_EQ(manager.LastActivePopup(manager.Globals()->mainWindow), dialog);
  };
  Run([](ModalDialog& dialog) {
    EXPECT_EQ(dialog.Control(kEdit)->textLimit, kDefaultTextLimit);
    EXPECT_EQ(dialog.Control(kEdit)->selectedFirst, 1);
    EXPECT_EQ(dialog.Control(kEdit)->selectedLast, 3);
    EXPECT_EQ(dialog.Control(kCombo)->items, (std::vector<std::string>{"a", "b"}));
    dialog.Click(1);
  });
  // With no dialog open the main window is its own last popup, and calls on
  // a window that is gone do nothing.
  WindowRef main = manager.Globals()->mainWindow;
  EXPECT_NE(main, nullptr);
  EXPECT_EQ(manager.LastActivePopup(main), main);
  // The main window is no dialog, so the text goes nowhere and the data reads as 0.
  manager.SetText(main, kEdit, "x");
  EXPECT_EQ(manager.GetData(main), 0);
}

TEST_F(DialogManagerTest, NestedDialogsEndInTurn) {
  WindowRef outer = nullptr;
  int16_t inner = -1;
  Run([&](ModalDialog& dialog) {
    outer = dialog.Window();
    // Runs inside the outer dialog's user function and returns only when the inner dialog has
    // ended. Both share one recorder, and 43 tells their "init" lines apart.
    inner = manager.RunModal(kResource, RecordingProc, 43, [&](ModalDialog& second) {
      EXPECT_EQ(manager.Front(), &second);
      // The covered dialog can still be found by its window, though it is no longer in front.
      EXPECT_EQ(manager.Find(outer), &dialog);
      second.Click(1);
    });
    EXPECT_EQ(manager.Front(), &dialog);
    // Ending the inner dialog must not end the one below it.
    EXPECT_FALSE(dialog.Ended());
    dialog.Click(1);
  });
  EXPECT_EQ(inner, 7);
  // Once RunModal has returned, the window no longer leads to a dialog; the ModalDialog pointer
  // must not be kept beyond that.
  EXPECT_EQ(manager.Find(outer), nullptr);
  EXPECT_EQ(recorder.messages, (std::vector<std::string>{"init 42", "init 43", "command 1 0", "destroy",
                                                         "command 1 0", "destroy"}));
}

// --- our host's dialog services --------------------------------------------------

TEST(AppHostDialogs, RunsTheModulesDialogResourceThroughTheFrontEnd) {
  TestHost host;
  ModuleInstance module = host.LoadModule(&ModuleResources());
  ScriptedFrontEnd user;
  user.actions = {PressCancel()};
  host.SetFrontEnd(&user);
  Recorder recorder;
  // The procedure must end dialogs through the host's own manager, the one that runs them here,
  // not through a separate one.
  recorder.manager = &host.Dialogs();
  gRecorder = &recorder;
  // The scripted Cancel gives 0, the same answer as the missing resource below; only the count of
  // dialogs shown tells the two apart.
  EXPECT_EQ(host.RunModalDialog(100, nullptr, RecordingProc, 5, module), 0);
  ASSERT_EQ(user.dialogs.size(), 1u);
  EXPECT_EQ(user.dialogs[0].caption, "EDL Output");
  EXPECT_EQ(user.dialogs[0].shots[0].controls.size(), 17u);
  // A resource the module does not have shows nothing: as if cancelled.
  EXPECT_EQ(host.RunModalDialog(101, nullptr, RecordingProc, 5, module), 0);
  EXPECT_EQ(user.dialogs.size(), 1u);
  // The recorder is local to this test, which has no fixture to clear the pointer.
  gRecorder = nullptr;
}

TEST(AppHostDialogs, NormalizesNamesByTrimmingBlanks) {
  TestHost host;
  const struct {
    const char* name;
    const char* shown;
  } kCases[] = {{"  proj 1  ", "proj 1"}, {"proj1", "proj1"}, {"   ", ""}, {"", ""}};
  for (const auto& c : kCases) {
    char text[16];
    std::strcpy(text, c.name);
    // Trims in the caller's buffer. Only the outer blanks go: "  proj 1  " keeps the one inside.
    host.NormalizeNameText(text);
    EXPECT_STREQ(text, c.shown) << c.name;
  }
}

TEST(AppHostDialogs, SaveAsAnswersComeBackInTheEightBitSet) {
  TestHost host;
  ScriptedFrontEnd user;
  host.SetFrontEnd(&user);
  // Answers are used up in order; nullopt is a user who cancels.
  user.saveAnswers = {"caf\xC3\xA9.edl", std::nullopt};
  // Goes in as the suggested name and comes back as the answer. The front end speaks UTF-8, so the
  // byte C9 is shown as C3 89, and the answer's C3 A9 comes back as the single byte E9.
  char path[260] = "PROJ\xC9.EDL";
  const uint32_t type = kCodeEDLE;
  EXPECT_EQ(host.AskSaveFileName(1, &type, path, "Save EDL as:", 1218), 1);
  EXPECT_STREQ(path, "caf\xE9.edl");
  EXPECT_EQ(user.messages[0], "save-as Save EDL as: | PROJ\xC3\x89.EDL");
  EXPECT_EQ(host.AskSaveFileName(1, &type, path, "Save EDL as:", 1218), 0);
  // Cancelling answers 0 and leaves the earlier path in the buffer, so a caller must look at the
  // answer, not the path.
  EXPECT_STREQ(path, "caf\xE9.edl");
}

TEST(AppHostDialogs, TheProjectFileIsHeldWhateverItsName) {
  std::filesystem::path dir = FreshTestFolder("held");
  std::ofstream(dir / "p.json") << "{}";
  std::ofstream(dir / "other.edl") << "";
  // A second name for the same file. Comparing paths would miss it, so the host has to recognise
  // the file itself.
  std::filesystem::create_hard_link(dir / "p.json", dir / "linked.json");

  TestHost host;
  EXPECT_EQ(host.FindOpenDocument((dir / "p.json").c_str(), 0, 0, 0, 0, 0), 0);  // no project yet
  host.SetProject(nullptr, 30, "p", (dir / "p.json").string());
  EXPECT_NE(host.FindOpenDocument((dir / "p.json").c_str(), 0, 0, 0, 0, 0), 0);
  EXPECT_NE(host.FindOpenDocument((dir / "linked.json").c_str(), 0, 0, 0, 0, 0), 0);
  EXPECT_EQ(host.FindOpenDocument((dir / "other.edl").c_str(), 0, 0, 0, 0, 0), 0);
  // A file that does not exist yet is not held, so a new list can be written there.
  EXPECT_EQ(host.FindOpenDocument((dir / "new.edl").c_str(), 0, 0, 0, 0, 0), 0);
  std::filesystem::remove_all(dir);
}

TEST(AppHostDialogs, CommandsReachTheFrontEnd) {
  TestHost host;
  ScriptedFrontEnd user;
  host.SetFrontEnd(&user);
  host.HostCommand(kCodeEDLE, 0, kCodeEDLE, "PROJ\xC9.EDL", 1);
  host.HostCommand(kCodeWIPS, 0, 0, nullptr, 1);
  // An EDL command without a path finishes nothing; the list of finished files below still holds
  // just one.
  host.HostCommand(kCodeEDLE, 0, kCodeEDLE, nullptr, 1);
  EXPECT_EQ(user.messages, (std::vector<std::string>{"wipe codes"}));
  ASSERT_EQ(host.Finished().size(), 1u);
  // The path arrives in the eight-bit set and is kept as UTF-8: C9 becomes C3 89.
  EXPECT_EQ(host.Finished()[0].path, "PROJ\xC3\x89.EDL");
}

// The module asks for the EDL's name, then the B-reel list's, and hands the
// B-reel list over first: each finished file keeps the role it was asked for.
TEST(AppHostDialogs, FinishedFilesKeepTheRoleTheirNameWasAskedFor) {
  TestHost host;
  ScriptedFrontEnd user;
  host.SetFrontEnd(&user);
  user.saveAnswers = {"main.edl", "reel.edl"};
  const uint32_t type = kCodeEDLE;
  char edl[260] = "PROJ.EDL";
  char bReel[260] = "PROJ.EDL.BREEL";
  ASSERT_EQ(host.AskSaveFileName(1, &type, edl, "Save EDL as:", 1218), 1);
  ASSERT_EQ(host.AskSaveFileName(1, &type, bReel, "Save B-Reel EDL as:", 1218), 1);
  // Both calls carry the same codes, and the buffers now hold the names the user gave, "reel.edl"
  // and "main.edl". Going by the order of asking would swap the roles.
  host.HostCommand(kCodeEDLE, 0, kCodeEDLE, bReel, 1);
  host.HostCommand(kCodeEDLE, 0, kCodeEDLE, edl, 1);
  ASSERT_EQ(host.Finished().size(), 2u);
  EXPECT_EQ(host.Finished()[0].path, "reel.edl");
  EXPECT_EQ(host.Finished()[0].role, OutputRole::kBReelList);
  ASSERT_NE(host.FinishedOf(OutputRole::kEdl), nullptr);
  EXPECT_EQ(host.FinishedOf(OutputRole::kEdl)->path, "main.edl");
  // A role with no finished file gives null, so callers must check before using the result.
  EXPECT_EQ(host.FinishedOf(OutputRole::kPicture), nullptr);
}

}  // namespace
