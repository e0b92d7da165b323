#include "module/ui/SettingsDialog.h"

// Stand-in until the dialog lands: the record keeps the values the entry point gave it.
int16_t RunSettingsDialog(ExportSettings*, ModuleInstance) { return 0; }

intptr_t SettingsDialogProc(WindowRef, uint16_t, uint16_t, intptr_t) { return 0; }

const DialogTemplate& SettingsDialogTemplate() {
  static const DialogTemplate kTemplate{"EDL Output", 0, 0, 0, 186, 147, "MS Sans Serif", 8, nullptr, 0};
  return kTemplate;
}
