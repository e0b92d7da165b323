#pragma once
// The events a list will have, told exactly: the module runs on the project
// as an export would, its outputs held in memory, and the list it made is
// read back. Nothing is written, the remembered choices included; what the
// run would have written can be kept, to be written later as it is.

#include <string>
#include <vector>

#include "app/dialogs/ExportOptions.h"
#include "app/host/AppHost.h"
#include "app/project/ProjectLoader.h"
#include "app/text/Result.h"

/// The most events the module numbers in one list.
inline constexpr int kMostListEvents = 9999;

/// What a run that writes nothing made: the events of its main list (more
/// than kMostListEvents when the module left some out, and then no files),
/// the files it would have written in the order the module handed them
/// over, with their bytes, and what its dialogs showed.
struct HeldList {
  int events = 0;
  std::vector<FinishedFile> files;
  std::vector<std::string> bytes;  // of each file
  std::string shown;
};

/// Runs the module on `project` as an export with `options` would, its own
/// output names included, reading the remembered choices of
/// `settingsFolder`; writes nothing. A run that fails says why.
Result<HeldList> MakeHeldList(const LoadedProject& project, const ExportOptions& options,
                              const std::string& settingsFolder);

/// The events of the main list an export of `project` with `options` writes
/// (its outputs aside: the run's are made in the temporary folder, held).
Result<int> CountListEvents(const LoadedProject& project, const ExportOptions& options,
                            const std::string& settingsFolder);
