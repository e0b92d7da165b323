#pragma once
// `gvedl export`: loads a project (or a timeline laid out as one) and runs the export module on it.

#include "app/cli/ImportCommand.h"
#include "app/dialogs/ExportOptions.h"

/// Runs one export; the exit status: 0 written, 1 cancelled, 2 bad project
/// file, 3 output could not be written, 4 the export could not complete.
int RunExport(const ExportOptions& options, const InputOptions& input = {});
