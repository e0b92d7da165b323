#pragma once
// Our host's project file: a timeline in JSON, read into the chunk tree that
// the module reads. A file a real host could never have written is refused
// with one message that names the file, the place and the fault.

#include <cstdint>
#include <memory>
#include <string>

#include "app/chunks/ChunkStore.h"
#include "app/text/Result.h"

/// A project file, loaded.
struct LoadedProject {
  std::unique_ptr<ChunkStore> store;  // the tree; its root is the BLOK chunk
  std::string name;                   // UTF-8; the file's "name", else its file name without extension
  int frameRate;                      // frames per second, 1 to 255
};

/// Largest project file loaded unless the user allows more: far above any
/// real timeline, far below what would exhaust a machine's memory.
inline constexpr uint64_t kDefaultMaxProjectBytes = uint64_t{256} << 20;

/// Loads the project file at `path`: a regular file of at most `maxBytes`.
/// Running out of memory is a failure of kind kMemory: not the file's fault.
Result<LoadedProject> LoadProjectFile(const std::string& path, uint64_t maxBytes = kDefaultMaxProjectBytes);

/// How a project's text is read. Both give the same project and the same
/// refusal; one pass holds no tree of the whole document, and the tree
/// loader words every refusal, so a document the pass cannot vouch for is
/// read again as a tree.
enum class ProjectReading { kOnePassFirst, kTreeOnly };

/// Loads project JSON text; `fileName` names it in messages and gives the
/// default project name.
Result<LoadedProject> LoadProjectText(const std::string& json, const std::string& fileName,
                                      ProjectReading reading = ProjectReading::kOnePassFirst);

/// Loads the project that the layout made of the timeline at `inputPath`. The
/// user never saw that document: a refusal of it is our own fault, and its
/// message says so, naming the input and the layout.
Result<LoadedProject> LoadLaidOutProject(const std::string& json, const std::string& inputPath);
