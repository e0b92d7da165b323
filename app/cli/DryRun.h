#pragma once
// `--dry-run` (-n): a run that goes every step a real one goes, warnings,
// summary and exit status included, and writes nothing: its outputs are
// held in memory (HeldFileSystem) and read back from there.

#include <iosfwd>
#include <string>

#include "app/files/HeldFileSystem.h"
#include "app/files/InputFile.h"

namespace CLI {
class App;
}

/// Adds -n, --dry-run to `command`.
void AddDryRun(CLI::App& command, bool& dryRun);

/// How the lists of a run are read back: from their files, or from what
/// `held` (a run that writes nothing; null for one that writes) kept.
ListReader ListReaderOf(const HeldFileSystem* held);

/// Writes `bytes` to `path` as WriteWholeFile does; when `dryRun`, goes the
/// same steps with nothing written (standard output takes nothing either).
Result<size_t> WriteOutput(const std::string& path, const std::string& bytes, std::ostream& out, bool dryRun);

/// The words before an output's name in what a run says: "wrote ", or
/// "would write " when it wrote nothing.
const char* WroteWord(bool dryRun);
