/*
 * Runs the whole conversion from a JSON project to EDL text and checks two things: the order in
 * which it reads the project's chunks, and how it fills the timeline where video tracks are
 * absent. The order is observed through a host that logs every chunk lookup before passing it on.
 * The other tests use the plain test host and compare only the numbered event lines.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "module/export/Conversion.h"
#include "module/export/ExportEntry.h"
#include "tests/support/ProjectFixture.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestFolder.h"
#include "tests/support/TestHost.h"

namespace fs = std::filesystem;

namespace {

/// Records every chunk lookup as "TAG id index", in order.
class LookupRecordingHost : public TestHost {
 public:
  std::vector<std::string> lookups;
  ChunkRef FindChunk(ChunkTag tag, int32_t id, int32_t index, ChunkRef parent) override {
    // The tag is built from exactly four characters, so it needs no terminator. The lookup is
    // logged before it is forwarded, so searches that find nothing are recorded too.
    lookups.push_back(std::string(tag.chars, 4) + " " + std::to_string(id) + " " + std::to_string(index));
    return TestHost::FindChunk(tag, id, index, parent);
  }
  /// Position of the first lookup that starts with `prefix`, or -1.
  long First(const std::string& prefix) const {
    auto found = std::find_if(lookups.begin(), lookups.end(),
                              [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    return found == lookups.end() ? -1 : found - lookups.begin();
  }
};

/// Converts the project to EDL text with a few fixed choices.
std::string Convert(TestHost& host, LoadedProject& project) {
  ExportSettings settings{};
  // At 30 frames per second, 108000 frames are one hour, so record times start at 01:00:00:00.
  settings.startTime = TimeRecord{108000, 0, 30};
  std::strcpy(settings.title, "T");
  settings.levelNotes = kLevelNotesNone;
  settings.audioProcessing = kAudioSeparately;
  return ConvertedEdl(host, project, settings, "conversion");
}

/// The event lines of an EDL (those that begin with an event number).
std::vector<std::string> EventLines(const std::string& edl) {
  std::vector<std::string> lines;
  std::istringstream in(edl);
  for (std::string line; std::getline(in, line);) {
    // The cast matters because isdigit is undefined for negative char values. Cutting at 80
    // characters also drops the carriage return that getline leaves at the end.
    if (line.size() > 4 && std::isdigit(static_cast<unsigned char>(line[0])))
      lines.push_back(line.substr(0, 80));
  }
  return lines;
}

TEST(RunConversion, ReadsAndBuildsInItsFixedOrder) {
  LookupRecordingHost host;
  // The tracks are listed from the highest id to the lowest, so a conversion that simply followed
  // the project's own order would fail the check.
  LoadedProject project = LoadTestProject(R"({"frameRate": 30,
    "files": [{"id": 1, "reel": "A", "module": "Dissolve.fx"}],
    "clips": [{"id": 1, "file": 1, "in": 0}],
    "tracks": [
      {"id": 6, "type": "audio", "items": [{"clip": 1, "start": 0, "end": 50}]},
      {"id": 4, "type": "superimpose", "items": [{"clip": 1, "start": 60, "end": 90}]},
      {"id": 3, "type": "transition", "items": [{"clip": 1, "start": 40, "end": 50,
        "effect": {"code": "DISS", "toVideoA": false}}]},
      {"id": 1, "type": "video", "items": [{"clip": 1, "start": 40, "end": 100}]},
      {"id": 0, "type": "video", "items": [{"clip": 1, "start": 0, "end": 50}]}]})");
  Convert(host, project);
  // The top chunks, the reel table, the survey, then the tracks by id and kind.
  std::vector<long> order = {host.First("TRKB"),      host.First("CLPB"),      host.First("FILB"),
                             host.First("FILE"),      host.First("TRAK -1"),   host.First("TRAK 0 -1"),
                             host.First("TRAK 1 -1"), host.First("TRAK 3 -1"), host.First("RBND"),
                             host.First("AMAP"),      host.First("DOSF")};
  // A lookup that never happened gives -1, and a -1 at the front would still count as sorted, so
  // presence is checked separately.
  for (long position : order) EXPECT_GE(position, 0) << ::testing::PrintToString(host.lookups);
  EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
  // Superimpose curves are read before any audio track is; audio curves after.
  long firstAudioCurve = -1;
  // Looks for the first curve read after audio work has begun. If there was no AMAP lookup the
  // loop does not run, both values stay -1 and the check below fails.
  for (long i = host.First("AMAP"); i >= 0 && i < static_cast<long>(host.lookups.size()); ++i) {
    if (host.lookups[static_cast<size_t>(i)].rfind("RBND", 0) == 0) {
      firstAudioCurve = i;
      break;
    }
  }
  EXPECT_GT(firstAudioCurve, host.First("AMAP"));
  EXPECT_EQ(host.Memory().LiveBlocks(), 0);
}

TEST(RunConversion, WithoutTracksTheMainListIsOneGap) {
  TestHost host;
  // With no clips, the timeline end alone sets the length: 60 frames become two seconds of black.
  LoadedProject project = LoadTestProject(R"({"frameRate": 30, "timelineEnd": 60})");
  EXPECT_EQ(EventLines(Convert(host, project)),
            std::vector<std::string>{
                "0001 BLK    V      C        00:00:00:00 00:00:02:00  01:00:00:00 01:00:02:00    "});
}

TEST(RunConversion, WithoutTrackBVideoAIsLaidOverTheGap) {
  TestHost host;
  // The clip covers frames 30 to 60, so the first second stays black. Its source starts at the
  // file's own timecode, 00:00:10:00, and nothing follows the clip.
  LoadedProject project = LoadTestProject(R"({"frameRate": 30,
    "files": [{"id": 1, "reel": "A", "timecode": "00:00:10:00"}],
    "clips": [{"id": 1, "file": 1, "in": 0}],
    "tracks": [{"id": 0, "type": "video", "items": [{"clip": 1, "start": 30, "end": 60}]}]})");
  EXPECT_EQ(EventLines(Convert(host, project)),
            (std::vector<std::string>{
                "0001 BLK    V      C        00:00:00:00 00:00:01:00  01:00:00:00 01:00:01:00    ",
                "0002 A      V      C        00:00:10:00 00:00:11:00  01:00:01:00 01:00:02:00    "}));
}

}  // namespace
