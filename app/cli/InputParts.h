#pragma once
// The project an export reads, as a document to cut in record time, and a
// part of it loaded as a project of its own: what --range and --split make
// of an input, whatever its format.

#include <nlohmann/json.hpp>

#include "app/cli/ExportInput.h"
#include "app/dialogs/ExportOptions.h"
#include "app/project/ProjectParts.h"
#include "app/text/Result.h"

/// The project as a document: the one the input was read as, else its file read again.
Result<nlohmann::json> DocumentOf(const ExportOptions& options, const ExportInput& input);

/// A part of the project (ProjectParts::Part), loaded as its own project under the input's name.
Result<LoadedProject> LoadPart(const nlohmann::json& part, const ExportInput& input);
