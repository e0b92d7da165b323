#pragma once
// Our host's project file: a timeline in JSON, read into the chunk tree that
// the module reads. A file a real host could never have written is refused
// with one message that names the file, the place and the fault.

#include <memory>
#include <string>
#include <variant>

#include "app/host/ChunkStore.h"

/// A project file, loaded.
struct LoadedProject {
  std::unique_ptr<ChunkStore> store;  // the tree; its root is the BLOK chunk
  std::string name;                   // UTF-8; the file's "name", else its file name without extension
  int frameRate;                      // frames per second, 1 to 255
};

/// A loaded project, or the message that says why it cannot be.
using ProjectLoad = std::variant<LoadedProject, std::string>;

/// Loads the project file at `path`.
ProjectLoad LoadProjectFile(const std::string& path);

/// Loads project JSON text; `fileName` names it in messages and gives the
/// default project name.
ProjectLoad LoadProjectText(const std::string& json, const std::string& fileName);
