/*
 * Compares the files named on a command line pair by pair and returns the first clash as an input
 * failure. Each output is held against the inputs, then against the outputs listed before it.
 */
#include "app/cli/OutputNotInput.h"

#include "app/cli/StandardInput.h"
#include "app/files/StagedOutputs.h"

Result<Done> CheckOutputNotInput(const char* option, const std::string& output, const std::string& input) {
  // The standard stream names are set aside first, so they never reach the file comparison.
  if (output == kStandardOutputName || input == kStandardInputName) return Done{};
  if (!NameSameFile(output, input)) return Done{};
  return InputFailure(std::string(option) + " " + output + " names the input " + input +
                      "; the output needs a file of its own");
}

namespace {

/// Refuses `later` when it is the output `earlier`.
Result<Done> CheckTwoOutputs(const NamedFile& earlier, const NamedFile& later) {
  bool bothStandard = earlier.path == kStandardOutputName && later.path == kStandardOutputName;
  if (bothStandard) {
    return InputFailure(earlier.option + " - and " + later.option +
                        " - both name standard output; only one output can go there");
  }
  // With both on standard output already refused, a single one here cannot clash with a named
  // file.
  if (earlier.path == kStandardOutputName || later.path == kStandardOutputName) return Done{};
  if (!NameSameFile(earlier.path, later.path)) return Done{};
  return InputFailure(later.option + " " + later.path + " and " + earlier.option + " " + earlier.path +
                      " name the same file; each output needs a file of its own");
}

}  // namespace

Result<Done> CheckOutputsApart(const std::vector<NamedFile>& inputs, const std::vector<NamedFile>& outputs) {
  for (size_t i = 0; i < outputs.size(); ++i) {
    for (const NamedFile& input : inputs) {
      Result<Done> apart = CheckOutputNotInput(outputs[i].option.c_str(), outputs[i].path, input.path);
      if (!Succeeded(apart)) return apart;
    }
    // Stopping below i meets each pair once, earlier output first: three outputs give 0-1, 0-2 and
    // 1-2. Inputs are not compared with each other.
    for (size_t j = 0; j < i; ++j) {
      if (Result<Done> apart = CheckTwoOutputs(outputs[j], outputs[i]); !Succeeded(apart)) return apart;
    }
  }
  return Done{};
}
