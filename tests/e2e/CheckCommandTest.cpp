// `gvedl check` as a user runs it: on hand-made broken lists (one fault
// each, under tests/data/lists/), on the bundled example, and on what gvedl
// writes for generated projects, which must be clean.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/GvedlRun.h"
#include "tests/support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

const fs::path kLists = fs::path(GVEDL_TEST_DATA) / "lists";

// Runs gvedl in the work folder that WorkFolderTest provides, so tests can pass bare names for the
// files they put there.
class CheckCommandTest : public WorkFolderTest {
 protected:
  GvedlRun Run(const std::string& args) { return RunGvedl(GVEDL_BINARY, work, args); }
};

/// The LINE:COLUMN of each problem line that `check` printed for `file`.
std::set<std::string> PlacesIn(const std::string& out, const std::string& file) {
  std::set<std::string> places;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(file + ":", 0) != 0) continue;
    std::string rest = line.substr(file.size() + 1);
    // For a rest such as "9:12: text" this finds the colon after 12. With no colon at all, npos +
    // 1 wraps to 0 and the search fails again, so rest[0] below is not read.
    size_t second = rest.find(':', rest.find(':') + 1);
    // The summary line begins with the file's name too, but goes on with a space instead of a
    // digit, so it is passed over.
    if (second != std::string::npos && std::isdigit(static_cast<unsigned char>(rest[0]))) {
      places.insert(rest.substr(0, second));
    }
  }
  return places;
}

// Each list holds the faults it is named after, at places worked out from
// how it was made (the heading takes lines 1 to 5).
TEST_F(CheckCommandTest, NamesTheLineAndColumnOfEachFault) {
  const struct {
    const char* list;
    std::set<std::string> places;
    const char* says;  // in the first problem's text
  } kCases[] = {
      {"shifted_column", {"9:12"}, "not in its columns"},
      {"long_line", {"9:81"}, "more than 80"},
      {"lf_line_end", {"7:81"}, "not CR LF"},
      {"non_ascii", {"9:22"}, "0xE9 is outside 7-bit ASCII"},
      {"number_out_of_order", {"8:1"}, "0002 out of order"},
      {"number_past_9999", {"7:1"}, "9999"},
      {"frames_at_rate", {"8:50"}, "frames 30 at or above the rate of 30"},
      {"drop_label", {"6:75"}, "drop-frame label that does not exist"},
      {"source_length", {"8:41"}, "the source runs 180 frames, the record 150"},
      {"transition_longer", {"8:25"}, "200 frames is longer than its event (150 frames)"},
      {"transition_above_255", {"8:25"}, "durations end at 255"},
      {"key_without_kb", {"7:20"}, "without its K B"},
      {"key_source_length", {"7:41"}, "the source runs 120 frames, the record 90"},
      {"key_out_longer", {"7:25"}, "a key fade of 90 frames is longer than its event (60 frames)"},
      {"outgoing_length", {"7:54"}, "the outgoing line of event 0002 is not a cut of no length"},
      {"slv_flag", {"7:24"}, "the SLV record has \"1\" in column 24, not 0"},
      {"note_long", {"8:81"}, "more than 80"},
      {"peg_wrong_reel", {"7:22"}, "reel TAPE09, which event 0001 does not play"},
      {"slv_after_peg", {"8:1"}, "SLV record after the PEG"},
      {"slv_before_event", {"6:1"}, "before the first event"},
      {"record_backwards", {"7:54"}, "goes back before record in 01:00:05:00"},
      {"three_faults", {"7:12", "9:1", "9:66"}, "not in its columns"},
  };
  for (const auto& c : kCases) {
    std::string file = (kLists / (std::string(c.list) + ".edl")).string();
    GvedlRun run = Run("check '" + file + "'");
    EXPECT_EQ(run.status, 1) << c.list << "\n" << run.out << run.err;
    EXPECT_EQ(PlacesIn(run.out, file), c.places) << c.list << "\n" << run.out;
    size_t first = run.out.find('\n');
    EXPECT_NE(run.out.substr(0, first).find(c.says), std::string::npos) << c.list << "\n" << run.out;
    std::string counted = std::to_string(c.places.size()) + (c.places.size() == 1 ? " problem" : " problems");
    EXPECT_NE(run.out.find(counted), std::string::npos) << c.list << "\n" << run.out;
  }
}

TEST_F(CheckCommandTest, ACleanListExitsZero) {
  std::string file = (kLists / "clean.edl").string();
  GvedlRun run = Run("check '" + file + "'");
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_EQ(run.out, file +
                         ": no problems in 3 events at 30 frames per second (the default: the list fits more "
                         "than one rate)\n");
  EXPECT_EQ(run.err, "");
}

