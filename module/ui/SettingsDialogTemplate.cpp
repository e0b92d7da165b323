/*
 * Describes the "EDL Output" dialog purely as constant data. The item table gives each control its
 * id, window class, text, rectangle and style, and the template wraps that table with the caption,
 * frame style, size and font. Callers reach both through one accessor.
 */
#include "module/host/HostConstants.h"
#include "module/ui/SettingsDialog.h"
#include "module/ui/SettingsDialogIds.h"

namespace {

constexpr uint32_t kChild = WS_CHILD | WS_VISIBLE;
constexpr uint32_t kEdit = kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
// Without WS_TABSTOP the Tab key skips labels. A label's & mnemonic moves the focus to the next
// control that accepts it, so a label must stay directly before its field in the table.
constexpr uint32_t kLabel = kChild | WS_GROUP;
// BS_AUTOCHECKBOX toggles the check mark on a click by itself.
constexpr uint32_t kCheckBox = kChild | BS_AUTOCHECKBOX | WS_TABSTOP;

// Controls in tab order; x, y, width, height in dialog units. The edits and
// the statics the procedure fills start empty.
constexpr DialogItemTemplate kItems[] = {
    {-1, "static", "&Title for this EDL:", 8, 6, 102, 8, kLabel | SS_LEFT},
    {kTitleEdit, "gedit", "", 6, 18, 175, 13, kEdit},
    {-1, "static", "&Start Time Code:", 11, 40, 54, 8, kLabel},
    {kStartTimeEdit, "gedit", "", 69, 37, 57, 12, kEdit},
    {kStartTimeShown, "static", "", 131, 40, 50, 10, kLabel},
    {-1, "static", "Frame Rate:", 25, 55, 39, 8, kLabel},
    {kFrameRateText, "static", "", 68, 55, 54, 10, kLabel},
    {kDropFrameBox, "button", "&Drop Frame", 130, 55, 49, 10, kCheckBox},
    {-1, "static", "&Audio Processing:", 7, 73, 59, 9, kLabel},
    {kAudioProcessingCombo, "combobox", "", 70, 70, 110, 36, kChild | CBS_DROPDOWNLIST | WS_TABSTOP},
    {-1, "static", "&Level Notes:", 24, 92, 43, 8, kLabel},
    {kLevelNotesCombo, "combobox", "", 70, 89, 110, 48, kChild | CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP},
    {kCreateBRollBox, "button", "Create &B-roll", 20, 107, 60, 10, kCheckBox},
    {kSeparateFileBox, "button", "B-&roll in separate file", 96, 107, 81, 10, kCheckBox},
    {kWipeCodesButton, "button", "&Wipe Codes...", 7, 128, 67, 14, kChild | BS_PUSHBUTTON | WS_TABSTOP},
    {kOkButton, "button", "OK", 88, 128, 44, 14, kChild | BS_DEFPUSHBUTTON | WS_TABSTOP},
    {kCancelButton, "button", "Cancel", 137, 128, 44, 14, kChild | BS_PUSHBUTTON | WS_TABSTOP},
};

// A control added to the table is counted by itself, but must fit the size: Cancel ends at 137 +
// 44 = 181 of 186 across and 128 + 14 = 142 of 147 down.
constexpr DialogTemplate kTemplate{
    .caption = "EDL Output",
    .style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
    .x = 0,
    .y = 0,
    .width = 186,
    .height = 147,
    .fontName = "MS Sans Serif",
    .fontSize = 8,
    .items = kItems,
    .itemCount = static_cast<int16_t>(sizeof kItems / sizeof kItems[0]),
};

}  // namespace

// The reference stays valid for the whole run.
const DialogTemplate& SettingsDialogTemplate() { return kTemplate; }
