// Our host's effect-module services. An effect module is never loaded: its
// description (app/host/EffectModules.h) is served as a module whose one resource,
// TEXT 1000, is the effect's menu name.
#include "app/host/AppHost.h"
#include "app/host/EffectModules.h"
#include "module/host/HostConstants.h"

ModuleFileRef AppHost::OpenModuleFile(const char* path, int16_t, int16_t, int16_t, int16_t, int16_t) {
  return path == nullptr ? ModuleFileRef{-1} : effects_->Open(path);
}

ModuleInstance AppHost::UseModuleFile(ModuleFileRef file) {
  ModuleInstance instance =
      effects_->Use(file, [this](const ResourceTable* resources) { return LoadModule(resources); });
  if (instance > 0) currentModule_ = instance;
  return instance;
}

// Only text resources are lent: they are the one kind a module reads this way.
ResourceData* AppHost::GetResourceData(uint32_t type, int16_t number) {
  if (type != kCodeTEXT) return nullptr;
  const ResourceEntry* entry = FindResource(currentModule_, type, number);
  return entry == nullptr ? nullptr : effects_->Lend(*entry);
}

void AppHost::ReleaseResourceData(ResourceData* data) { effects_->Return(data); }

void AppHost::CloseModuleFile(ModuleFileRef file) { effects_->Close(file); }
