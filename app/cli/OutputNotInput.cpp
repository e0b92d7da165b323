#include "app/cli/OutputNotInput.h"

#include "app/cli/StandardInput.h"
#include "app/files/StagedOutputs.h"

Result<Done> CheckOutputNotInput(const char* option, const std::string& output, const std::string& input) {
  if (output == kStandardOutputName || input == kStandardInputName) return Done{};
  if (!NameSameFile(output, input)) return Done{};
  return InputFailure(std::string(option) + " " + output + " names the input " + input +
                      "; the output needs a file of its own");
}
