#pragma once
// The whole conversion of one export run.

#include "module/host/HostTypes.h"
#include "module/settings/ExportSettings.h"

/// Reads the project from `root`, builds the edit lists and writes the EDL.
void RunConversion(ChunkRef root, ExportSettings* settings);
