#pragma once
// The whole conversion of one export run.

#include "module/settings/ExportSettings.h"
#include "module/host/HostTypes.h"

/// Reads the project from `root`, builds the edit lists and writes the EDL.
void RunConversion(ChunkRef root, ExportSettings* settings);
