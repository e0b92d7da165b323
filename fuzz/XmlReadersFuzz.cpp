// Any bytes as an FCP 7 XML or FCPXML timeline: both readers and the layout
// into our project take whatever they are given, never crash, hang or read
// past the text, and whatever they lay out the loader accepts or refuses
// cleanly.
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>

#include "app/import/Fcp7XmlReader.h"
#include "app/import/FcpXmlReader.h"
#include "app/import/TimelineLayout.h"
#include "app/project/ProjectLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  for (auto read : {ReadFcp7Xml, ReadFcpXml}) {
    Warnings warnings;
    auto timeline = read(text, "fuzz.xml", {}, &warnings);
    if (auto* timelineRead = std::get_if<EditorialTimeline>(&timeline)) {
      auto laid = LayOutTimeline(*timelineRead, {}, &warnings);
      if (auto* project = std::get_if<LaidOutTimeline>(&laid))
        (void)LoadProjectText(project->project.dump(), "fuzz");
    }
  }
  return 0;
}
