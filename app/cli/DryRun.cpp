/*
 * Lets a command do a dry run along the same path as a real one: outputs go to a HeldFileSystem in
 * memory, and lists are read back from it.
 */
#include "app/cli/DryRun.h"

#include <CLI/CLI.hpp>

#include "app/files/StagedOutputs.h"
#include "app/files/WholeFileOutput.h"

void AddDryRun(CLI::App& command, bool& dryRun) {
  command.add_flag("-n,--dry-run", dryRun,
                   "everything but writing: the warnings, the summary and the exit status, no file");
}

ListReader ListReaderOf(const HeldFileSystem* held) {
  if (held == nullptr) return ReadListFile;
  // The reader keeps the pointer, so held must outlive it; a list of exactly kMaxListBytes still
  // passes.
  return [held](const std::string& path) -> Result<std::string> {
    std::optional<std::string> bytes = held->Held(path);
    if (!bytes) return InputFailure("is no file");
    if (bytes->size() > kMaxListBytes) return InputFailure("is too large a list");
    return *bytes;
  };
}

Result<size_t> WriteOutput(const std::string& path, const std::string& bytes, std::ostream& out,
                           bool dryRun) {
  if (!dryRun) return WriteWholeFile(path, bytes, out);
  if (path == kStandardOutputName) return bytes.size();
  // Local, so what was written is dropped on return.
  HeldFileSystem held;
  return WriteWholeFile(path, bytes, out, held);
}

const char* WroteWord(bool dryRun) { return dryRun ? "would write " : "wrote "; }
