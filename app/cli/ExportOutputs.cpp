#include "app/cli/ExportOutputs.h"

#include <vector>

#include "app/cli/OutputNotInput.h"
#include "app/cli/StandardInput.h"
#include "app/files/StagedOutputs.h"
#include "app/host/DefaultNames.h"

namespace {

/// The input file of the run; empty for standard input, which no output can be.
std::string InputFile(const ExportOptions& options) {
  return options.project == kStandardInputName ? "" : options.project;
}

/// The outputs in the order they are written; the EDL and the B-reel list
/// by their default names where none is given and `projectName` is known.
std::vector<NamedFile> ExportOutputs(const ExportOptions& options, const std::string& projectName) {
  std::vector<NamedFile> outputs;
  if (options.output) {
    outputs.push_back({"-o", *options.output});
  } else if (!projectName.empty()) {
    outputs.push_back({"the EDL's default name", DefaultEdlOutput(options, projectName)});
  }
  if (options.bReelOutput) {
    outputs.push_back({"--b-reel-output", *options.bReelOutput});
  } else if (!outputs.empty() && outputs.front().path != kStandardOutputName) {
    outputs.push_back({"the B-reel list's default name", outputs.front().path + ".BREEL"});
  }
  if (options.picture) outputs.push_back({"--picture", *options.picture});
  if (options.reelTable) outputs.push_back({"--reel-table", *options.reelTable});
  if (options.warningsJson) outputs.push_back({"--warnings-json", *options.warningsJson});
  return outputs;
}

}  // namespace

std::string DefaultEdlOutput(const ExportOptions& options, const std::string& projectName) {
  return options.output.value_or(DefaultApartFromInput(DefaultEdlName(projectName), InputFile(options)));
}

Result<Done> CheckExportOutputs(const ExportOptions& options, const InputOptions& input,
                                const std::string& projectName) {
  // The table is read back from the EDL's file.
  if (options.reelTable && options.output == kStandardOutputName) {
    return InputFailure("--reel-table reads the EDL back from its file: give -o a file, not -");
  }
  std::vector<NamedFile> inputs;
  if (!InputFile(options).empty()) inputs.push_back({"PROJECT", options.project});
  if (input.reelMap) inputs.push_back({"--reel-map", *input.reelMap});
  return CheckOutputsApart(inputs, ExportOutputs(options, projectName));
}
