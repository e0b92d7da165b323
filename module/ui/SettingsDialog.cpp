#include "module/ui/SettingsDialog.h"

#include "module/host/HostConstants.h"
#include "module/host/HostServices.h"
#include "module/ui/SettingsDialogIds.h"

namespace {

/// Shown the first time, and whenever the host has nothing stored.
constexpr SavedChoices kDefaultChoices{kAudioFollowsVideo, kLevelNotesNone, 0, 1, 1};

constexpr int32_t kSavedChoicesNumber = 1000;

int16_t SavedChoicesIO(int32_t selector, SavedChoices* choices) {
  return Host().SavedRecordIO(kCodeHIDE, selector, kCodeEDLG, kSavedChoicesNumber, choices,
                              sizeof(SavedChoices));
}

SettingsDialogData* DataOf(void** handle) { return static_cast<SettingsDialogData*>(*handle); }

/// Takes the dialog's result over: the settings, then the four choices that
/// the OK command stored in both places.
void TakeAcceptedSettings(const SettingsDialogData& data, ExportSettings* settings) {
  *settings = data.settings;
  settings->audioProcessing = data.choices.audioProcessing;
  settings->levelNotes = data.choices.levelNotes;
  settings->createBRoll = static_cast<uint8_t>(data.choices.createBRoll);
  settings->bRollInSeparateFile = static_cast<uint8_t>(data.choices.bRollInSeparateFile);
}

}  // namespace

int16_t RunSettingsDialog(ExportSettings* settings, ModuleInstance module) {
  HostServices& host = Host();
  void** handle = host.NewHandleBlock(sizeof(SettingsDialogData));
  // Without the block there is no dialog, and an EDL made from an unfilled
  // record would be wrong in every choice: tell the user and end the run.
  if (handle == nullptr) {
    host.MessageBox(nullptr, "Out of Memory", nullptr, MB_SYSTEMMODAL | MB_ICONHAND);
    return 1;
  }
  ModuleInstance noted = host.GetResourceModule();

  SettingsDialogData* data = DataOf(handle);
  if (SavedChoicesIO(kSavedRecordRead, &data->choices) != 0) data->choices = kDefaultChoices;
  data->settings = *settings;

  WindowRef owner = host.GetLastActivePopup(host.GetHostGlobals()->mainWindow);
  int16_t result = host.RunModalDialog(kSettingsDialogResource, owner, SettingsDialogProc,
                                       reinterpret_cast<intptr_t>(handle), module);
  if (result != 0) {
    data = DataOf(handle);
    TakeAcceptedSettings(*data, settings);
    SavedChoicesIO(kSavedRecordWrite, &data->choices);
  }

  host.FreeHandleBlock(handle);
  if (noted != 0) host.SetResourceModule(noted);
  return result == 0 ? 1 : 0;
}
