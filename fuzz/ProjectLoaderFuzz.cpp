// Any bytes as a project file: the loader gives a project or one short
// message, never a crash, a hang or a message that is not one line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <variant>

#include "app/project/ProjectLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Result<LoadedProject> load =
      LoadProjectText(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json");
  if (const auto* failure = std::get_if<Failure>(&load)) {
    // Quoted values are cut at 40 characters and escaped: a message is one short line.
    const std::string& message = failure->message;
    if (message.find('\n') != std::string::npos || message.size() > 1000) std::abort();
  }
  return 0;
}
