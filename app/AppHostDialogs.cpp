// Our host's dialog, Save-as, saved-record and command services.
#include <cstring>

#include "app/AppHost.h"
#include "app/DialogManager.h"
#include "app/FrontEnd.h"
#include "app/SettingsStore.h"
#include "module/host/HostConstants.h"

// Answers a module's calls for dialogs, file names, alerts, commands and saved records. The dialog
// calls open no window and keep no state: setters do nothing, and getters give a fixed or empty
// result or hand back their argument. HostCommand tells the front end of a finished file, while
// ReadHostTable and SavedRecordIO copy data between the caller's buffer and the settings store.
// The globals are one static object that all callers share.
HostGlobals* AppHost::GetHostGlobals() {
  static HostGlobals globals{nullptr};
  return &globals;
}

// Gives 1 at once, without calling the dialog procedure.
int16_t AppHost::RunModalDialog(int16_t, WindowRef, DialogProc, intptr_t, ModuleInstance) { return 1; }
void AppHost::BeginHostDialog(WindowRef, uint16_t, uint16_t, intptr_t, int16_t) {}
void AppHost::EndHostDialog(WindowRef, int16_t, int16_t, int16_t, int16_t) {}
void AppHost::SetDialogData(WindowRef, intptr_t) {}
intptr_t AppHost::GetDialogData(WindowRef) { return 0; }
void AppHost::ClearDialogData(WindowRef) {}
void AppHost::SetUpDialog(WindowRef) {}
const char* AppHost::GetReferenceText(const char* hostReference) { return hostReference; }
void AppHost::NormalizeNameText(char*) {}
void AppHost::GetControlText(WindowRef, int16_t, char* text, int32_t size) {
  // A size of zero or less leaves the buffer untouched.
  if (size > 0) text[0] = '\0';
}
void AppHost::SetControlText(WindowRef, int16_t, const char*) {}
int16_t AppHost::GetControlValue(WindowRef, int16_t) { return 0; }
void AppHost::SetControlValue(WindowRef, int16_t, int16_t) {}
void AppHost::SetControlDisabled(WindowRef, int16_t, int16_t) {}
void AppHost::SelectControlText(WindowRef, int16_t, int16_t, int16_t) {}
intptr_t AppHost::SendDlgItemMessage(WindowRef, int16_t, uint16_t, uint16_t, intptr_t) { return 0; }
void AppHost::EndDialog(WindowRef, int16_t) {}
void AppHost::MessageBeep(uint16_t) {}
WindowRef AppHost::GetLastActivePopup(WindowRef window) { return window; }

int16_t AppHost::AskSaveFileName(int16_t, const uint32_t*, char*, const char*, int16_t) { return 0; }
intptr_t AppHost::FindOpenDocument(const char*, int16_t, int16_t, int16_t, int16_t, int16_t) { return 0; }
int16_t AppHost::ShowAlertWithText(int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, const char*) { return 1; }

void AppHost::HostCommand(uint32_t kind, int16_t, uint32_t, const char* path, int16_t) {
  // Any other code, a null path or an unset front end makes the command do nothing.
  if (kind == kCodeEDLE && path != nullptr && frontEnd_ != nullptr) frontEnd_->FileFinished(path);
}

void AppHost::ReadHostTable(uint32_t code, int16_t, HostTableRequest* request) {
  // The code is tested first, so request is read, and must not be null, only for kCodeWIPS.
  if (code != kCodeWIPS || request->selector != kWipeTableSelector) return;
  // Copies the whole table, so the buffer must hold kEntries * kCodeBytes bytes.
  std::memcpy(request->buffer, settings_->WipeCodes().Bytes(), WipeCodeTable::kEntries * WipeCodeTable::kCodeBytes);
}

int16_t AppHost::SavedRecordIO(uint32_t code, int32_t selector, uint32_t type, int32_t number, void* buffer,
                               int32_t size) {
  // The store's true becomes 0 and its false 1; an unknown selector also gives 1.
  if (selector == kSavedRecordRead) return settings_->ReadRecord(code, type, number, buffer, size) ? 0 : 1;
  if (selector == kSavedRecordWrite) return settings_->WriteRecord(code, type, number, buffer, size) ? 0 : 1;
  return 1;
}
