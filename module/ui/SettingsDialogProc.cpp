/*
 * Runs the settings dialog's messages against a data block that the caller owns and passes in as a
 * handle. Initialisation stores the handle with the dialog and fills the controls from the block;
 * each command then fetches the block again through that handle. Edits live in the controls until
 * OK, which checks the title, asks about the B-reel and only then copies the choices into the
 * block. The end value, 1 or 0, tells the caller whether to take the block over or drop it.
 */
#include <cassert>

#include "module/host/HostConstants.h"
#include "module/host/HostServices.h"
#include "module/host/ModuleInstance.h"
#include "module/host/Timebase.h"
#include "module/ui/SettingsDialog.h"
#include "module/ui/SettingsDialogIds.h"
#include "module/ui/TextWithin.h"

namespace {

/// The title the host derives from its reference fits this buffer.
constexpr int32_t kInitialTitleBytes = 64;
/// A time in the host's normal form, with its NUL.
constexpr int32_t kTimeTextBytes = 12;
/// Selects every character of an edit.
constexpr int16_t kWholeText = 0x7FFF;
constexpr int16_t kDisable = 255;
constexpr int16_t kEnable = 0;

// The handle addresses a pointer to the block, hence the two steps. Zero gives null, which Command
// takes as a dialog without data and ignores.
SettingsDialogData* DataOf(intptr_t handle) {
  if (handle == 0) return nullptr;
  return static_cast<SettingsDialogData*>(*reinterpret_cast<void**>(handle));
}

// Entries first to first + count - 1 are added in order, so 4 and 4 load strings 4 to 7. The combo
// has to keep that order, because ShowChoices and StoreChoices turn positions into stored values
// by arithmetic alone.
void AddChoices(WindowRef dialog, int16_t combo, int16_t first, int16_t count) {
  HostServices& host = Host();
  char text[kUiTextBytes];
  for (int16_t i = first; i < first + count; ++i) {
    host.GetListString(text, kChoiceStrings, i);
    host.SendDlgItemMessage(dialog, combo, CB_ADDSTRING, 0, reinterpret_cast<intptr_t>(text));
  }
}

void ShowInitialTitle(WindowRef dialog, const ExportSettings& settings) {
  HostServices& host = Host();
  char title[kInitialTitleBytes];
  CopyTextWithin(title, host.GetReferenceText(settings.hostReference), kInitialTitleBytes);
  host.NormalizeNameText(title);
  host.SetControlText(dialog, kTitleEdit, title);
}

/// Frame-rate label; Drop Frame can be chosen at 30 frames per second only.
void ShowFrameRate(WindowRef dialog, int16_t timebase) {
  HostServices& host = Host();
  int16_t entry = kFrameRate30;
  if (timebase != kTimebase30) {
    entry = timebase == kTimebase25   ? kFrameRate25
            : timebase == kTimebase24 ? kFrameRate24
                                      : kFrameRateUnknown;
    // Nothing here enables the box again: the timebase cannot change while the dialog is open.
    host.SetControlDisabled(dialog, kDropFrameBox, kDisable);
  }
  char text[kUiTextBytes];
  host.GetListString(text, kUiStrings, entry);
  host.SetControlText(dialog, kFrameRateText, text);
}

void ShowChoices(WindowRef dialog, const SavedChoices& choices) {
  HostServices& host = Host();
  // Stored choices count from 1 and combo positions from 0, so kAudioAtEnd (3) selects position 2.
  // StoreChoices adds the 1 back.
  host.SetControlValue(dialog, kAudioProcessingCombo, static_cast<int16_t>(choices.audioProcessing - 1));
  host.SetControlValue(dialog, kLevelNotesCombo, static_cast<int16_t>(choices.levelNotes - 1));
  // Shown even where the box is disabled.
  host.SetControlValue(dialog, kDropFrameBox, choices.dropFrame);
  host.SetControlValue(dialog, kCreateBRollBox, choices.createBRoll);
  // Without B-roll the saved separate-file choice is not put into the box, which is only disabled.
  if (choices.createBRoll != 0) {
    host.SetControlValue(dialog, kSeparateFileBox, choices.bRollInSeparateFile);
  } else {
    host.SetControlDisabled(dialog, kSeparateFileBox, kDisable);
  }
}

intptr_t InitDialog(WindowRef dialog, uint16_t message, uint16_t wParam, intptr_t lParam) {
  HostServices& host = Host();
  host.BeginHostDialog(dialog, message, wParam, lParam, kHostDialogContext);
  // Stored before any control is filled, since Command does nothing until it can find the data
  // through the dialog.
  host.SetDialogData(dialog, lParam);
  host.SetUpDialog(dialog);
  ModuleInstance noted = host.GetResourceModule();
  // The string lists read below are looked up with this module as the resource module; the
  // previous one is put back before returning.
  host.SetResourceModule(moduleInstance);

  // RunSettingsDialog passes its handle as lParam, having filled both the choices and the settings
  // copy beforehand.
  assert(DataOf(lParam) != nullptr && "the dialog is run with its data block");
  const SettingsDialogData& data = *DataOf(lParam);
  AddChoices(dialog, kAudioProcessingCombo, kFirstAudioChoice, kAudioChoices);
  AddChoices(dialog, kLevelNotesCombo, kFirstLevelNotesChoice, kLevelNotesChoices);
  ShowInitialTitle(dialog, data.settings);
  host.SendDlgItemMessage(dialog, kStartTimeEdit, EM_LIMITTEXT, kEditLimit, 0);
  host.SendDlgItemMessage(dialog, kTitleEdit, EM_LIMITTEXT, kEditLimit, 0);
  ShowFrameRate(dialog, data.settings.timebase);
  char start[kUiTextBytes];
  host.GetListString(start, kUiStrings, kInitialStartTime);
  host.SetControlText(dialog, kStartTimeEdit, start);
  // Both fields start with the same text, so OK has a start time to read even if the user never
  // types one.
  host.SetControlText(dialog, kStartTimeShown, start);
  ShowChoices(dialog, data.choices);

  host.SelectControlText(dialog, kTitleEdit, 0, kWholeText);
  host.SetResourceModule(noted);
  return 1;
}

/// Shows the typed start time in the host's normal form, as it will be used.
void ShowNormalStartTime(WindowRef dialog, const ExportSettings& settings) {
  // Runs on every change of the edit, so the result goes to the separate display field. Writing it
  // back to the edit would disturb the typing and could set off another change.
  HostServices& host = Host();
  char typed[kUiTextBytes];
  host.GetControlText(dialog, kStartTimeEdit, typed, kUiTextBytes);
  TimeRecord time{};
  host.TextToTime(typed, &time, settings.timebase);
  char normal[kTimeTextBytes];
  host.TimeToText(normal, &time);
  host.SetControlText(dialog, kStartTimeShown, normal);
}

/// B-roll in a separate file only means something with B-roll.
void FollowCreateBRoll(WindowRef dialog) {
  HostServices& host = Host();
  if (host.GetControlValue(dialog, kCreateBRollBox) != 0) {
    host.SetControlDisabled(dialog, kSeparateFileBox, kEnable);
  } else {
    // Cleared as well as disabled, because StoreChoices reads the box whatever its state and would
    // otherwise save a leftover tick. Ticking B-roll again therefore starts with the separate file
    // off.
    host.SetControlValue(dialog, kSeparateFileBox, 0);
    host.SetControlDisabled(dialog, kSeparateFileBox, kDisable);
  }
}

bool HasLeadByte(const char* text) {
  HostServices& host = Host();
  int32_t length = host.lstrlen(text);
  for (int32_t i = 0; i < length; ++i) {
    // The cast keeps bytes from 0x80 up positive: 0x82 is passed as 130, not as -126 where char is
    // signed.
    if (host.IsDBCSLeadByte(static_cast<uint8_t>(text[i]))) return true;
  }
  return false;
}

/// The user's answer to the B-reel-in-main-file warning: false to go back.
bool AcceptsBReelInMainFile(WindowRef dialog) {
  HostServices& host = Host();
  // The question arises only when B-roll is wanted and no separate file is chosen; every other
  // combination passes without an alert.
  if (host.GetControlValue(dialog, kCreateBRollBox) == 0 ||
      host.GetControlValue(dialog, kSeparateFileBox) != 0) {
    return true;
  }
  // Answer 2 is the one that returns to the dialog; any other goes on.
  return host.ShowAlert(0, 1, kUiStrings, kBReelInMainFileWarning, 0) != 2;
}

/// Stores every control's choice in both the choices and the settings copy.
void StoreChoices(WindowRef dialog, SettingsDialogData* data) {
  HostServices& host = Host();
  SavedChoices& choices = data->choices;
  ExportSettings& settings = data->settings;
  char start[kUiTextBytes];
  // Read from the display field, not from the edit, so the time stored is the one the user saw in
  // normal form.
  host.GetControlText(dialog, kStartTimeShown, start, kUiTextBytes);
  // Has to come before the start time is converted, which takes the drop-frame flag as an
  // argument.
  choices.dropFrame = host.GetControlValue(dialog, kDropFrameBox);
  host.TextToTimeRecord(start, &settings.startTime, static_cast<uint8_t>(choices.dropFrame),
                        settings.timebase);
  choices.audioProcessing = static_cast<int16_t>(host.GetControlValue(dialog, kAudioProcessingCombo) + 1);
  settings.audioProcessing = choices.audioProcessing;
  choices.levelNotes = static_cast<int16_t>(host.GetControlValue(dialog, kLevelNotesCombo) + 1);
  settings.levelNotes = choices.levelNotes;
  choices.createBRoll = host.GetControlValue(dialog, kCreateBRollBox);
  settings.createBRoll = static_cast<uint8_t>(choices.createBRoll);
  choices.bRollInSeparateFile = host.GetControlValue(dialog, kSeparateFileBox);
  settings.bRollInSeparateFile = static_cast<uint8_t>(choices.bRollInSeparateFile);
}

// Both checks come before StoreChoices, and either can return with the dialog still open. By then
// the title in the working copy may have changed, but that reaches the caller's settings only
// after an end value of 1, and the next OK reads the title afresh.
void Accept(WindowRef dialog, SettingsDialogData* data) {
  HostServices& host = Host();
  ExportSettings& settings = data->settings;
  host.GetControlText(dialog, kTitleEdit, settings.title, sizeof settings.title);
  // The EDL is 8-bit text: a double-byte title is refused without a word.
  if (HasLeadByte(settings.title)) {
    host.SelectControlText(dialog, kTitleEdit, 0, kWholeText);
    host.MessageBeep(0);
    return;
  }
  if (!AcceptsBReelInMainFile(dialog)) return;
  host.AnsiUpperBuff(settings.title, static_cast<uint32_t>(host.lstrlen(settings.title)));
  StoreChoices(dialog, data);
  // A non-zero end value makes RunSettingsDialog copy the settings out and save the choices for
  // the next run.
  host.EndDialog(dialog, 1);
}

void Command(WindowRef dialog, uint16_t control, intptr_t notification) {
  HostServices& host = Host();
  SettingsDialogData* data = DataOf(host.GetDialogData(dialog));
  if (data == nullptr) return;
  switch (static_cast<int16_t>(control)) {
    case kStartTimeEdit:
      if (notification == EN_CHANGE) ShowNormalStartTime(dialog, data->settings);
      break;
    case kCreateBRollBox:
      // The kind of notification is not checked. Repeated calls do no harm, as the separate-file
      // box is set purely from the current state of the B-roll box.
      FollowCreateBRoll(dialog);
      break;
    // The host keeps and edits the table; the dialog stays open.
    case kWipeCodesButton:
      host.HostCommand(kCodeWIPS, 0, 0, nullptr, 1);
      break;
    case kOkButton:
      Accept(dialog, data);
      break;
    case kCancelButton:
      // Zero makes RunSettingsDialog report a cancel, leaving the caller's settings and the saved
      // choices as they were.
      host.EndDialog(dialog, 0);
      break;
    default:
      break;
  }
}

}  // namespace

// Only initialisation returns non-zero, which by the Windows convention lets the system set the
// first keyboard focus. Closing the window counts as Cancel.
intptr_t SettingsDialogProc(WindowRef dialog, uint16_t message, uint16_t wParam, intptr_t lParam) {
  HostServices& host = Host();
  switch (message) {
    case WM_INITDIALOG:
      return InitDialog(dialog, message, wParam, lParam);
    case WM_COMMAND:
      Command(dialog, wParam, lParam);
      return 0;
    case WM_CLOSE:
      host.EndDialog(dialog, 0);
      return 0;
    case WM_DESTROY:
      // Only the link to the block is dropped here. RunSettingsDialog still reads the block after
      // the dialog has ended and frees it itself.
      host.ClearDialogData(dialog);
      // Pairs with BeginHostDialog in InitDialog; placed under WM_DESTROY, it serves OK, Cancel
      // and closing alike.
      host.EndHostDialog(dialog, 0, 0, 0, 0);
      return 0;
    default:
      return 0;
  }
}
