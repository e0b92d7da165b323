#pragma once
// Choosing and creating the output files.

#include <cstdint>

#include "module/settings/ExportSettings.h"

/// Asks for the EDL file (and the B-reel file when it is separate) and
/// creates them; 0 to go on, 1 when cancelled or not created (nothing open then).
int16_t ChooseOutputFiles(ExportSettings* settings);
