#pragma once
// What the fuzz target of each XML reader does with its bytes: read them as
// the reader's format, lay the timeline out and load the project it makes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>

#include "app/import/TimelineLayout.h"
#include "app/import/XmlDocument.h"
#include "app/project/ProjectLoader.h"

using XmlReader = Result<EditorialTimeline> (*)(const std::string&, const std::string&, const XmlReadOptions&,
                                                Warnings*);

inline int FuzzXmlReader(XmlReader read, const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  Warnings warnings;
  auto timeline = read(text, "fuzz.xml", {}, &warnings);
  if (auto* timelineRead = std::get_if<EditorialTimeline>(&timeline)) {
    auto laid = LayOutTimeline(*timelineRead, {}, &warnings);
    if (auto* project = std::get_if<LaidOutTimeline>(&laid))
      (void)LoadProjectText(project->project.dump(), "fuzz");
  }
  return 0;
}