TEST_F(CheckCommandTest, AFileThatCannotBeReadExitsTwo) {
  // The second name is the work folder itself, which exists but cannot be read as a list.
  for (const char* list : {"missing.edl", "."}) {
    GvedlRun run = Run(std::string("check ") + list);
    EXPECT_EQ(run.status, 2) << list;
    EXPECT_NE(run.err.find(std::string("cannot read ") + list + ": "), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
  }
  // The list is the clean one, so status 2 can only come from the rate.
  EXPECT_EQ(Run("check '" + (kLists / "clean.edl").string() + "' --frame-rate 29").status, 2);
}

// Frame 26 is a frame at 30 frames per second, and none at 25 or 24.
TEST_F(CheckCommandTest, TimesAreReadAtTheFrameRateGiven) {
  std::ofstream(work / "F.EDL", std::ios::binary)
      << "\r\nF\r\n\r\n0001 TAPE01 V      C        00:10:00:26 00:10:01:26  01:00:00:00 01:00:01:00    \r\n";
  EXPECT_EQ(Run("check F.EDL").status, 0);
  EXPECT_EQ(Run("check F.EDL --frame-rate 30").status, 0);
  for (const char* rate : {"25", "24"}) {
    GvedlRun run = Run(std::string("check F.EDL --frame-rate ") + rate);
    EXPECT_EQ(run.status, 1) << rate;
    // The source times begin at columns 29 and 41, and their frames nine columns on, at 38 and 50.
    // The record times end in frame 00, which fits any rate, so they add no places.
    EXPECT_EQ(PlacesIn(run.out, "F.EDL"), (std::set<std::string>{"4:38", "4:50"})) << run.out;
  }
}

TEST_F(CheckCommandTest, JsonListsTheEventsOfTheBundledExample) {
  // Two steps up from tests/data lead to the folder that holds examples.
  fs::path example = fs::path(GVEDL_TEST_DATA).parent_path().parent_path() / "examples" / "promo.json";
  ASSERT_EQ(Run("export '" + example.string() + "' -o PROMO.EDL --settings s").status, 0);
  GvedlRun run = Run("check PROMO.EDL --json");
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  nlohmann::json document = nlohmann::json::parse(run.out);
  EXPECT_EQ(document["file"], "PROMO.EDL");
  EXPECT_EQ(document["frameRate"], 30);
  EXPECT_TRUE(document["problems"].empty());
  const nlohmann::json& events = document["list"]["events"];
  // Stops the test here if events are missing, because indexing a const JSON array past its end is
  // undefined.
  ASSERT_EQ(events.size(), 7u) << run.out;
  EXPECT_EQ(events[0]["number"], 1);
  EXPECT_EQ(events[0]["reel"], "TAPE01");
  EXPECT_EQ(events[0]["channels"], "A12V");
  EXPECT_EQ(events[0]["sourceIn"], "00:10:10:00");
  EXPECT_EQ(events[0]["recordOut"], "01:00:05:00");
  EXPECT_TRUE(events[0]["duration"].is_null());
  EXPECT_EQ(events[3]["code"], "W003");
  EXPECT_EQ(events[3]["duration"], 20);
  EXPECT_EQ(events[3]["outgoing"]["reel"], "TAPE02");
  EXPECT_EQ(events[3]["outgoing"]["recordIn"], "01:00:10:00");
  EXPECT_EQ(events[4]["code"], "K B ");
  EXPECT_EQ(events[4]["key"]["reel"], "TAPE04");
  EXPECT_EQ(events[4]["key"]["duration"], 15);
}

/// A project of `clips` clips alternating between video A and B with a
/// dissolve or wipe at every change, keys that fade on a superimpose track,
/// clips at other speeds, reels with and without time code, and two audio
/// tracks with level curves.
std::string GeneratedProject(int clips, int rate = 30) {
  std::ostringstream p;
  p << R"({"name": "generated", "frameRate": )" << rate << R"(, "timelineEnd": )" << clips * 100 + 200 << R"(,
    "files": [{"id": 1, "reel": "TAPE01", "timecode": "00:10:00:00"},
              {"id": 2, "reel": "TAPE02", "timecode": "00:20:00)"
    << (rate == 30 ? ';' : ':') << R"(00"},
              {"id": 3, "reel": "TAPE03"}, {"id": 4, "reel": "KEY04", "timecode": "00:40:00:00"},
              {"id": 9, "module": "Dissolve.fx"}],
    "clips": [{"id": 1, "file": 1, "in": 0}, {"id": 2, "file": 2, "in": 100}, {"id": 3, "file": 3, "in": 0},
              {"id": 4, "file": 4, "in": 50}, {"id": 5, "file": 1, "in": 300, "speed": 50},
              {"id": 6, "file": 2, "in": 900, "speed": 200}, {"id": 9, "file": 9, "in": 0}],
    "tracks": [)";
  auto items = [&](int track, const std::string& extra, auto&& item) {
    p << R"({"id": )" << track << extra << R"(, "items": [)";
    bool first = true;
    for (int i = 0; i < clips; ++i) {
      std::string text = item(i);
      if (text.empty()) continue;
      p << (first ? "" : ",\n") << text;
      first = false;
    }
    p << "]}";
  };
  auto span = [](int start, int end) {
    return R"("start": )" + std::to_string(start) + R"(, "end": )" + std::to_string(end);
  };
  for (int track : {0, 1}) {
    items(track, R"(, "type": "video")", [&](int i) -> std::string {
      if (i % 2 != track) return "";
      int clip = i % 5 == 4 ? 5 + (i / 5) % 2 : i % 4 + 1;
      return R"({"clip": )" + std::to_string(clip) + ", " + span(i * 100, i * 100 + 130) + "}";
    });
    p << ",\n";
  }
  items(3, R"(, "type": "transition")", [&](int i) -> std::string {
    if (i == 0) return "";
    return R"({"clip": 9, )" + span(i * 100, i * 100 + 30) + R"(, "effect": {"code": ")" +
           (i % 3 == 0 ? "WI03" : "DISS") + R"(", "toVideoA": )" + (i % 2 == 0 ? "true" : "false") + "}}";
  });
  p << ",\n";
  items(4, R"(, "type": "superimpose")", [&](int i) -> std::string {
    if (i % 3 != 1) return "";
    return R"({"clip": 4, )" + span(i * 100 + 40, i * 100 + 90) +
           R"(, "keyType": 3, "curve": {"max": 10, "points": [[0, 0], [10, 10], [40, 10], [50, 0]]}})";
  });
  p << ",\n";
  items(6, R"(, "type": "audio", "channels": 3)", [&](int i) -> std::string {
    return R"({"clip": )" + std::to_string(i % 4 + 1) + ", " + span(i * 100, i * 100 + 100) +
           R"(, "curve": {"max": 20, "points": [[0, 10], [50, 15], [100, 10]]}})";
  });
  p << ",\n";
  items(7, R"(, "type": "audio", "channels": 4)", [&](int i) -> std::string {
    if (i % 2 != 0) return "";
    return R"({"clip": 3, )" + span(i * 100 + 20, i * 100 + 80) +
           R"(, "curve": {"max": 20, "points": [[0, 0], [30, 20], [60, 0]]}})";
  });
  p << "]}";
  return p.str();
}

