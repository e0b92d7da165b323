#include "module/export/ExportEntry.h"

#include "module/export/Conversion.h"
#include "module/host/HostConstants.h"
#include "module/host/HostServices.h"
#include "module/host/ModuleInstance.h"
#include "module/host/Timebase.h"
#include "module/settings/ExportSettings.h"
#include "module/ui/OutputFiles.h"
#include "module/ui/SettingsDialog.h"

namespace {

/// Closes the output files and hands each finished file to the host: the
/// EDL closed, then the B-reel file closed and handed over, the EDL last.
void CloseAndHandOver(ExportSettings& settings) {
  HostServices& host = Host();
  host.CloseFile(settings.edlFile);
  if (settings.createBRoll != 0 && settings.bRollInSeparateFile != 0) {
    host.CloseFile(settings.bReelFile);
    host.HostCommand(kCodeEDLE, 0, kCodeEDLE, settings.bReelFileRecord.path, 1);
  }
  host.HostCommand(kCodeEDLE, 0, kCodeEDLE, settings.edlFileRecord.path, 1);
}

}  // namespace

int16_t XEXPORT(int16_t selector, ExportRequest** request) {
  if (selector != 0) return 0;
  HostServices& host = Host();
  const ExportRequest& r = **request;

  // Only these two fields are given here; the dialog and file selection fill the rest.
  ExportSettings settings;
  host.FillBytes(&settings, sizeof settings, 0);
  settings.hostReference = r.hostReference;
  settings.timebase = TimebaseOf(r.frameRate);

  host.SetResourceModule(moduleInstance);

  if (int16_t result = RunSettingsDialog(&settings, moduleInstance); result != 0) return result;
  if (int16_t result = ChooseOutputFiles(&settings); result != 0) return result;

  host.LockProject(r.project);
  RunConversion(*r.project, &settings);
  host.UnlockProject(r.project);

  CloseAndHandOver(settings);
  return 0;
}

int16_t WEP(int16_t) { return 1; }

int16_t LibraryInit(ModuleInstance instance) {
  moduleInstance = instance;
  return 1;
}
