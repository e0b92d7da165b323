#include "module/edl/Notes.h"
#include "module/edl/TextOutput.h"
#include "module/host/HostConstants.h"
#include "module/host/HostServices.h"
#include "module/model/ChunkTags.h"

namespace {

constexpr char kPrefix[] = "* EFFECTS NAME IS ";
constexpr int32_t kNameBytes = 260;
constexpr int16_t kMenuNameResource = 1000;

/// The module file's path from the effect's DOSF chunk, NUL-terminated
/// within the buffer whatever the payload holds.
void ReadModulePath(ChunkRef dosf, char* name) {
  int32_t length = kNameBytes - 1;
  Host().ReadChunkData(dosf, name, &length);
  name[length] = '\0';
}

/// Replaces `name` by the menu name of the module at that path, when the
/// module can be opened and has one; the resource module is restored.
void ReadMenuName(char* name) {
  HostServices& host = Host();
  ModuleInstance noted = host.GetResourceModule();
  ModuleFileRef moduleFile = host.OpenModuleFile(name, 0, 0, 0, 0, 0);
  ModuleInstance used = host.UseModuleFile(moduleFile);
  if (used != 0 && used != -1) {
    ResourceData* data = host.GetResourceData(kCodeTEXT, kMenuNameResource);
    if (data != nullptr && data->text != nullptr) {
      if (host.lstrlen(data->text) > kNameBytes - 1) data->text[kNameBytes - 1] = '\0';
      host.lstrcpy(name, data->text);
    }
    // Whatever the host handed out goes back, even without a text.
    if (data != nullptr) host.ReleaseResourceData(data);
    host.CloseModuleFile(moduleFile);
  }
  if (noted != 0) host.SetResourceModule(noted);
}

}  // namespace

void WriteEffectsNameNote(const TransitionInfo* transition, FileRef file) {
  if (transition->effectFile == 0) return;
  // Looked up before anything is written, so that a file naming no module
  // leaves no half-written line behind.
  ChunkRef dosf = Host().FindChunk(kTagDOSF, 0, -1, transition->effectFile);
  if (dosf == 0) return;
  WriteText(file, sizeof kPrefix - 1, kPrefix);
  char name[kNameBytes];
  ReadModulePath(dosf, name);
  ReadMenuName(name);
  WriteText(file, Host().lstrlen(name), name);
  WriteLineEnd(file);
}
