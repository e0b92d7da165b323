// Any bytes as an OTIO timeline: the reader and the layout into our project
// take whatever they are given, never crash, hang or read past the text, and
// whatever they lay out is a project the loader accepts or refuses cleanly.
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>

#include "app/import/OtioReader.h"
#include "app/import/TimelineLayout.h"
#include "app/project/ProjectLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  Warnings warnings;
  auto timeline = ReadOtio(text, "fuzz.otio", {}, &warnings);
  if (auto* read = std::get_if<EditorialTimeline>(&timeline)) {
    auto laid = LayOutTimeline(*read, {}, &warnings);
    if (auto* project = std::get_if<LaidOutTimeline>(&laid))
      (void)LoadProjectText(project->project.dump(), "fuzz");
  }
  return 0;
}
