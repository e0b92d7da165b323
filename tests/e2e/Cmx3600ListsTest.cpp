// CMX 3600 lists through the real gvedl: every cut, dissolve and wipe of a
// list keeps its source and record times in the GVG list, which gvedl check
// finds clean; and a list read at a rate it was not made for is refused at
// its first line that does not fit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/import/Cmx3600Lines.h"
#include "tests/support/GvedlRun.h"
#include "tests/support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

/// A folder of its own, where gvedl also keeps its remembered choices (never
/// in the user's own settings).
class Cmx3600Lists : public WorkFolderTest {
 protected:
  void SetUp() override {
    WorkFolderTest::SetUp();
    ::setenv("GVEDL_SETTINGS", (work / "settings").c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("GVEDL_SETTINGS");
    WorkFolderTest::TearDown();
  }
  GvedlRun Run(const std::string& args) const { return RunGvedl(GVEDL_BINARY, work, args); }

  /// Calls `visit(name, list, args)` for each end-to-end case whose input is a
  /// CMX list, each as on a first run (no remembered choices: the list's own
  /// frame-count mode stands), with the case's arguments on one line.
  template <typename Visit>
  void ForEachCmxCase(const fs::path& root, Visit visit) {
    for (const std::string& name : ImportCases(root)) {
      fs::path input = CaseInput(root / name);
      if (input.extension() != ".edl") continue;
      fs::remove_all(work / "settings");
      std::string args = ReadWholeFile(root / name / "args");
      args.erase(std::remove(args.begin(), args.end(), '\n'), args.end());
      visit(name, input, args);
    }
  }
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

/// One line of a CMX list that the GVG list must show with its times.
struct Kept {
  int line;
  CmxEventFields fields;
  bool hasSpeed;  // an M2 line applies: the GVG source out is the source in plus the record length
};

bool Overlaps(const CmxEventFields& a, const CmxEventFields& b) {
  return a.times[2] < b.times[3] && b.times[2] < a.times[3];  // same-width time codes compare as text
}

/// The cuts, dissolves and wipes of a list, with their outgoing lines; lines
/// that a later event covers in part are not kept as they are.
std::vector<Kept> KeptLines(const std::string& list) {
  std::vector<Kept> kept;
  std::vector<CmxEventFields> later;
  std::vector<std::string_view> lines = CmxLinesOf(list);
  for (size_t i = 0; i < lines.size(); ++i) {
    CmxLine line = ReadCmxLine(std::string(lines[i]));
    if (line.kind == CmxLineKind::kSpeed && !kept.empty()) kept.back().hasSpeed = true;
    if (line.kind != CmxLineKind::kEvent) continue;
    // Audio past the fourth channel alone has no place in the GVG list.
    if (CmxNumberedAudio(line.event.channels) > 4 && !line.event.channels.ends_with("/V")) continue;
    const std::string& code = line.event.transition;
    bool transition = code == "D" || code[0] == 'W';
    bool zeroLength = line.event.times[2] == line.event.times[3];
    if (code == "C" || transition) kept.push_back({static_cast<int>(i) + 1, line.event, false});
    if (code == "C" && zeroLength) {
      CmxLine next = i + 1 < lines.size() ? ReadCmxLine(std::string(lines[i + 1])) : CmxLine{};
      bool outgoing = next.kind == CmxLineKind::kEvent &&
                      (next.event.transition == "D" || next.event.transition[0] == 'W');
      if (!outgoing) kept.pop_back();
    }
  }
  std::vector<Kept> uncovered;
  for (size_t i = 0; i < kept.size(); ++i) {
    bool covered = false;
    for (size_t j = i + 1; j < kept.size(); ++j) {
      bool sameEvent = kept[j].fields.number == kept[i].fields.number;
      if (!sameEvent && Overlaps(kept[i].fields, kept[j].fields)) covered = true;
    }
    if (!covered) uncovered.push_back(kept[i]);
  }
  return uncovered;
}

std::string GvgReel(const std::string& reel) {
  std::string upper = reel.substr(0, 6);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper == "BL" || upper == "BLK" ? "BLK" : upper;
}

std::string Field(const std::string& line, size_t column, size_t width) {
  std::string field = line.size() >= column - 1 + width ? line.substr(column - 1, width) : "";
  while (!field.empty() && field.back() == ' ') field.pop_back();
  return field;
}

/// The rate the export read the list at, as --frame-rate for the checker:
/// the case's own, else the one the export found; empty at the default 30.
std::string FrameRateOption(const std::string& args, const std::string& err) {
  size_t at = args.find("--frame-rate ");
  if (at != std::string::npos) return args.substr(at, 15);
  const std::string kFound = "gvedl: frame rate ";
  at = err.find(kFound);
  return at == std::string::npos ? "" : "--frame-rate " + err.substr(at + kFound.size(), 2);
}

TEST_F(Cmx3600Lists, CutsDissolvesAndWipesKeepTheirTimes) {
  fs::path root = fs::path(GVEDL_TEST_DATA) / "e2e";
  int checked = 0;
  ForEachCmxCase(root, [&](const std::string& name, const fs::path& input, const std::string& args) {
    GvedlRun run = Run("export '" + input.string() + "' -o OUT.EDL " + args);
    ASSERT_EQ(run.status, 0) << name << ": " << run.err;
    // Every list it writes reads clean to the GVG list checker.
    GvedlRun check = Run("check OUT.EDL " + FrameRateOption(args, run.err));
    EXPECT_EQ(check.status, 0) << name << ": " << check.out << check.err;
    // A list re-timed from twice the rate shows other times than it has.
    if (run.err.find("every time halved") != std::string::npos) return;
    std::vector<std::string> gvg = Lines(ReadWholeFile(work / "OUT.EDL"));
    for (const Kept& cmx : KeptLines(ReadWholeFile(input))) {
      const CmxEventFields& f = cmx.fields;
      // A reel of six characters or fewer shows as it is; a longer one, and
      // AX (a file-based clip), as whatever unique reel it was given (the
      // reel table says which).
      std::string reel = GvgReel(f.reel);
      bool anyReel = (f.reel.size() > 6 || reel == "AX") && reel != "BLK";
      auto shown = std::find_if(gvg.begin(), gvg.end(), [&](const std::string& line) {
        return (anyReel || Field(line, 6, 6) == reel) && Field(line, 54, 11) == f.times[2] &&
               Field(line, 66, 11) == f.times[3];
      });
      ASSERT_NE(shown, gvg.end()) << name << " line " << cmx.line << ": no GVG line of reel " << reel
                                  << " from " << f.times[2] << " to " << f.times[3];
      if (reel == "BLK") continue;  // black has no source of its own
      EXPECT_EQ(Field(*shown, 29, 11), f.times[0]) << name << " line " << cmx.line;
      if (!cmx.hasSpeed) {
        EXPECT_EQ(Field(*shown, 41, 11), f.times[1]) << name << " line " << cmx.line;
      }
      ++checked;
    }
  });
  EXPECT_GT(checked, 0);
}

// `gvedl import` writes the project that `gvedl export` converts: exported
// with the start time import names, it gives the list's own EDL.
TEST_F(Cmx3600Lists, ImportedProjectsExportTheSameEdl) {
  fs::path root = fs::path(GVEDL_TEST_DATA) / "e2e";
  ForEachCmxCase(root, [&](const std::string& name, const fs::path& input, const std::string& args) {
    // The frame rate is the import's (given, else found alike by both); the case's other options are the
    // export's.
    std::string rate = FrameRateOption(args, "");
    std::string exportArgs = args;
    if (!rate.empty()) exportArgs.erase(exportArgs.find(rate), rate.size());
    GvedlRun imported = Run("import '" + input.string() + "' -o project.json " + rate);
    ASSERT_EQ(imported.status, 0) << name << ": " << imported.err;
    // The project has no place for the list's start: import says what to give.
    const std::string kHint = "export the project with ";
    // A list at the default start and rate needs no advice.
    size_t hint = imported.err.find(kHint);
    std::string advised;
    if (hint != std::string::npos) {
      hint += kHint.size();
      advised = imported.err.substr(hint, imported.err.find('\n', hint) - hint);
    }
    std::string options;
    std::istringstream words(advised);
    // An --audio of the case's own wins over the one the import suggests.
    bool ownAudio = exportArgs.find("--audio ") != std::string::npos;
    for (std::string word; words >> word;) {
      if (ownAudio && word == "--audio") {
        words >> word;
        continue;
      }
      options += " '" + word + "'";
    }
    GvedlRun exported = Run("export project.json -o OUT.EDL" + options + " " + exportArgs);
    ASSERT_EQ(exported.status, 0) << name << ": " << exported.err;
    EXPECT_TRUE(ReadWholeFile(work / "OUT.EDL") == ReadWholeFile(root / name / "expected.edl")) << name;
  });
}

// The list's first record in is only the default start and its title only
// the default title.
TEST_F(Cmx3600Lists, StartAndTitleGivenWin) {
  fs::path list = fs::path(GVEDL_TEST_DATA) / "e2e" / "cmx_cuts_30" / "list.edl";
  GvedlRun run = Run("export '" + list.string() + "' -o OUT.EDL --start 10:00:00:00 --title OTHER");
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<std::string> lines = Lines(ReadWholeFile(work / "OUT.EDL"));
  ASSERT_GT(lines.size(), 5u);
  EXPECT_EQ(lines[1], "OTHER\r");
  EXPECT_EQ(Field(lines[5], 54, 11), "10:00:00:00");
  EXPECT_EQ(Field(lines[5], 29, 11), "00:10:10:00");
}

// Without --frame-rate the rate is the list's own; where what the list shows
// contradicts itself, or it was made at 50 or 60, the export is refused with
// the lines that tell, and how to read it.
TEST_F(Cmx3600Lists, ARateTheListCannotHaveIsRefusedWithWhatToGive) {
  fs::path data = fs::path(GVEDL_TEST_DATA);
  fs::path contradicted = data / "cmx" / "rate_contradicted.edl";
  fs::path sixty = data / "e2e" / "cmx_rate_retimed" / "list.edl";
  const struct {
    fs::path list;
    std::string args;
    std::string err;
  } kCases[] = {
      {contradicted, "",
       ": the list's frame rate contradicts itself: line 2 has source and record lengths that agree at 25 "
       "only, but line 3 has frame 27 (30 only); give --frame-rate\n"},
      {sixty, "--frame-rate auto",
       ": line 2 has frame 40: the list was made at 50, 59.94 or 60 frames per second; --frame-rate 25 (from "
       "50) or --frame-rate 30 (from 59.94 or 60) reads it with every time halved\n"},
  };
  for (const auto& c : kCases) {
    GvedlRun run = Run("export '" + c.list.string() + "' -o OUT.EDL " + c.args);
    EXPECT_EQ(run.status, 2) << c.list;
    EXPECT_EQ(run.err, "gvedl: " + c.list.string() + c.err);
    EXPECT_FALSE(fs::exists(work / "OUT.EDL"));
  }
  // A rate given is read as it stands, as before.
  EXPECT_EQ(Run("export '" + contradicted.string() + "' -o OUT.EDL --frame-rate 30").status, 0);
  // Import says how it found the rate; the project holds it.
  GvedlRun imported =
      Run("import '" + (data / "e2e" / "cmx_rate_found" / "list.edl").string() + "' -o project.json");
  ASSERT_EQ(imported.status, 0) << imported.err;
  EXPECT_NE(imported.err.find("gvedl: frame rate 25 found from the list (line 3 has source and record "
                              "lengths that agree at 25 only)\n"),
            std::string::npos)
      << imported.err;
  EXPECT_NE(ReadWholeFile(work / "project.json").find("\"frameRate\": 25"), std::string::npos);
}

TEST_F(Cmx3600Lists, AListReadAtARateItWasNotMadeForIsRefused) {
  fs::path list = fs::path(GVEDL_TEST_DATA) / "cmx" / "thirty_fps.edl";
  GvedlRun run = Run("export '" + list.string() + "' --frame-rate 24 -o OUT.EDL");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err,
            "gvedl: " + list.string() +
                ":6: time code 00:00:12:25 has frame 25, at or above the rate of 24 frames per second "
                "(see --frame-rate)\n");
  EXPECT_FALSE(fs::exists(work / "OUT.EDL"));
  GvedlRun thirty = Run("export '" + list.string() + "' --frame-rate 30 -o OUT.EDL");
  EXPECT_EQ(thirty.status, 0) << thirty.err;
}

}  // namespace
