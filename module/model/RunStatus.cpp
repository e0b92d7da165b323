#include "module/model/RunStatus.h"

#include "module/host/HostConstants.h"
#include "module/host/HostServices.h"

namespace {
// Per run only: reset at the start of every conversion.
bool gOutOfMemory = false;
bool gShown = false;
}  // namespace

void ResetRunStatus() {
  gOutOfMemory = false;
  gShown = false;
}

void MarkOutOfMemory() { gOutOfMemory = true; }

bool RunOutOfMemory() { return gOutOfMemory; }

void NoteOutOfMemoryShown() { gShown = true; }

void ReportOutOfMemory() {
  if (gShown) return;
  gShown = true;
  Host().MessageBox(nullptr, "Out of Memory", nullptr, MB_SYSTEMMODAL | MB_ICONHAND);
}
