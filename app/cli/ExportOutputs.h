#pragma once
// The files an export writes, named before anything is made: the EDL, the
// B-reel list, the picture and the reel table, each apart from the input
// and from one another.

#include <string>

#include "app/cli/ExportInput.h"
#include "app/dialogs/ExportOptions.h"
#include "app/text/Result.h"

/// The EDL's name: -o, else the project's name as the module offers it,
/// kept apart from the input file (WIPE.EDL read gives WIPE.GVG.EDL).
std::string DefaultEdlOutput(const ExportOptions& options, const std::string& projectName);

/// Refuses outputs that cannot be written as asked: one that is an input
/// (the project, a --reel-map) or another output, the reel table beside an
/// EDL on standard output. `projectName` is empty until the input is read;
/// then the default names of the outputs -o and --b-reel-output leave open
/// are held to the rule too.
Result<Done> CheckExportOutputs(const ExportOptions& options, const InputOptions& input,
                                const std::string& projectName = "");
