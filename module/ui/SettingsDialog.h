#pragma once
// The "EDL Output" settings dialog.

#include <cstdint>

#include "module/host/HostTypes.h"
#include "module/host/ModuleResources.h"
#include "module/settings/ExportSettings.h"

/// The five choices the host keeps between runs (10 bytes as stored).
struct SavedChoices {
  int16_t audioProcessing;      // kAudioFollowsVideo to kAudioAtEnd
  int16_t levelNotes;           // kLevelNotesNone to kLevelNotesAudioAndKeys
  int16_t dropFrame;            // 0/1
  int16_t createBRoll;          // 0/1
  int16_t bRollInSeparateFile;  // 0/1
};
static_assert(sizeof(SavedChoices) == 10, "stored as 10 bytes");

/// The dialog's data block: the choices, then a working copy of the settings.
struct SettingsDialogData {
  SavedChoices choices;
  ExportSettings settings;
};

/// Runs the dialog on a copy of `settings`; 0 to go on, 1 when cancelled.
int16_t RunSettingsDialog(ExportSettings* settings, ModuleInstance module);

/// The dialog procedure handed to the host.
intptr_t SettingsDialogProc(WindowRef dialog, uint16_t message, uint16_t wParam, intptr_t lParam);

/// Dialog resource 100.
const DialogTemplate& SettingsDialogTemplate();