// What gvedl writes is clean, whatever the options and the rate: the EDL
// and the separate B-reel list alike, checked without --frame-rate, the
// rate found from the list.
TEST_F(CheckCommandTest, EveryListGvedlWritesIsClean) {
  const char* kOptions[] = {
      "--audio follows --level-notes all --b-roll-inline",
      "--audio separately --level-notes audio --b-roll-file",
      "--audio at-end --drop-frame --level-notes keys --b-roll-file",
      "--audio follows --no-b-roll",
  };
  for (int rate : {30, 25, 24}) {
    std::ofstream(work / "generated.json") << GeneratedProject(40, rate);
    for (std::string options : kOptions) {
      bool dropFrame = options.find("--drop-frame") != std::string::npos;
      if (rate != 30 && dropFrame) continue;
      if (!dropFrame) options += " --no-drop-frame";
      fs::remove(work / "OUT.EDL");
      fs::remove(work / "OUT.BREEL");
      fs::remove_all(work / "s");  // each run from the defaults, not the last one's choices
      GvedlRun exported =
          Run("export generated.json -o OUT.EDL --b-reel-output OUT.BREEL --settings s " + options);
      ASSERT_EQ(exported.status, 0) << rate << " " << options << "\n" << exported.err;
      for (const char* list : {"OUT.EDL", "OUT.BREEL"}) {
        if (!fs::exists(work / list) || fs::file_size(work / list) == 0) continue;
        GvedlRun run = Run(std::string("check ") + list);
        EXPECT_EQ(run.status, 0) << rate << " " << options << " " << list << "\n" << run.out << run.err;
        // A B-reel list of one or two events may fit every rate alike; the EDL tells its own.
        if (std::string(list) == "OUT.BREEL") continue;
        std::string found = " at " + std::to_string(rate) + " frames per second (found from the list: ";
        EXPECT_NE(run.out.find(found), std::string::npos) << rate << " " << options << " " << list << "\n"
                                                          << run.out;
      }
    }
  }
}

