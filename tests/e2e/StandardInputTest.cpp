// Every command that reads an input, fed through a pipe: the format told
// from the bytes, the EDL the same as from the file, outputs named after the
// timeline or STDIN, and a standard input too large refused at the limit.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/CommandFolder.h"
#include "tests/support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

const fs::path kCases = fs::path(GVEDL_TEST_DATA);

class StandardInputTest : public CommandFolder {
 protected:
  std::string settings = " --settings settings";
};

// One case of each format; the expected lists are those of the file's own cases.
TEST_F(StandardInputTest, EachFormatGivesTheListItsFileGives) {
  const struct {
    const char* input;  // under tests/data
    const char* args;
    const char* found;
  } kInputs[] = {
      {"e2e/cuts/project.json", "", "a project"},
      {"e2e/cmx_cuts_25/list.edl", " --frame-rate 25", "a CMX 3600 list"},
      {"otio/ntsc_drop_frame/timeline.otio", "", "an OTIO timeline"},
  };
  for (const auto& c : kInputs) {
    SCOPED_TRACE(c.input);
    fs::path input = kCases / c.input;
    // A settings folder of its own: no choice is remembered from another input.
    std::string own = std::string(" --settings settings-") + c.found[1];
    ASSERT_EQ(Run("export - -o OUT.EDL" + own + c.args + " < '" + input.string() + "'"), 0) << errors;
    EXPECT_EQ(Read("OUT.EDL"), ReadWholeFile(input.parent_path() / "expected.edl"));
    EXPECT_NE(errors.find("gvedl: standard input holds " + std::string(c.found) + "\n"), std::string::npos)
        << errors;
  }
}

TEST_F(StandardInputTest, OutputsTakeTheTimelinesNameElseStdin) {
  Put("named.edl",
      "TITLE: PIPED\n001  R1       V     C        10:00:00:00 10:00:01:00 01:00:00:00 01:00:01:00\n");
  Put("unnamed.edl", "001  R1       V     C        10:00:00:00 10:00:01:00 01:00:00:00 01:00:01:00\n");
  ASSERT_EQ(Run("export - --no-b-roll --frame-rate 25" + settings + " < named.edl"), 0) << errors;
  ASSERT_EQ(Run("export - --no-b-roll --frame-rate 25" + settings + " < unnamed.edl"), 0) << errors;
  EXPECT_EQ(Names(),
            (std::vector<std::string>{"PIPED.EDL", "STDIN.EDL", "named.edl", "settings", "unnamed.edl"}));
}

TEST_F(StandardInputTest, ImportAndInfoReadAPipe) {
  fs::path list = kCases / "e2e/cmx_cuts_25/list.edl";
  ASSERT_EQ(Run("import - -o p.json --frame-rate 25 < '" + list.string() + "'"), 0) << errors;
  ASSERT_EQ(Run("import '" + list.string() + "' -o q.json --frame-rate 25"), 0) << errors;
  EXPECT_EQ(Read("p.json"), Read("q.json"));
  ASSERT_EQ(Run("info - --frame-rate 25 < '" + list.string() + "'"), 0) << errors;
  EXPECT_EQ(output.substr(0, output.find('\n') + 1),
            "format: cmx3600 (standard input holds a CMX 3600 list)\n");
  // A project is no timeline to import, from a pipe as from a file.
  fs::path project = kCases / "e2e/cuts/project.json";
  EXPECT_EQ(Run("import - -o r.json < '" + project.string() + "'"), 2);
  EXPECT_EQ(errors,
            "gvedl: standard input holds a project\n"
            "gvedl: standard input: is a project already; import reads .otio and .edl files\n");
}

// A GVG list through a pipe: check finds what it finds in the file, under
// the name "-"; the picture is the file's.
TEST_F(StandardInputTest, CheckAndPictureReadAPipe) {
  fs::path list = kCases / "e2e/cuts/expected.edl";
  ASSERT_EQ(Run("check - < '" + list.string() + "'"), 0) << errors;
  EXPECT_EQ(
      output,
      "-: no problems in 7 events at 30 frames per second (found from the list: line 9 and 1 more like it "
      "have source and record lengths that agree at 30 only)\n");
  ASSERT_EQ(Run("picture - -o piped.svg < '" + list.string() + "'"), 0) << errors;
  ASSERT_EQ(Run("picture '" + list.string() + "' -o file.svg"), 0) << errors;
  EXPECT_EQ(Read("piped.svg"), Read("file.svg"));
}

// Convert through a pipe writes what it writes from the file: a GVG list
// told by its heading, a timeline of another tool by its bytes (and said).
TEST_F(StandardInputTest, ConvertReadsAPipe) {
  const struct {
    const char* input;  // under tests/data
    const char* args;
    const char* found;  // the line that says which format was found; empty for a GVG list
  } kInputs[] = {
      {"e2e/cuts/expected.edl", "", ""},
      {"e2e/cmx_cuts_25/list.edl", " --frame-rate 25", "standard input holds a CMX 3600 list"},
      {"otio/ntsc_drop_frame/timeline.otio", "", "standard input holds an OTIO timeline"},
  };
  for (const auto& c : kInputs) {
    SCOPED_TRACE(c.input);
    fs::path input = kCases / c.input;
    ASSERT_EQ(Run("convert - -o piped.otio" + std::string(c.args) + " < '" + input.string() + "'"), 0)
        << errors;
    std::string found = *c.found != '\0' ? std::string("gvedl: ") + c.found : "standard input holds";
    EXPECT_EQ(errors.find(found) != std::string::npos, *c.found != '\0') << errors;
    ASSERT_EQ(Run("convert '" + input.string() + "' -o file.otio" + c.args), 0) << errors;
    EXPECT_EQ(Read("piped.otio"), Read("file.otio"));
  }
  EXPECT_EQ(Run("convert - -o r.otio < '" + (kCases / "e2e/cuts/project.json").string() + "'"), 2);
  EXPECT_EQ(errors,
            "gvedl: standard input: is a project; convert reads GVG lists and timelines of other tools\n");
}

TEST_F(StandardInputTest, WhatCannotBeToldOrIsTooLargeIsRefused) {
  Put("text.txt", "hello\n");
  EXPECT_EQ(Run("export -" + settings + " < text.txt"), 2);
  EXPECT_EQ(errors,
            "gvedl: standard input: the bytes do not tell what it holds (project JSON, OTIO, CMX 3600); give "
            "--from\n");
  // 200 bytes, with room for 100.
  Put("big.json", "{\"name\": \"big\", \"frameRate\": 30, \"tracks\": []" + std::string(152, ' ') + "}");
  EXPECT_EQ(Run("export - --max-project-size 100" + settings + " < big.json"), 2);
  EXPECT_EQ(
      errors,
      "gvedl: standard input: holds more than the 100 bytes an input may have (see --max-project-size)\n");
  EXPECT_EQ(Names(), (std::vector<std::string>{"big.json", "text.txt"}));
}

}  // namespace
