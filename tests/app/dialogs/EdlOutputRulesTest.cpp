// The start time code of the EDL Output dialog as our terminal takes it,
// on the module's own dialog resource as our dialog manager builds it.
#include <gtest/gtest.h>

#include "app/dialogs/DialogManager.h"
#include "app/dialogs/EdlOutputRules.h"
#include "module/host/EdlOutputDialog.h"
#include "module/ui/SettingsDialog.h"

namespace {

intptr_t NoProcedure(WindowRef, uint16_t, uint16_t, intptr_t) { return 0; }

struct DialogState {
  const char* typed;  // the start time code edit
  const char* rate;   // the frame rate label
  bool dropFrame;     // Drop Frame checked
  bool dropEnabled;   // Drop Frame enabled (the module disables it at 25 and 24)
};

/// Runs `check` on the EDL Output dialog in `state`.
template <typename Check>
void WithDialog(const DialogState& state, Check check) {
  DialogManager manager;
  manager.RunModal(SettingsDialogTemplate(), NoProcedure, 0, [&](ModalDialog& dialog) {
    manager.SetText(dialog.Window(), kFrameRateText, state.rate);
    manager.SetText(dialog.Window(), kStartTimeShown, "01:00:00:00");
    manager.SetValue(dialog.Window(), kDropFrameBox, state.dropFrame ? 1 : 0);
    manager.SetDisabled(dialog.Window(), kDropFrameBox, state.dropEnabled ? 0 : 255);
    dialog.Type(kStartTimeEdit, state.typed);
    check(dialog);
  });
}

// What the host would read as midnight, or as a time the rate does not
// have, keeps OK from ending the dialog; what the host's normal form takes
// (1:2:3:4) does not.
TEST(EdlOutputRules, StartTimeCodes) {
  const struct {
    DialogState state;
    const char* says;  // in the refusal; nullptr: taken
  } kCases[] = {
      {{"01:00:00:00", "30fps", false, true}, nullptr},
      {{"1:2:3:4", "30fps", false, true}, nullptr},
      {{"10:00", "25fps", false, false}, nullptr},
      {{"00:59:59:23", "24fps", false, false}, nullptr},
      {{"01:00:00;00", "30fps", true, true}, nullptr},
      {{"abc", "30fps", false, true}, "\"abc\" is no time code"},
      {{"", "30fps", false, true}, "\"\" is no time code"},
      {{"1:2:3:4:5", "30fps", false, true}, "is no time code"},
      {{"01:00:00:29", "25fps", false, false}, "frame 29 does not exist at 25 frames per second"},
      {{"01:00:00:24", "24fps", false, false}, "frame 24 does not exist at 24"},
      {{"24:00:00:00", "30fps", false, true}, "the hours must be 00 to 23"},
      {{"01:60:00:00", "30fps", false, true}, "the minutes must be 00 to 59"},
      {{"01:00:75:00", "30fps", false, true}, "the seconds must be 00 to 59"},
      {{"01:01:00:00", "30fps", true, true}, "drop-frame counting skips frames 00 and 01"},
      {{"01:00:00;00", "25fps", true, false}, "exists at 30 frames per second only"},
  };
  for (const auto& c : kCases) {
    WithDialog(c.state, [&](ModalDialog& dialog) {
      std::optional<std::string> refusal = StartTimeRefusal(dialog);
      if (c.says == nullptr) {
        EXPECT_FALSE(refusal) << c.state.typed << " at " << c.state.rate << ": " << *refusal;
        EXPECT_FALSE(EdlOutputRules().beforePress(dialog, kOkButton)) << c.state.typed;
        return;
      }
      ASSERT_TRUE(refusal) << c.state.typed << " at " << c.state.rate;
      EXPECT_NE(refusal->find(c.says), std::string::npos) << *refusal;
      std::optional<DialogRules::Refusal> pressed = EdlOutputRules().beforePress(dialog, kOkButton);
      ASSERT_TRUE(pressed) << c.state.typed;
      EXPECT_EQ(pressed->select, kStartTimeEdit);
      EXPECT_FALSE(EdlOutputRules().beforePress(dialog, kCancelButton)) << "Cancel is always pressed";
    });
  }
}

// The start shown counts drop frame as the list will: ";" while Drop Frame
// is checked and can be, ":" otherwise.
TEST(EdlOutputRules, TheStartShownMarksDropFrame) {
  const struct {
    DialogState state;
    const char* shown;
  } kCases[] = {
      {{"1:0:0:0", "30fps", false, true}, "01:00:00:00"},
      {{"1:0:0:0", "30fps", true, true}, "01:00:00;00"},
      {{"1:0:0:0", "25fps", true, false}, "01:00:00:00"},  // the module keeps the box's state, disabled
  };
  for (const auto& c : kCases) {
    WithDialog(c.state, [&](ModalDialog& dialog) {
      EXPECT_EQ(StartTimeShown(dialog), c.shown) << c.state.rate << " " << c.state.dropFrame;
      const DialogControl* shown = dialog.Control(kStartTimeShown);
      ASSERT_NE(shown, nullptr);
      EXPECT_EQ(EdlOutputRules().shownText(dialog, *shown), std::optional<std::string>(c.shown));
      EXPECT_FALSE(EdlOutputRules().shownText(dialog, *dialog.Control(kStartTimeEdit)));
    });
  }
}

}  // namespace
