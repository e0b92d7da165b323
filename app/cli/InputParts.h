#pragma once
// The project an export reads, as a document to cut in record time, and a
// part of it loaded as a project of its own: what --range and --split make
// of an input, whatever its format.

#include <memory>
#include <string>

#include "app/cli/ExportInput.h"
#include "app/dialogs/ExportOptions.h"
#include "app/project/ProjectParts.h"
#include "app/text/Result.h"

/// The project to cut: the document the input was read as, else its file read again.
Result<std::unique_ptr<ProjectParts>> PartsOf(const ExportOptions& options, const ExportInput& input);

/// A part of the project (ProjectParts::PartText), loaded as its own project under the input's name.
Result<LoadedProject> LoadPart(const std::string& part, const ExportInput& input);
