// Our host's effect-module services.
#include "app/AppHost.h"
#include "app/EffectModules.h"

// Passes opening and closing to effects_, while UseModuleFile gives -1 and GetResourceData null
// for every request, so ReleaseResourceData has nothing to free.
ModuleFileRef AppHost::OpenModuleFile(const char* path, int16_t, int16_t, int16_t, int16_t, int16_t) {
  return effects_->Open(path);
}

ModuleInstance AppHost::UseModuleFile(ModuleFileRef) { return -1; }

ResourceData* AppHost::GetResourceData(uint32_t, int16_t) { return nullptr; }

void AppHost::ReleaseResourceData(ResourceData*) {}

void AppHost::CloseModuleFile(ModuleFileRef file) { effects_->Close(file); }
