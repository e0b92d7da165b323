// Our host's dialog, Save-as, saved-record and command services.
#include <sys/stat.h>

#include <cstring>

#include "app/dialogs/DialogManager.h"
#include "app/dialogs/FrontEnd.h"
#include "app/host/AppHost.h"
#include "app/host/DefaultNames.h"
#include "app/settings/SettingsStore.h"
#include "app/text/Charset.h"
#include "app/text/Result.h"
#include "module/host/HostConstants.h"

namespace {

/// The module's path buffers: 259 characters and a NUL.
constexpr size_t kPathBytes = 260;
/// Our own string list of alerts, and its "file is held" entry.
constexpr int16_t kHostAlerts = 1007;
// Counts only together with kHostAlerts; index 61 of another list is an ordinary alert.
constexpr int16_t kFileHeldAlert = 61;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

/// A Save-as answer as the module's path buffer holds it (8-bit text), or
/// why it cannot go there.
Result<std::string> PathFor(const std::string& answer) {
  bool lossy = false;
  std::optional<std::string> text = Utf8To1252(answer, &lossy);
  if (!text || lossy) return InputFailure("it has characters outside the 8-bit character set (Windows-1252)");
  if (text->find('\0') != std::string::npos) return InputFailure("it holds a NUL character");
  if (text->size() >= kPathBytes) {
    return InputFailure("it has " + std::to_string(text->size()) + " characters, and at most " +
                        std::to_string(kPathBytes - 1) + " fit");
  }
  return *text;
}

}  // namespace

// Expects the path in UTF-8; ShowAlertWithText converts the module's text before calling it.
std::string HeldDocumentMessage(const std::string& path) {
  return "\"" + path + "\" is a document gvedl holds open; it cannot be replaced. Choose another file.";
}

// --- dialogs ----------------------------------------------------------------------

HostGlobals* AppHost::GetHostGlobals() { return dialogs_->Globals(); }

int16_t AppHost::RunModalDialog(int16_t resource, WindowRef, DialogProc procedure, intptr_t data,
                                ModuleInstance module) {
  const ResourceEntry* entry = FindResource(module, kResourceDialog, resource);
  // Nothing was shown, so nothing was chosen: as if cancelled.
  if (entry == nullptr || procedure == nullptr) return 0;
  // A local copy, so the callback needs only this pointer and keeps the same front end for the
  // whole dialog, even if SetFrontEnd is called meanwhile.
  FrontEnd* user = frontEnd_;
  return dialogs_->RunModal(*static_cast<const DialogTemplate*>(entry->data), procedure, data,
                            [user](ModalDialog& dialog) {
                              // With no front end the callback returns at once, and nobody has
                              // worked in the dialog.
                              if (user != nullptr) user->RunDialog(dialog);
                            });
}

// Our host keeps no help context or window set-up of its own for a module's dialog.
void AppHost::BeginHostDialog(WindowRef, uint16_t, uint16_t, intptr_t, int16_t) {}
void AppHost::EndHostDialog(WindowRef, int16_t, int16_t, int16_t, int16_t) {}
void AppHost::SetUpDialog(WindowRef) {}

// The handle is kept per dialog by the dialog manager, so nested dialogs each find their own.
void AppHost::SetDialogData(WindowRef dialog, intptr_t handle) { dialogs_->SetData(dialog, handle); }
intptr_t AppHost::GetDialogData(WindowRef dialog) { return dialogs_->GetData(dialog); }
void AppHost::ClearDialogData(WindowRef dialog) { dialogs_->ClearData(dialog); }

// Our reference for the project is its name itself, in the 8-bit set.
const char* AppHost::GetReferenceText(const char* hostReference) {
  // Hands back the caller's own pointer, not a copy, so the text lives only as long as the
  // caller's. Null becomes an empty string, so the result can always be read.
  return hostReference != nullptr ? hostReference : "";
}

// Names are shown without surrounding blanks.
void AppHost::NormalizeNameText(char* text) {
  // Trims in place. "  Reel 1 " has length 9; first becomes 2 and length 8, so six characters move
  // to the front, giving "Reel 1". In an all-blank name first meets length and the result is
  // empty.
  size_t length = std::strlen(text);
  size_t first = 0;
  while (first < length && IsBlank(text[first])) ++first;
  while (length > first && IsBlank(text[length - 1])) --length;
  // The ranges can overlap, which memmove permits and memcpy does not.
  std::memmove(text, text + first, length - first);
  text[length - first] = '\0';
}

void AppHost::GetControlText(WindowRef dialog, int16_t control, char* text, int32_t size) {
  dialogs_->GetText(dialog, control, text, size);
}
void AppHost::SetControlText(WindowRef dialog, int16_t control, const char* text) {
  dialogs_->SetText(dialog, control, text);
}
int16_t AppHost::GetControlValue(WindowRef dialog, int16_t control) {
  return dialogs_->GetValue(dialog, control);
}
void AppHost::SetControlValue(WindowRef dialog, int16_t control, int16_t value) {
  dialogs_->SetValue(dialog, control, value);
}
void AppHost::SetControlDisabled(WindowRef dialog, int16_t control, int16_t disabled) {
  dialogs_->SetDisabled(dialog, control, disabled);
}
void AppHost::SelectControlText(WindowRef dialog, int16_t control, int16_t first, int16_t last) {
  dialogs_->SelectText(dialog, control, first, last);
}
intptr_t AppHost::SendDlgItemMessage(WindowRef dialog, int16_t control, uint16_t message, uint16_t wParam,
                                     intptr_t lParam) {
  return dialogs_->SendItemMessage(dialog, control, message, wParam, lParam);
}
void AppHost::EndDialog(WindowRef dialog, int16_t result) { dialogs_->EndDialog(dialog, result); }
// The kind of beep is ignored; all kinds sound alike.
void AppHost::MessageBeep(uint16_t) { dialogs_->Beep(); }
WindowRef AppHost::GetLastActivePopup(WindowRef window) { return dialogs_->LastActivePopup(window); }

