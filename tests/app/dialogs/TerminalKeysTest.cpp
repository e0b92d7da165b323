// Keys in a dialog, decided on the controls of the module's EDL Output
// dialog as our dialog manager builds them.
#include <gtest/gtest.h>

#include <vector>

#include "app/dialogs/DialogManager.h"
#include "app/dialogs/TerminalKeys.h"
#include "module/host/HostConstants.h"
#include "module/ui/SettingsDialog.h"

namespace {

// Indices of the EDL Output dialog's controls, in its tab order.
constexpr int kTitle = 1;
// Positions in the vector from SettingsControls, not the resource's control ids. The numbers left
// out belong to controls Tab does not stop at, such as labels. A control added to the resource
// shifts those after it, and these constants with them.
constexpr int kStart = 3;
constexpr int kDropFrame = 7;
constexpr int kAudio = 9;
constexpr int kLevelNotes = 11;
constexpr int kCreateBRoll = 12;
constexpr int kSeparateFile = 13;
constexpr int kWipeCodes = 14;
constexpr int kOk = 15;
constexpr int kCancel = 16;

// Handles no message, so the controls stay as the template describes them.
intptr_t NoProcedure(WindowRef, uint16_t, uint16_t, intptr_t) { return 0; }

// Since the module's procedure does not run, nothing fills the lists or the start time; the texts
// the tests rely on are set here. The caller gets a vector of its own and can disable or change
// controls without affecting other tests.
std::vector<DialogControl> SettingsControls() {
  std::vector<DialogControl> controls = ModalDialog(SettingsDialogTemplate(), NoProcedure).Controls();
  controls[kAudio].items = {"Audio Follows Video", "Audio Separately", "Audio At End"};
  controls[kAudio].selection = 0;
  controls[kStart].text = "01:00:00:00";
  return controls;
}

Key Press(Key::Kind kind) { return Key{kind}; }
// Alt decides how a letter is read: without it the letter is text inside an edit and a mnemonic
// elsewhere; with it a mnemonic in both.
Key Letter(char c, bool alt = false) { return Key{Key::Kind::kCharacter, c, alt}; }

// The limit is checked on the length after the selection is removed. With "abcd", limit 4 and the
// caret at 4, a letter would make 5, so it is dropped with a beep; with all four selected it makes
// 1 and goes in. Backspace at the start and Delete at the end change nothing, yet count as handled
// and do not beep.
TEST(TerminalKeys, EditKey) {
  using K = Key::Kind;
  const struct {
    const char* text;
    // Two equal ends are a plain caret. The ends may come reversed or beyond the text: 0 to 0x7FFF
    // on eleven characters covers all of them, and 3 to 1 on "abc" means "bc", so typing x leaves
    // "ax".
    int first, last, limit;
    Key key;
    const char* after;
    int caret;
    bool beep;
  } kCases[] = {
      {"abc", 3, 3, 10, Letter('d'), "abcd", 4, false},
      {"abc", 1, 1, 10, Letter('x'), "axbc", 2, false},
      {"01:00:00:00", 0, 0x7FFF, 255, Letter('1'), "1", 1, false},  // a selection past the end
      {"abc", 3, 1, 10, Letter('x'), "ax", 2, false},               // selected backwards
      {"abcd", 4, 4, 4, Letter('e'), "abcd", 4, true},              // full
      {"abcd", 0, 4, 4, Letter('e'), "e", 1, false},                // full, but the selection goes
      {"abc", 2, 2, 10, Press(K::kBackspace), "ac", 1, false},
      {"abc", 0, 0, 10, Press(K::kBackspace), "abc", 0, false},
      {"abc", 0, 2, 10, Press(K::kBackspace), "c", 0, false},
      {"abc", 0, 0, 10, Press(K::kDelete), "bc", 0, false},
      {"abc", 3, 3, 10, Press(K::kDelete), "abc", 3, false},
      {"abc", 1, 3, 10, Press(K::kDelete), "a", 1, false},
      {"abc", 2, 2, 10, Press(K::kLeft), "abc", 1, false},
      {"abc", 0, 0, 10, Press(K::kLeft), "abc", 0, false},
      {"abc", 1, 3, 10, Press(K::kLeft), "abc", 1, false},  // a selection collapses to its start
      {"abc", 1, 3, 10, Press(K::kRight), "abc", 3, false},
      {"abc", 3, 3, 10, Press(K::kRight), "abc", 3, false},
      {"abc", 2, 2, 10, Press(K::kHome), "abc", 0, false},
      {"abc", 0, 0, 10, Press(K::kEnd), "abc", 3, false},
  };
  for (const auto& c : kCases) {
    EditOutcome outcome = EditKey(EditState{c.text, c.first, c.last}, c.limit, c.key);
    EXPECT_TRUE(outcome.handled) << c.text << " " << c.first;
    EXPECT_EQ(outcome.state.text, c.after) << c.text << " " << c.first;
    // After every handled key the selection is gone: both ends sit at the caret.
    EXPECT_EQ(outcome.state.first, c.caret) << c.text << " " << c.first;
    EXPECT_EQ(outcome.state.last, c.caret) << c.text << " " << c.first;
    EXPECT_EQ(outcome.beep, c.beep) << c.text << " " << c.first;
  }
  // Not handled means the dialog gets the key: these move the focus, press buttons or are
  // mnemonics. The last is a control character, which must not end up in the text.
  for (const Key& key : {Press(K::kTab), Press(K::kEnter), Press(K::kEscape), Press(K::kUp),
                         Letter('x', true), Letter('\x07')}) {
    EXPECT_FALSE(EditKey(EditState{"abc", 0, 0}, 10, key).handled) << static_cast<int>(key.kind);
  }
}

TEST(TerminalKeys, TabVisitsEnabledTabStopsInOrder) {
  std::vector<DialogControl> controls = SettingsControls();
  EXPECT_EQ(FirstTabStop(controls), kTitle);
  // The title stands at both ends, so the walk also covers the step from Cancel round to the first
  // control.
  const int kOrder[] = {kTitle,        kStart,     kDropFrame, kAudio,  kLevelNotes, kCreateBRoll,
                        kSeparateFile, kWipeCodes, kOk,        kCancel, kTitle};
  for (size_t i = 0; i + 1 < std::size(kOrder); ++i) {
    DialogStep step = StepFor(controls, kOrder[i], Press(Key::Kind::kTab));
    EXPECT_EQ(step.focus, kOrder[i + 1]) << kOrder[i];
    // Tabbing into an edit selects its whole text, so that typing replaces it; the other controls
    // have nothing to select.
    EXPECT_EQ(step.selectAll, kOrder[i + 1] == kTitle || kOrder[i + 1] == kStart) << kOrder[i];
    // Each step is undone by Back Tab, including the one from the title back to Cancel.
    EXPECT_EQ(StepFor(controls, kOrder[i + 1], Press(Key::Kind::kBackTab)).focus, kOrder[i]) << kOrder[i];
  }
  // A 25 fps project and B-roll off: both boxes are passed by.
  controls[kDropFrame].enabled = false;
  // The flags are set by hand here, as the module would do it from its procedure.
  controls[kSeparateFile].enabled = false;
  EXPECT_EQ(StepFor(controls, kStart, Press(Key::Kind::kTab)).focus, kAudio);
  EXPECT_EQ(StepFor(controls, kCreateBRoll, Press(Key::Kind::kTab)).focus, kWipeCodes);
  EXPECT_EQ(StepFor(controls, kWipeCodes, Press(Key::Kind::kBackTab)).focus, kCreateBRoll);
}

TEST(TerminalKeys, EnterEscAndSpacePressButtons) {
  std::vector<DialogControl> controls = SettingsControls();
  // Enter presses the focused push button if there is one, and the default button otherwise; a
  // check box is no push button, so Enter on Drop Frame means OK while Space toggles the box.
  // Escape has a target of -1 because it is an action of its own, not a click on the Cancel
  // control. Space on the combo box does nothing.
  const struct {
    int focus;
    Key key;
    DialogStep::Action action;
    int target;
  } kCases[] = {
      {kTitle, Press(Key::Kind::kEnter), DialogStep::Action::kClick, kOk},  // the default button
      {kDropFrame, Press(Key::Kind::kEnter), DialogStep::Action::kClick, kOk},
      {kCancel, Press(Key::Kind::kEnter), DialogStep::Action::kClick, kCancel},  // the focused one
      {kWipeCodes, Press(Key::Kind::kEnter), DialogStep::Action::kClick, kWipeCodes},
      {kTitle, Press(Key::Kind::kEscape), DialogStep::Action::kCancel, -1},
      {kDropFrame, Letter(' '), DialogStep::Action::kClick, kDropFrame},
      {kOk, Letter(' '), DialogStep::Action::kClick, kOk},
      {kAudio, Letter(' '), DialogStep::Action::kNone, -1},
  };
  for (const auto& c : kCases) {
    DialogStep step = StepFor(controls, c.focus, c.key);
    EXPECT_EQ(step.action, c.action) << c.focus << " " << static_cast<int>(c.key.kind);
    EXPECT_EQ(step.target, c.target) << c.focus << " " << static_cast<int>(c.key.kind);
  }
  // In an edit a space is text like any other character, and the step carries the edit's new
  // state.
  DialogStep typed = StepFor(controls, kTitle, Letter(' '));
  EXPECT_EQ(typed.action, DialogStep::Action::kEdit);
  EXPECT_EQ(typed.edit.text, " ");  // the title starts empty here
}

TEST(TerminalKeys, MnemonicsWithAltAndOutsideEdits) {
  std::vector<DialogControl> controls = SettingsControls();
  // Disabled so that its letter, r, can be shown to do nothing.
  controls[kSeparateFile].enabled = false;
  const struct {
    int focus;
    Key key;
    // -1 leaves the focus where it is. A push button is clicked from afar without taking the
    // focus, while a check box takes it and is clicked as well. Letters match in either case: Alt
    // with a capital A reaches the audio list.
    int focusTo;
    DialogStep::Action action;
    int target;
  } kCases[] = {
      {kTitle, Letter('s', true), kStart, DialogStep::Action::kNone, -1},  // a label: the control after it
      {kTitle, Letter('A', true), kAudio, DialogStep::Action::kNone, -1},
      {kAudio, Letter('t'), kTitle, DialogStep::Action::kNone, -1},
      {kAudio, Letter('d'), kDropFrame, DialogStep::Action::kClick,
       kDropFrame},  // a check box: focus and click
      {kTitle, Letter('w', true), -1, DialogStep::Action::kClick, kWipeCodes},  // a push button: a click
      {kOk, Letter('w'), -1, DialogStep::Action::kClick, kWipeCodes},
      {kOk, Letter('r'), -1, DialogStep::Action::kNone, -1},  // disabled
      {kOk, Letter('x', true), -1, DialogStep::Action::kNone, -1},
  };
  for (const auto& c : kCases) {
    DialogStep step = StepFor(controls, c.focus, c.key);
    EXPECT_EQ(step.focus, c.focusTo) << c.key.character;
    EXPECT_EQ(step.action, c.action) << c.key.character;
    EXPECT_EQ(step.target, c.target) << c.key.character;
  }
  // Inside an edit a letter on its own is text.
  EXPECT_EQ(StepFor(controls, kStart, Letter('w')).action, DialogStep::Action::kEdit);
}

// OK and Cancel have no letter of their own in the resource: each takes the
// first of its letters that no other control's label has, and Alt with it
// presses the button.
TEST(TerminalKeys, ButtonsWithoutAMnemonicTakeAFreeLetter) {
  std::vector<DialogControl> controls = SettingsControls();
  // One label per control, at the same index, so the control constants serve for both vectors.
  std::vector<std::string> labels = LabelsWithMnemonics(controls);
  EXPECT_EQ(labels[kOk], "&OK");
  EXPECT_EQ(labels[kCancel], "&Cancel");
  EXPECT_EQ(labels[kWipeCodes], controls[kWipeCodes].text);  // its own letter kept
  // Collects the letters seen so far; one found twice would leave a key with two meanings.
  std::string letters;
  for (size_t i = 0; i < controls.size(); ++i) {
    // An edit is skipped because its text is what the user typed, not a label; an ampersand in a
    // title marks no letter.
    if (char letter = MnemonicOf(labels[i]); letter != 0 && controls[i].kind != ControlKind::kEdit) {
      EXPECT_EQ(letters.find(letter), std::string::npos) << labels[i] << " clashes";
      letters += letter;
    }
  }
  // StepFor is given the controls, whose texts for OK and Cancel carry no mark, so it has to
  // arrive at the same letters the labels show. One letter is small and one capital, as case must
  // not matter.
  for (auto [letter, button] : {std::pair{'o', kOk}, std::pair{'C', kCancel}}) {
    DialogStep step = StepFor(controls, kTitle, Letter(letter, true));
    EXPECT_EQ(step.action, DialogStep::Action::kClick) << letter;
    EXPECT_EQ(step.target, button) << letter;
  }

  // Where the first letter is taken, the next free one; a label of taken letters only gets none.
  static constexpr DialogItemTemplate kItems[] = {
      {-1, "static", "&Other", 0, 0, 40, 8, WS_CHILD},
      {10, "edit", "", 0, 10, 40, 12, WS_CHILD | WS_TABSTOP},
      {1, "button", "OK", 0, 30, 40, 14, WS_CHILD | BS_DEFPUSHBUTTON | WS_TABSTOP},
      {2, "button", "Cancel", 0, 50, 40, 14, WS_CHILD | WS_TABSTOP},
      {3, "button", "Coo", 0, 70, 40, 14, WS_CHILD | WS_TABSTOP},
  };
  // The 5 is the number of items and must change with the array. The items are static because a
  // constexpr template can only point at static storage.
  static constexpr DialogTemplate kResource{"Taken", WS_POPUP, 0, 0, 60, 90, nullptr, 0, kItems, 5};
  // Other holds o, so OK falls back to k. Cancel gets c, and that leaves Coo with no free letter:
  // its label comes back unmarked. The edit's entry is its empty text.
  std::vector<DialogControl> taken = ModalDialog(kResource, NoProcedure).Controls();
  EXPECT_EQ(LabelsWithMnemonics(taken), (std::vector<std::string>{"&Other", "", "O&K", "&Cancel", "Coo"}));
}

TEST(TerminalKeys, ArrowsMoveInAGroupAndThroughAComboBox) {
  std::vector<DialogControl> controls = SettingsControls();
  // From the B-roll box to Cancel the controls form one group, and arrows go round inside it:
  // Right on Cancel leads back to the B-roll box instead of on to the title, as Tab would.
  EXPECT_EQ(StepFor(controls, kCreateBRoll, Press(Key::Kind::kRight)).focus, kSeparateFile);
  EXPECT_EQ(StepFor(controls, kOk, Press(Key::Kind::kDown)).focus, kCancel);
  EXPECT_EQ(StepFor(controls, kCancel, Press(Key::Kind::kRight)).focus, kCreateBRoll);  // round the group
  EXPECT_EQ(StepFor(controls, kCreateBRoll, Press(Key::Kind::kLeft)).focus, kCancel);
  EXPECT_EQ(StepFor(controls, kDropFrame, Press(Key::Kind::kRight)).focus, -1);  // alone in its group
  // Arrows pass over a disabled control just as Tab does.
  controls[kSeparateFile].enabled = false;
  EXPECT_EQ(StepFor(controls, kCreateBRoll, Press(Key::Kind::kRight)).focus, kWipeCodes);

  // In the combo box arrows pick an item instead of moving the focus, and they stop at the ends of
  // the three items: Down on item 2 is no action, not a return to 0. With nothing picked, -1, Down
  // picks the first item.
  const struct {
    int16_t selection;
    Key::Kind kind;
    DialogStep::Action action;
    int16_t item;
  } kCases[] = {
      {0, Key::Kind::kDown, DialogStep::Action::kChoose, 1},
      {2, Key::Kind::kDown, DialogStep::Action::kNone, 0},
      {1, Key::Kind::kUp, DialogStep::Action::kChoose, 0},
      {0, Key::Kind::kUp, DialogStep::Action::kNone, 0},
      {0, Key::Kind::kEnd, DialogStep::Action::kChoose, 2},
      {2, Key::Kind::kHome, DialogStep::Action::kChoose, 0},
      {-1, Key::Kind::kDown, DialogStep::Action::kChoose, 0},
  };
  for (const auto& c : kCases) {
    controls[kAudio].selection = c.selection;
    DialogStep step = StepFor(controls, kAudio, Press(c.kind));
    EXPECT_EQ(step.action, c.action) << c.selection << " " << static_cast<int>(c.kind);
    // The item has a meaning only when one is chosen, so the 0 in the other rows is not compared.
    if (c.action == DialogStep::Action::kChoose) {
      EXPECT_EQ(step.item, c.item) << c.selection;
    }
  }
}

TEST(TerminalKeys, RadioButtonsArePickedByArrowsAndReachedAtTheirChoice) {
  constexpr uint32_t kAutoRadio = WS_CHILD | WS_VISIBLE | 0x9;
  // WS_GROUP on One opens the radio group and on OK closes it, which makes indices 1 to 3 the ring
  // the arrows turn in. Two and Three have no WS_TABSTOP of their own.
  static constexpr DialogItemTemplate kItems[] = {
      {10, "edit", "", 0, 0, 40, 12, WS_CHILD | WS_TABSTOP},
      {30, "button", "&One", 0, 20, 40, 10, kAutoRadio | WS_GROUP | WS_TABSTOP},
      {31, "button", "&Two", 0, 30, 40, 10, kAutoRadio},
      {32, "button", "T&hree", 0, 40, 40, 10, kAutoRadio},
      {1, "button", "OK", 0, 60, 40, 14, WS_CHILD | BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP},
  };
  static constexpr DialogTemplate kResource{"Radios", WS_POPUP, 0, 0, 60, 80, nullptr, 0, kItems, 5};
  std::vector<DialogControl> controls = ModalDialog(kResource, NoProcedure).Controls();
  // Picks Three, a button without a tab stop, so reaching it by Tab can only come from its being
  // checked.
  controls[3].check = 1;
  // Tab from the edit goes to the one picked, not to the group's first.
  EXPECT_EQ(StepFor(controls, 0, Press(Key::Kind::kTab)).focus, 3);
  // Tab treats the group as one stop: from the button picked it goes on to OK, and Back Tab from
  // OK returns to that same button.
  EXPECT_EQ(StepFor(controls, 3, Press(Key::Kind::kTab)).focus, 4);
  EXPECT_EQ(StepFor(controls, 4, Press(Key::Kind::kBackTab)).focus, 3);
  // An arrow both moves the focus and clicks, so the choice follows it: Up on One wraps to Three.
  // Space clicks the button that already has the focus, hence -1, and a mnemonic does both from
  // outside the group.
  const struct {
    int focus;
    Key key;
    int focusTo;
    int clicked;
  } kCases[] = {
      {1, Press(Key::Kind::kDown), 2, 2},  {1, Press(Key::Kind::kUp), 3, 3},  // round the group
      {3, Press(Key::Kind::kRight), 1, 1}, {2, Letter(' '), -1, 2},          {0, Letter('h', true), 3, 3},
  };
  for (const auto& c : kCases) {
    DialogStep step = StepFor(controls, c.focus, c.key);
    EXPECT_EQ(step.focus, c.focusTo) << c.focus;
    EXPECT_EQ(step.action, DialogStep::Action::kClick) << c.focus;
    EXPECT_EQ(step.target, c.clicked) << c.focus;
  }
}

// Ampersands are read from the left in pairs: a double one is a literal "&", a single one marks
// the next character. In "A&&&B" the first two give the "&" and the third marks B, so it shows the
// same text as "A&&B" but has a mnemonic. One at the very end marks nothing and stays visible. The
// letter is returned in lower case, 0 for none.
TEST(TerminalKeys, MnemonicOfAndShownLabel) {
  const struct {
    const char* label;
    char mnemonic;
    const char* shown;
  } kCases[] = {
      {"&Title for this EDL:", 't', "Title for this EDL:"},
      {"B-&roll in separate file", 'r', "B-roll in separate file"},
      {"Frame Rate:", 0, "Frame Rate:"},
      {"A&&B", 0, "A&B"},
      {"A&&&B", 'b', "A&B"},
      {"end&", 0, "end&"},
      {"", 0, ""},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(MnemonicOf(c.label), c.mnemonic) << c.label;
    EXPECT_EQ(ShownLabel(c.label), c.shown) << c.label;
  }
}

}  // namespace