/// The one line `check` or `picture` printed on standard error for `file`.
void ExpectRefusal(const GvedlRun& run, const std::string& file, const std::string& says) {
  EXPECT_EQ(run.status, 2) << file << "\n" << run.out << run.err;
  EXPECT_EQ(run.out, "") << file;
  EXPECT_EQ(run.err.rfind("gvedl: " + file + ": not a GVG list", 0), 0u) << run.err;
  EXPECT_NE(run.err.find(says), std::string::npos) << run.err;
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

// A file that has neither the heading nor an event line of a GVG list is
// refused, not passed as a list of no events; a CMX 3600 list is named as
// one, with the commands that read it. `picture` refuses it in the same words.
TEST_F(CheckCommandTest, AFileThatIsNoGvgListIsRefused) {
  const struct {
    const char* file;
    const char* bytes;
    const char* says;
  } kCases[] = {
      {"EMPTY.EDL", "", "the file is empty"},
      {"notes.txt", "shopping\neggs, milk\n\nand bread\n",
       "neither the GVG SUPER EDIT heading nor an event line"},
      {"TITLE.EDL", "\r\nJUST A TITLE\r\n", "neither the GVG SUPER EDIT heading nor an event line"},
      {"CR.EDL",
       "\rLIST\rGVG SUPER EDIT V4.X - V7.X FROM TALVO VELDRANE V4.01\rSMPTE FRAME CODE\r\r"
       "0001 TAPE01 V      C        00:10:00:00 00:10:05:00  01:00:00:00 01:00:05:00    \r",
       " as it stands: its lines end in CR alone"},
      {"project.json", "{\n  \"name\": \"promo\",\n  \"frameRate\": 30\n}\n", "neither the GVG"},
      {"CMX.EDL",
       "TITLE: CUT\r\nFCM: NON-DROP FRAME\r\n\r\n"
       "001  TAPE01   V     C        00:10:00:00 00:10:05:00 01:00:00:00 01:00:05:00\r\n",
       "but a CMX 3600 list: 'gvedl export CMX.EDL' writes it as one, 'gvedl convert CMX.EDL -o OUT.otio' "
       "converts it"},
  };
  for (const auto& c : kCases) {
    std::ofstream(work / c.file, std::ios::binary) << c.bytes;
    ExpectRefusal(Run(std::string("check ") + c.file), c.file, c.says);
    ExpectRefusal(Run(std::string("check --json ") + c.file), c.file, c.says);
    ExpectRefusal(Run(std::string("picture ") + c.file + " -o P.svg"), c.file, c.says);
    EXPECT_FALSE(fs::exists(work / "P.svg")) << c.file;
  }
}

// A list whose every line ends in LF alone is one problem, not one a line.
TEST_F(CheckCommandTest, AProblemOfEveryLineIsSaidOnce) {
  std::string list = ReadWholeFile(kLists / "clean.edl");
  std::string lf;
  for (char c : list) {
    if (c != '\r') lf += c;
  }
  std::ofstream(work / "LF.EDL", std::ios::binary) << lf;
  GvedlRun run = Run("check LF.EDL");
  EXPECT_EQ(run.status, 1) << run.out << run.err;
  EXPECT_EQ(run.out.substr(0, run.out.find('\n')),
            "LF.EDL:1:1: every line ends in a line feed alone, not CR LF");
  EXPECT_NE(run.out.find("\nLF.EDL: 1 problem in 3 events at 30"), std::string::npos) << run.out;
}

// The rate is found from the list (frame 26 exists only at 30), said in the
// verdict and in the JSON; --frame-rate overrides it.
TEST_F(CheckCommandTest, TheVerdictSaysTheRate) {
  std::ofstream(work / "F.EDL", std::ios::binary)
      << "\r\nF\r\n\r\n0001 TAPE01 V      C        00:10:00:26 00:10:01:26  01:00:00:00 01:00:01:00    \r\n";
  EXPECT_EQ(
      Run("check F.EDL").out,
      "F.EDL: no problems in 1 event at 30 frames per second (found from the list: line 4 has frame 26)\n");
  EXPECT_EQ(Run("check F.EDL --frame-rate 30").out,
            "F.EDL: no problems in 1 event at 30 frames per second (given)\n");
  nlohmann::json document = nlohmann::json::parse(Run("check F.EDL --json").out);
  EXPECT_EQ(document["frameRate"], 30);
  EXPECT_EQ(document["frameRateFrom"], "found from the list: line 4 has frame 26");
}

}  // namespace
