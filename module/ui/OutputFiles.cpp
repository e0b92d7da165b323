#include "module/ui/OutputFiles.h"

#include "module/host/HostConstants.h"
#include "module/host/HostServices.h"
#include "module/host/ModuleInstance.h"
#include "module/ui/SettingsDialogIds.h"
#include "module/ui/TextWithin.h"

namespace {

constexpr int32_t kPathBytes = sizeof(OutputFileRecord::path);
/// The host's own string list and entry of its "file is held" alert.
constexpr int16_t kHostAlerts = 1007;
constexpr int16_t kFileHeldAlert = 61;

/// The host's text for the project, cut where it must be so that `suffix`
/// still fits, then `suffix`; upper-cased: "proj1" + ".EDL" -> "PROJ1.EDL".
void BuildDefaultName(char* name, const char* projectText, const char* suffix) {
  HostServices& host = Host();
  CopyTextWithin(name, projectText, kPathBytes - host.lstrlen(suffix));
  host.lstrcat(name, suffix);
  host.AnsiUpperBuff(name, static_cast<uint32_t>(host.lstrlen(name)));
}

/// Asks for one output file, starting from `defaultName`; refuses a file the
/// host holds; deletes what was there and creates the file empty. The open
/// file with its path in `record`, or -1 with `record` untouched.
FileRef ChooseAndCreate(const char* defaultName, int16_t prompt, OutputFileRecord* record) {
  HostServices& host = Host();
  char path[kPathBytes];
  host.lstrcpy(path, defaultName);
  char promptText[kUiTextBytes];
  host.GetListString(promptText, kUiStrings, prompt);
  const uint32_t fileType = kCodeEDLE;
  int16_t chosen = host.AskSaveFileName(1, &fileType, path, promptText, kHostDialogContext);
  if (chosen != 0 && host.FindOpenDocument(path, 0, 0, 0, 0, 0) != 0) {
    host.ShowAlertWithText(0, 0, kHostAlerts, kFileHeldAlert, 0, 0, path);
    chosen = 0;
  }
  if (chosen == 0) return -1;
  host.OpenFile(path, OF_DELETE);
  FileRef file = host.OpenFile(path, OF_CREATE | OF_READWRITE);
  if (file < 0) return -1;
  host.lstrcpy(record->path, path);
  return file;
}

/// The separate B-reel file when both B-roll choices ask for it; 1 (with the
/// EDL file closed again) when it was not chosen or not created.
int16_t ChooseBReelFile(ExportSettings* settings, const char* edlExtension) {
  HostServices& host = Host();
  if (settings->createBRoll == 0 || settings->bRollInSeparateFile == 0) return 0;
  char suffix[2 * kUiTextBytes];
  host.lstrcpy(suffix, edlExtension);
  host.GetListString(suffix + host.lstrlen(suffix), kUiStrings, kBReelExtension);
  char defaultName[kPathBytes];
  BuildDefaultName(defaultName, settings->hostReference, suffix);
  FileRef file = ChooseAndCreate(defaultName, kSaveBReelPrompt, &settings->bReelFileRecord);
  if (file < 0) {
    // The EDL file stays on disk, empty.
    host.CloseFile(settings->edlFile);
    return 1;
  }
  settings->bReelFile = file;
  return 0;
}

}  // namespace

int16_t ChooseOutputFiles(ExportSettings* settings) {
  HostServices& host = Host();
  ModuleInstance noted = host.GetResourceModule();
  host.SetResourceModule(moduleInstance);

  char extension[kUiTextBytes];
  host.GetListString(extension, kUiStrings, kEdlExtension);
  char defaultName[kPathBytes];
  BuildDefaultName(defaultName, settings->hostReference, extension);
  int16_t result = 1;
  FileRef file = ChooseAndCreate(defaultName, kSaveEdlPrompt, &settings->edlFileRecord);
  if (file >= 0) {
    settings->edlFile = file;
    result = ChooseBReelFile(settings, extension);
  }

  host.SetResourceModule(noted);
  return result;
}
