/*
 * Runs the import command, and export on the same timeline, through RunCommandLine, and checks
 * exit codes, messages and the files left behind. Each test writes its inputs into a folder that
 * is made anew before it and removed after it. The tests cover a good import, failed ones that
 * must leave the disk as it was, the choice of reader, and the defaults an export takes from a
 * timeline.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/cli/CommandLine.h"
#include "app/cli/ImportCommand.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestFolder.h"

namespace fs = std::filesystem;

namespace {

// One clip of 30 frames. Its marker is there to cause exactly one warning, which --strict turns
// into an error, and the start of 107892 frames at 29.97 calls for drop-frame labels.
const char* const kTimeline = R"({"OTIO_SCHEMA": "Timeline.1", "name": "Short",
  "global_start_time": {"OTIO_SCHEMA": "RationalTime.1", "value": 107892, "rate": 29.97},
  "tracks": {"OTIO_SCHEMA": "Stack.1", "children": [{"OTIO_SCHEMA": "Track.1", "kind": "Video", "children": [
    {"OTIO_SCHEMA": "Clip.1", "name": "a", "markers": [{"OTIO_SCHEMA": "Marker.2"}],
     "source_range": {"OTIO_SCHEMA": "TimeRange.1",
       "start_time": {"OTIO_SCHEMA": "RationalTime.1", "value": 0, "rate": 29.97},
       "duration": {"OTIO_SCHEMA": "RationalTime.1", "value": 30, "rate": 29.97}}}]}]}})";

class ImportCommand : public testing::Test {
 protected:
  void SetUp() override { dir_ = FreshTestFolder("import"); }
  void TearDown() override { fs::remove_all(dir_); }

  // The stream is a temporary, so the file is closed and complete before the path is returned.
  fs::path Write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name, std::ios::binary) << text;
    return dir_ / name;
  }

  // Returns the exit code. Both streams are emptied first, so out_ and err_ hold the text of the
  // latest run only; check them before calling it again.
  int Run(const std::vector<std::string>& arguments) {
    out_.str("");
    err_.str("");
    return RunCommandLine(arguments, out_, err_);
  }

  fs::path dir_;
  std::ostringstream out_, err_;
};

TEST_F(ImportCommand, WritesTheLaidOutProjectAndSaysHowToExportIt) {
  fs::path input = Write("short.otio", kTimeline);
  fs::path output = dir_ / "short.json";
  ASSERT_EQ(Run({"import", input.string(), "-o", output.string()}), 0) << err_.str();
  std::string project = ReadWholeFile(output);
  EXPECT_NE(project.find("\"frameRate\": 30"), std::string::npos) << project;
  EXPECT_NE(err_.str().find("gvedl: warning: 1 marker is not carried into the EDL\n"), std::string::npos);
  // 107892 frames of 29.97 material: drop-frame labels, which the project cannot hold. Its
  // start is the default, read under drop frame, and is not advised.
  EXPECT_NE(err_.str().find("export the project with --drop-frame\n"), std::string::npos) << err_.str();
  // An output of "-" sends the project to the output stream, byte for byte what the file received.
  ASSERT_EQ(Run({"import", input.string(), "-o", "-"}), 0);
  EXPECT_EQ(out_.str(), project);

  // With --strict the marker's warning is an error: nothing is written.
  fs::path strict = dir_ / "strict.json";
  EXPECT_EQ(Run({"import", input.string(), "-o", strict.string(), "--strict"}), 2);
  EXPECT_NE(err_.str().find("gvedl: error: 1 marker is not carried into the EDL\n"), std::string::npos);
  EXPECT_FALSE(fs::exists(strict));
}

// Exit code 2 stands for an input that is refused, 3 for an output that cannot be created.
TEST_F(ImportCommand, AFailedImportLeavesTheOutputAsItWas) {
  fs::path output = Write("kept.json", "old contents");
  fs::path broken = Write("broken.otio", "{\"OTIO_SCHEMA\": \"Timeline.1\", \"tracks\": 3}");
  EXPECT_EQ(Run({"import", broken.string(), "-o", output.string()}), 2);
  EXPECT_EQ(err_.str(), "gvedl: " + broken.string() + ": tracks: expected a Stack of tracks\n");
  EXPECT_EQ(ReadWholeFile(output), "old contents");
  // Just kept.json and broken.otio: the failed run left no partial or temporary file beside them.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);

  fs::path input = Write("short.otio", kTimeline);
  // The folders "no/such" do not exist, and import does not make them.
  EXPECT_EQ(Run({"import", input.string(), "-o", (dir_ / "no" / "such" / "p.json").string()}), 3);
  EXPECT_NE(err_.str().find("cannot create"), std::string::npos) << err_.str();
}

TEST_F(ImportCommand, TheReaderComesFromTheExtensionOrFrom) {
  fs::path text = Write("cut.txt", kTimeline);
  EXPECT_EQ(Run({"import", text.string(), "-o", "-"}), 2);
  EXPECT_NE(err_.str().find("the extension does not tell what the file holds"), std::string::npos);
  EXPECT_EQ(Run({"import", text.string(), "-o", "-", "--from", "otio"}), 0) << err_.str();
  // The file's text is a good timeline, so the refusal comes from the name "xml", which is not
  // among the formats --from takes.
  EXPECT_EQ(Run({"import", text.string(), "-o", "-", "--from", "xml"}), 2);
  fs::path project = Write("p.json", "{}");
  EXPECT_EQ(Run({"import", project.string(), "-o", "-"}), 2);
  EXPECT_NE(err_.str().find("is a project already"), std::string::npos);
}

TEST_F(ImportCommand, ExportReadsTimelinesWithTheirDefaults) {
  fs::path input = Write("short.otio", kTimeline);
  fs::path edl = dir_ / "OUT.EDL";
  // The settings folder lies inside the test folder and has no remembered choices, so the
  // timeline's own drop-frame mode decides the labels.
  ASSERT_EQ(Run({"export", input.string(), "-o", edl.string(), "--b-reel-output", (dir_ / "B").string(),
                 "--settings", (dir_ / "settings").string()}),
            0)
      << err_.str();
  std::string list = ReadWholeFile(edl);
  EXPECT_NE(list.find("\r\nSHORT\r\n"), std::string::npos) << list;  // the title is the timeline's name
  // The clip's 30 frames last one second, hence the record out at 01:00:01;00.
  EXPECT_NE(list.find("01:00:00;00 01:00:01;00"), std::string::npos) << list;  // its start, drop frame
  EXPECT_EQ(Run({"export", input.string(), "-o", edl.string(), "--frame-rate", "29"}), 2);
  fs::path strict = dir_ / "STRICT.EDL";
  EXPECT_EQ(
      Run({"export", input.string(), "-o", strict.string(), "--strict", "--settings", (dir_ / "s").string()}),
      2);  // the marker's warning is an error here (printed on the process's standard error)
  EXPECT_FALSE(fs::exists(strict));
}

}  // namespace
