#pragma once
// The events a list will have, told exactly: the module runs on the project
// as an export would, its outputs held in memory, and the list it made is
// read back. Nothing is written, the remembered choices included.

#include <string>

#include "app/dialogs/ExportOptions.h"
#include "app/project/ProjectLoader.h"
#include "app/text/Result.h"

/// The most events the module numbers in one list.
inline constexpr int kMostListEvents = 9999;

/// The events of the main list an export of `project` with `options` writes
/// (its outputs aside; a B-reel list is not counted), reading the
/// remembered choices of `settingsFolder`; more than kMostListEvents when
/// the module left some out. A run that fails says why.
Result<int> CountListEvents(const LoadedProject& project, const ExportOptions& options,
                            const std::string& settingsFolder);
