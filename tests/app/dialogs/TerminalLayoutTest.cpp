// Dialogs laid out in character cells: the module's EDL Output dialog and
// our own forms.
#include <gtest/gtest.h>

#include <vector>

#include "app/dialogs/DialogManager.h"
#include "app/dialogs/TerminalForms.h"
#include "app/dialogs/TerminalKeys.h"
#include "app/dialogs/TerminalLayout.h"
#include "app/settings/WipeCodeTable.h"
#include "module/host/HostConstants.h"
#include "module/ui/SettingsDialog.h"

namespace {

// Leaves the controls as the template made them, so the layout depends on the template alone.
intptr_t NoProcedure(WindowRef, uint16_t, uint16_t, intptr_t) { return 0; }

/// The cells a control's drawing needs: its label with a check mark or
/// button brackets, or, for an edit, a time code and its brackets.
int NeededWidth(const DialogControl& control) {
  // Measured without the mnemonic marker, which takes no cell on the screen.
  int text = static_cast<int>(ShownLabel(control.text).size());
  switch (control.kind) {
    case ControlKind::kCheckBox:
    case ControlKind::kPushButton:
      // Two cells on either side or a mark in front come to four, so a label of 10 characters
      // needs 14.
      return text + 4;
    case ControlKind::kEdit:
      // A time code such as 01:00:00:00 has 11 characters, and the brackets add two.
      return 13;
    default:
      return text;
  }
}

TEST(TerminalLayout, TheEdlOutputDialogFitsItsCellsWithoutOverlaps) {
  ModalDialog dialog(SettingsDialogTemplate(), NoProcedure);
  // Refers into the dialog, which therefore has to stay alive for the whole test.
  const std::vector<DialogControl>& controls = dialog.Controls();
  DialogLayout layout = LayOutDialog(dialog.Width(), dialog.Height(), controls);
  EXPECT_EQ(layout.width, 64);
  EXPECT_EQ(layout.height, 20);
  ASSERT_EQ(layout.controls.size(), controls.size());
  for (size_t i = 0; i < controls.size(); ++i) {
    const CellBox& box = layout.controls[i];
    EXPECT_GE(box.column, 1) << i;
    // The outermost cells are kept free for the frame: in 64 by 20 cells, controls may use columns
    // 1 to 62 and rows 1 to 18.
    EXPECT_LE(box.column + box.width, layout.width - 1) << i;
    EXPECT_GE(box.row, 1) << i;
    EXPECT_LE(box.row, layout.height - 2) << i;
    EXPECT_GE(box.width, NeededWidth(controls[i])) << controls[i].text;
    // Looks at each pair once. Two boxes are apart when their rows differ or when one ends at or
    // before the column where the other begins, so boxes that touch are accepted.
    for (size_t j = i + 1; j < controls.size(); ++j) {
      const CellBox& other = layout.controls[j];
      bool apart = other.row != box.row || other.column >= box.column + box.width ||
                   box.column >= other.column + other.width;
      EXPECT_TRUE(apart) << i << " and " << j;
    }
  }
  // Lines from top to bottom; a label shares the line of what it names.
  const std::vector<std::vector<int>> kLines = {{0},    {1},      {2, 3, 4}, {5, 6, 7},
                                                {8, 9}, {10, 11}, {12, 13},  {14, 15, 16}};
  // Row 0 is the frame, so the first line must lie below it and each later line below the one
  // before; gaps between lines are allowed.
  int previous = 0;
  for (const auto& line : kLines) {
    int row = layout.controls[static_cast<size_t>(line.front())].row;
    EXPECT_GT(row, previous) << line.front();
    for (int index : line) EXPECT_EQ(layout.controls[static_cast<size_t>(index)].row, row) << index;
    previous = row;
  }
}

TEST(TerminalLayout, CentreOnTheTerminalOrNotAtAll) {
  DialogLayout layout;
  layout.width = 64;
  layout.height = 20;
  // Half of what is left over goes before the dialog: (40 - 20) / 2 = 10 rows and (100 - 64) / 2 =
  // 18 columns.
  std::optional<CellBox> at = CentreOn(layout, 40, 100);
  ASSERT_TRUE(at);
  EXPECT_EQ(at->row, 10);
  EXPECT_EQ(at->column, 18);
  at = CentreOn(layout, 20, 64);
  ASSERT_TRUE(at);
  EXPECT_EQ(at->row, 0);
  EXPECT_EQ(at->column, 0);
  // One column or one row too few gives no position at all, so a dialog is not shown cut off.
  EXPECT_FALSE(CentreOn(layout, 20, 63));
  EXPECT_FALSE(CentreOn(layout, 19, 64));
}

TEST(TerminalLayout, AGroupBoxFramesTheLinesInsideIt) {
  constexpr uint32_t kChild = WS_CHILD | WS_VISIBLE;
  static constexpr DialogItemTemplate kItems[] = {
      {-1, "button", "&Options", 6, 4, 90, 40, kChild | 0x7},
      {20, "button", "&One", 12, 16, 60, 10, kChild | BS_AUTOCHECKBOX | WS_TABSTOP},
      {21, "button", "T&wo", 12, 28, 60, 10, kChild | BS_AUTOCHECKBOX | WS_TABSTOP},
      {1, "button", "OK", 30, 56, 40, 14, kChild | BS_DEFPUSHBUTTON | WS_TABSTOP},
  };
  static constexpr DialogTemplate kResource{"Group", WS_POPUP, 0, 0, 102, 76, nullptr, 0, kItems, 4};
  ModalDialog dialog(kResource, NoProcedure);
  // The four items share the class "button", so the kind has to come from the style bits.
  EXPECT_EQ(dialog.Controls()[0].kind, ControlKind::kGroupBox);
  DialogLayout layout = LayOutDialog(dialog.Width(), dialog.Height(), dialog.Controls());
  const CellBox& group = layout.controls[0];
  // The frame takes a row of its own above the first check box and another below the second. With
  // the boxes on rows 2 and 3 it would run from 1 to 4, a height of 4, and OK has to start below
  // that.
  EXPECT_EQ(group.row, layout.controls[1].row - 1);
  EXPECT_EQ(group.row + group.height - 1, layout.controls[2].row + 1);
  EXPECT_LT(group.row + group.height - 1, layout.controls[3].row);
  EXPECT_EQ(FirstTabStop(dialog.Controls()), 1);  // a group box never takes the focus
}

TEST(TerminalLayout, FormsKeepTheirCells) {
  Form form = WipeCodesForm(WipeCodeTable());
  ModalDialog dialog(form.Resource(), NoProcedure);
  const std::vector<DialogControl>& controls = dialog.Controls();
  DialogLayout layout = LayOutDialog(dialog.Width(), dialog.Height(), controls);
  // A label and an edit for each entry, followed by two more controls.
  ASSERT_EQ(controls.size(), 2u * WipeCodeTable::kEntries + 2);
  for (int i = 0; i < WipeCodeTable::kEntries; ++i) {
    // Entry i has its label at 2i and its edit right after it, so entry 3 uses controls 6 and 7.
    auto label = static_cast<size_t>(2 * i);
    EXPECT_EQ(controls[label].text, WipeCodeMeaning(i));
    // The first two codes are a single letter padded with blanks, and the edit shows them without
    // the padding; the others fill four characters.
    EXPECT_EQ(controls[label + 1].text, WipeCodeTable().Code(i).substr(0, i < 2 ? 1 : 4)) << i;
    // Beside its label, on the row the form gave it, with room for 4 characters and the caret.
    EXPECT_EQ(layout.controls[label + 1].row, layout.controls[label].row) << i;
    // Entries run down in columns of ten from row 2, so entry 13 stands on row 5 of the second
    // column.
    EXPECT_EQ(layout.controls[label].row, 2 + i % 10) << i;
    EXPECT_GE(layout.controls[label + 1].width, 4 + 1 + 2) << i;
  }
  EXPECT_EQ(form.Limits().size(), static_cast<size_t>(WipeCodeTable::kEntries));
  for (const auto& [id, limit] : form.Limits()) EXPECT_EQ(limit, WipeCodeTable::kCodeBytes) << id;
}

// Lines break at blanks, and the blank at the break is dropped. A word longer than the line is cut
// to fit and its remainder shares a line with what follows: 12 letters at width 5 leave "kl",
// which "xy" then joins. Empty text still gives one empty line.
TEST(TerminalForms, WrapText) {
  const struct {
    const char* text;
    int columns;
    std::vector<std::string> lines;
  } kCases[] = {
      {"", 10, {""}},
      {"short", 10, {"short"}},
      {"one two three", 7, {"one two", "three"}},
      {"one two three", 8, {"one two", "three"}},
      {"abcdefghijkl xy", 5, {"abcde", "fghij", "kl xy"}},
      {"first\nsecond line", 20, {"first", "second line"}},
      {"two  blanks", 20, {"two blanks"}},
  };
  for (const auto& c : kCases) EXPECT_EQ(WrapText(c.text, c.columns), c.lines) << c.text;
}

TEST(TerminalForms, AlertsAndSaveAs) {
  Form one = AlertForm("gvedl", "Out of Memory", 1);
  ModalDialog alert(one.Resource(), NoProcedure);
  // One line of text and the OK button.
  ASSERT_EQ(alert.Controls().size(), 2u);
  EXPECT_EQ(alert.Controls()[0].text, "Out of Memory");
  EXPECT_EQ(alert.Controls()[1].id, kFormOk);
  // A single word five characters too long for a line, so it has to be split in two.
  Form two = AlertForm("gvedl", std::string(kAlertTextColumns + 5, 'x'), 2);
  ModalDialog question(two.Resource(), NoProcedure);
  ASSERT_EQ(question.Controls().size(), 4u);  // two lines, OK and Cancel
  EXPECT_EQ(question.Controls()[3].id, kFormCancel);

  Form saveAs = SaveAsForm("Save EDL as:", "PROJ1.EDL");
  ModalDialog prompt(saveAs.Resource(), NoProcedure);
  const DialogControl* field = prompt.Control(kFormField);
  // Looking a control up by id can give null, so this is checked before the field is read.
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->text, "PROJ1.EDL");
  EXPECT_EQ(saveAs.Limits(), (std::vector<std::pair<int16_t, int32_t>>{{kFormField, 259}}));
}

}  // namespace
