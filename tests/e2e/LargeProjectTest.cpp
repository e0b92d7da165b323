// Projects at the loader's limits export in full: the event pool grows with
// what a project needs, however many events its keys split into.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TestFiles.h"
#include "tests/support/TestFolder.h"

namespace fs = std::filesystem;

namespace {

/// 100 superimpose tracks over one 2000-frame clip, stacked: key k starts at
/// frame 10 + k, ends at 1000 - k, and fades in and out over 10 frames.
std::string HundredStackedKeys() {
  std::ostringstream json;
  json << R"({"name": "keys", "frameRate": 30, "files": [{"id": 1, "reel": "A", "timecode": "00:00:00:00"},
      {"id": 2, "reel": "K", "timecode": "00:00:00:00"}], "clips": [{"id": 1, "file": 1, "in": 0},
      {"id": 2, "file": 2, "in": 0}], "tracks": [{"id": 0, "type": "video", "items": [
      {"clip": 1, "start": 0, "end": 2000}]})";
  for (int k = 0; k < 100; ++k) {
    int length = 990 - 2 * k;
    json << R"(, {"id": )" << 10 + k << R"(, "type": "superimpose", "items": [{"clip": 2, "start": )"
         << 10 + k << R"(, "end": )" << 1000 - k
         << R"(, "keyType": 1, "curve": {"max": 10, "points": [[0, 0], [5, 10], [)" << length - 10
         << ", 10], [" << length << ", 0]]}}]}";
  }
  json << "]}";
  return json.str();
}

TEST(LargeProject, HundredStackedKeysExportInFull) {
  fs::path work = FreshTestFolder("large");
  std::ofstream(work / "keys.json") << HundredStackedKeys();
  std::string command = "cd '" + work.string() + "' && '" + GVEDL_BINARY +
                        "' export keys.json -o KEYS.EDL -q --settings settings 2> stderr.txt";
  int raw = std::system(command.c_str());
  std::string errors = ReadWholeFile(work / "stderr.txt");
  ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << errors;
  // No Out of Memory, no warning but what one key at a time cannot carry of
  // a hundred: the keys beneath, and the fades the higher keys cut short.
  std::istringstream said(errors);
  for (std::string line; std::getline(said, line);) {
    bool carried = line.find(": layer not carried: ") != std::string::npos ||
                   line.find(": transition changed: the timeline has a key fade") != std::string::npos ||
                   line.find(" more like these (") != std::string::npos;
    EXPECT_TRUE(line.starts_with("gvedl: warning: ") && carried) << line;
  }

  // Every event, numbered without a gap, its record times running on from
  // the last event's, from the start to the clip's end: the 201 events of
  // a list with nothing left out.
  std::string edl = ReadWholeFile(work / "KEYS.EDL");
  int expected = 1;
  std::string recordEnd = "01:00:00:00";
  std::istringstream lines(edl);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::vector<std::string> words{std::istream_iterator<std::string>(fields), {}};
    // An event's first line: its number, reel A, video, then times ending in record in and out.
    if (words.size() < 7 || words[1] != "A" || words[0].size() != 4 ||
        !std::isdigit(static_cast<unsigned char>(words[0][0])))
      continue;
    EXPECT_EQ(std::stoi(words[0]), expected);
    EXPECT_EQ(words[words.size() - 2], recordEnd) << "event " << expected;
    recordEnd = words.back();
    ++expected;
  }
  EXPECT_EQ(expected - 1, 201);
  EXPECT_EQ(recordEnd, "01:01:06:20");
  // Where all hundred are on, the top key shows and 99 are hidden beneath.
  EXPECT_NE(edl.find("\r\n* 099 PEGS, 099 SLVS\r\n"), std::string::npos);
  fs::remove_all(work);
}

}  // namespace
