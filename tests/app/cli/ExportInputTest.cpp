/*
 * Covers what happens to a timeline before it is exported: choosing its format from the path or
 * --from, loading the project laid out from it, and writing its start as a timecode. The first and
 * last are tables of cases, where refusals are compared by their full message. The middle one
 * feeds the loader a project it must refuse.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/cli/ExportInput.h"

namespace {

TEST(ExportInput, FormatOf) {
  const struct {
    const char* path;
    const char* from;  // null: not given
    InputFormat format;
    const char* refusal;  // null: accepted
  } kCases[] = {
      {"p.json", nullptr, InputFormat::kProject, nullptr},
      {"cut.OTIO", nullptr, InputFormat::kOtio, nullptr},
      {"dir.d/list.Edl", nullptr, InputFormat::kCmx3600, nullptr},
      // --from wins over the extension, and stands in for a missing one.
      {"list.edl", "otio", InputFormat::kOtio, nullptr},
      {"timeline", "cmx3600", InputFormat::kCmx3600, nullptr},
      {"cut.XML", nullptr, InputFormat::kFcp7Xml, nullptr},
      {"cut.fcpxml", nullptr, InputFormat::kFcpXml, nullptr},
      {"Cut.fcpxmld", nullptr, InputFormat::kFcpXml, nullptr},
      {"cut.xml", "fcpxml", InputFormat::kFcpXml, nullptr},
      {"timeline.txt", nullptr, InputFormat::kProject,
       "timeline.txt: the extension does not tell what the file holds (.json, .otio, .edl, .xml, .fcpxml, "
       ".fcpxmld); give --from"},
      {"p.json", "xml", InputFormat::kProject,
       "--from: \"xml\" is not one of json, otio, cmx3600, fcp7xml, fcpxml"},
  };
  for (const auto& c : kCases) {
    // An empty optional means that --from was not given; a null pointer must not reach the
    // std::string constructor.
    std::optional<std::string> from;
    if (c.from != nullptr) from = c.from;
    Result<InputFormat> format = FormatOf(c.path, from);
    // For a refused case the format in the table is only a filler and is not compared.
    if (c.refusal != nullptr) {
      ASSERT_FALSE(Succeeded(format)) << c.path;
      EXPECT_EQ(FailureOf(format).message, c.refusal);
    } else {
      ASSERT_TRUE(Succeeded(format)) << c.path << ": " << FailureOf(format).message;
      EXPECT_EQ(std::get<InputFormat>(format), c.format) << c.path;
    }
  }
}

// The user never saw the document the layout made: a refusal of it names the
// input and the layout, not only a place inside that document.
TEST(ExportInput, ALaidOutProjectTheLoaderRefusesIsAnInternalError) {
  LaidOutTimeline laid;
  // A frame rate given as text makes the loader fail.
  laid.project = {{"frameRate", "fast"}};
  Result<LoadedProject> loaded = LoadImportedProject(laid, "cut.otio");
  ASSERT_FALSE(Succeeded(loaded));
  const std::string& message = FailureOf(loaded).message;
  // Searching backwards from position 0 makes this a prefix test, so the loader's own reason after
  // the bracket may change freely.
  EXPECT_EQ(message.rfind("cut.otio: internal error: the layout of this timeline made a project that the "
                          "loader refuses (",
                          0),
            0u)
      << message;
}

// Drop frame skips two labels a minute except in every tenth minute: 54 * 2 = 108 in an hour, so
// 108000 - 108 = 107892 frames reach 01:00:00;00.
TEST(ExportInput, StartText) {
  const struct {
    int64_t startFrame;
    int frameRate;
    bool dropFrame;
    const char* text;
  } kCases[] = {
      {107892, 30, true, "01:00:00;00"},
      {108000, 30, false, "01:00:00:00"},
      // Drop-frame counting exists at 30 fps only.
      {90000, 25, true, "01:00:00:00"},
      {86400, 24, false, "01:00:00:00"},
  };
  for (const auto& c : kCases) {
    TimelineDefaults defaults{"", c.startFrame, std::nullopt, c.frameRate, {}, false, false};
    EXPECT_EQ(StartText(defaults, c.dropFrame), c.text) << c.startFrame << " at " << c.frameRate;
  }
}

}  // namespace
