#pragma once
// Effect modules: transition effects named by a project's files, resolved to
// descriptions that give their menu names. A description is read, never run.

#include <optional>
#include <string>
#include <vector>

#include "module/host/HostTypes.h"

class EffectModules {
 public:
  /// Adds a folder to search, in order, before the built-in list.
  void AddFolder(std::string folder) { folders_.push_back(std::move(folder)); }
  /// Opens the module a project names; -1 when it resolves to nothing.
  ModuleFileRef Open(const std::string& path);
  /// The menu name of an opened module.
  std::optional<std::string> MenuName(ModuleFileRef file) const;
  void Close(ModuleFileRef file);

 private:
  std::vector<std::string> folders_;
};
