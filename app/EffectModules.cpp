/*
 * Resolves no module: every open gives -1, and no file has a menu name.
 */
#include "app/EffectModules.h"

ModuleFileRef EffectModules::Open(const std::string&) { return -1; }

std::optional<std::string> EffectModules::MenuName(ModuleFileRef) const { return std::nullopt; }

void EffectModules::Close(ModuleFileRef) {}
