// Any bytes as a CMX 3600 list: the reader, the layout and the project
// loader take whatever they are given, never crash, hang or read past the
// text; what the layout makes of a list the loader accepts or refuses.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "app/import/Cmx3600FrameRate.h"
#include "app/import/Cmx3600Reader.h"
#include "app/import/TimelineLayout.h"
#include "app/project/ProjectLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The last byte picks the rate the list is read at (0: found from the
  // list), so that a list file as seed is read from its first byte.
  constexpr int kRates[] = {0, 24, 25, 30};
  int given = kRates[data[size - 1] % 4];
  std::string text(reinterpret_cast<const char*>(data), size - 1);
  Warnings warnings;
  auto found =
      FindCmxFrameRate(text, "fuzz.edl", given == 0 ? std::nullopt : std::optional<int>(given), &warnings);
  if (!Succeeded(found)) return 0;
  int rate = std::get<CmxFrameRate>(found).rate;
  auto timeline = ReadCmx3600(text, "fuzz.edl", rate, &warnings, std::get<CmxFrameRate>(found).writtenRate);
  if (auto* read = std::get_if<EditorialTimeline>(&timeline)) {
    auto laid = LayOutTimeline(*read, FrameRateOnly(rate), &warnings);
    if (auto* project = std::get_if<LaidOutTimeline>(&laid)) {
      (void)LoadProjectText(project->project.dump(), "fuzz.edl");
    }
  }
  return 0;
}
