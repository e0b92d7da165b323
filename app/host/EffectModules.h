#pragma once
// Effect modules: the transition effects a project's files name, resolved to
// descriptions that give their menu names. A description is read, never run:
// our host never loads an effect's code, and a project's path never makes it
// open a file outside the folders it was given.
//
// A description is a UTF-8 JSON file named exactly like the module's file
// (case ignored), holding an object with a non-empty string "menuName";
// other members are ignored. A file that is not such a description is
// passed over, as if it were not there.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "module/host/HostTypes.h"
#include "module/host/ModuleResources.h"

class EffectModules {
 public:
  EffectModules();
  ~EffectModules();
  EffectModules(const EffectModules&) = delete;
  EffectModules& operator=(const EffectModules&) = delete;

  /// Adds a folder to search, in order, before the built-in list.
  void AddFolder(std::string folder) { folders_.push_back(std::move(folder)); }

  /// Opens the module a project names (8-bit text): only the part after the
  /// last "/" or "\" counts, case ignored; looked for in the folders in order,
  /// then among the built-in effects. -1 when it resolves to nothing.
  ModuleFileRef Open(const char* path);
  /// The instance that holds an open module's resources, registered through
  /// `load` the first time its description is used; -1 for a file not open.
  ModuleInstance Use(ModuleFileRef file, const std::function<ModuleInstance(const ResourceTable*)>& load);
  /// Forgets an open module; a file not open is left alone.
  void Close(ModuleFileRef file);
  /// The menu name (8-bit) of the module `path` names, resolved as Open
  /// resolves it; nothing when it resolves to nothing.
  std::optional<std::string> MenuNameOf(const char* path);
  /// Number of modules open now.
  int32_t OpenCount() const { return static_cast<int32_t>(open_.size()); }

  /// A copy of a text resource for the module to read and cut in place: its
  /// text follows the resource's 16-bit leading word and ends with a NUL.
  /// Null for a resource too short to hold that word.
  ResourceData* Lend(const ResourceEntry& entry);
  /// Frees a copy that Lend gave; anything else is left alone.
  void Return(ResourceData* data);
  /// Number of copies lent and not returned.
  int32_t LentCount() const { return static_cast<int32_t>(lent_.size()); }

 private:
  struct Description;
  struct LentText;
  /// Where a description came from: a folder's file, or a built-in name.
  using SourceKey = std::pair<bool, std::string>;

  /// The description at `key` with menu name `menuName` (8-bit), kept for
  /// the life of this object so that its resources stay where they were
  /// registered; its text is brought up to date.
  Description* Keep(const SourceKey& key, const std::string& menuName);
  /// The description for file name `name` (8-bit), or null.
  Description* Resolve(const std::string& name);

  std::vector<std::string> folders_;
  std::map<SourceKey, std::unique_ptr<Description>> descriptions_;
  std::map<ModuleFileRef, Description*> open_;
  std::map<ResourceData*, std::unique_ptr<LentText>> lent_;
};