// --- output files --------------------------------------------------------------------

int16_t AppHost::AskSaveFileName(int16_t, const uint32_t*, char* path, const char* prompt, int16_t) {
  if (frontEnd_ == nullptr) return 0;
  OutputRole role = outputsAsked_++ == 0 ? OutputRole::kEdl : OutputRole::kBReelList;
  // A list read in (WIPE.EDL) would be its own default output.
  std::string offered = DefaultApartFromInput(Utf8From1252(SafeDefaultName(path)), projectPath_);
  std::optional<std::string> answer = frontEnd_->AskSaveFileName(role, Utf8From1252(prompt), offered);
  if (!answer) return 0;
  Result<std::string> chosen = PathFor(*answer);
  if (Succeeded(chosen) && files_.IsOpenOutput(*answer)) {
    chosen = InputFailure("it is already the other output file");
  }
  if (!Succeeded(chosen)) {
    frontEnd_->Alert(
        "\"" + *answer + "\" cannot be used as an output file: " + FailureOf(chosen).message + ".", 1);
    return 0;
  }
  const std::string& bytes = std::get<std::string>(chosen);
  std::memcpy(path, bytes.c_str(), bytes.size() + 1);
  chosenOutputs_[*answer] = role;
  return 1;
}

// The host holds the project file it loaded: the same file by identity, by
// whatever path it is named.
intptr_t AppHost::FindOpenDocument(const char* path, int16_t, int16_t, int16_t, int16_t, int16_t) {
  // Without a project file there is nothing to protect.
  if (projectPath_.empty()) return 0;
  struct stat chosen {};
  struct stat project {};
  // An output that does not exist yet fails stat, and so cannot be the project file.
  if (::stat(Utf8From1252(path).c_str(), &chosen) != 0 || ::stat(projectPath_.c_str(), &project) != 0)
    return 0;
  // Inode numbers are unique only within one device, so both must match. stat follows symbolic
  // links, so a link to the project also counts as the project.
  return chosen.st_dev == project.st_dev && chosen.st_ino == project.st_ino ? 1 : 0;
}

// Shows the given text by itself; the string that list and index name is not looked up. The one
// exception is the held-file alert, where the text is a path and is wrapped in a full sentence.
int16_t AppHost::ShowAlertWithText(int16_t, int16_t, int16_t list, int16_t index, int16_t, int16_t,
                                   const char* text) {
  std::string shown = Utf8From1252(text != nullptr ? text : "");
  if (list == kHostAlerts && index == kFileHeldAlert) shown = HeldDocumentMessage(shown);
  if (frontEnd_ == nullptr) return 1;
  return static_cast<int16_t>(frontEnd_->Alert(shown, 1));
}

// --- commands, tables and saved records ---------------------------------------------

const FinishedFile* AppHost::FinishedOf(OutputRole role) const {
  for (const FinishedFile& file : finished_) {
    if (file.role == role) return &file;
  }
  return nullptr;
}

void AppHost::DropEmptyBReelLists() {
  std::erase_if(finished_, [this](const FinishedFile& file) {
    if (file.role != OutputRole::kBReelList || !files_.DropUnwritten(file.path)) return false;
    unwritten_.push_back(file.path);
    return true;
  });
}

void AppHost::HostCommand(uint32_t kind, int16_t, uint32_t, const char* path, int16_t) {
  if (kind == kCodeEDLE && path != nullptr) {
    std::string finished = Utf8From1252(path);
    files_.HandOver(finished);
    // A file whose name was never asked for can only be the EDL.
    auto chosen = chosenOutputs_.find(finished);
    finished_.push_back({finished, chosen == chosenOutputs_.end() ? OutputRole::kEdl : chosen->second});
  }
  if (frontEnd_ == nullptr) return;
  if (kind == kCodeWIPS) {
    // A failure to keep them costs a warning, which the command reports, not the EDL.
    if (frontEnd_->EditWipeCodes(settings_->WipeCodes())) {
      Result<Done> saved = settings_->SaveWipeCodes();
      if (!Succeeded(saved)) settingsNotKept_.push_back(FailureOf(saved).message);
    }
  }
}

void AppHost::ReadHostTable(uint32_t code, int16_t, HostTableRequest* request) {
  // Other requests leave the buffer untouched, with no sign to the caller.
  if (code != kCodeWIPS || request->selector != kWipeTableSelector) return;
  // Copies the whole table, so the buffer must hold kEntries times kCodeBytes bytes.
  std::memcpy(request->buffer, settings_->WipeCodes().Bytes(),
              WipeCodeTable::kEntries * WipeCodeTable::kCodeBytes);
}

// Returns 0 for success and 1 for failure, the reverse of the bool that the settings calls give.
// An unknown selector is also a failure and touches nothing.
int16_t AppHost::SavedRecordIO(uint32_t code, int32_t selector, uint32_t type, int32_t number, void* buffer,
                               int32_t size) {
  if (selector == kSavedRecordRead) return settings_->ReadRecord(code, type, number, buffer, size) ? 0 : 1;
  if (selector == kSavedRecordWrite) return settings_->WriteRecord(code, type, number, buffer, size) ? 0 : 1;
  return 1;
}
