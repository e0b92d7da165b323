// The picture as a person sees it: `gvedl picture` draws end-to-end cases'
// lists, a real SVG renderer (and a real browser, for the page) turns them
// into pixels, and the pixels show the machines' lanes, the transitions
// across them, the key's fade and the rows of a long list where they belong.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "app/lists/ListPicture.h"
#include "app/lists/ReadGvgList.h"
#include "app/lists/ReadPictureView.h"
#include "app/lists/ReelColours.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestFolder.h"

namespace fs = std::filesystem;

namespace {

const std::string kData = GVEDL_TEST_DATA;
constexpr int64_t kOneHour = 108000;  // 01:00:00:00 at 30 fps

/// Output of a shell command, and its exit status.
struct Ran {
  // Stays -1 when the pipe cannot be opened, so a check for 0 fails. Otherwise it is the raw wait
  // status from pclose: comparing it with 0 works directly, but an exact exit code has to go
  // through WEXITSTATUS.
  int status = -1;
  std::string output;
};

// The pipe carries standard output only, which is why callers append 2>&1 when they want error
// messages in `output` as well.
Ran RunShell(const std::string& command) {
  Ran ran;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return ran;
  char buffer[4096];
  // Appends by byte count, not as a C string, so a zero byte in the output does not cut it short.
  // A read of 0 bytes ends the loop.
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) ran.output.append(buffer, n);
  // pclose waits for the shell to end. It comes after the pipe is drained, because closing earlier
  // could break a command that is still writing.
  ran.status = ::pclose(pipe);
  return ran;
}

std::string CaseList(const std::string& name) { return kData + "/e2e/" + name + "/expected.edl"; }

/// Near black: the hatching of a transition, an outline.
bool IsDark(const std::string& colour) {
  auto channel = [&](size_t at) { return std::stoi(colour.substr(at, 2), nullptr, 16); };
  return channel(1) < 80 && channel(3) < 80 && channel(5) < 80;
}

class PictureTest : public testing::Test {
 protected:
  void SetUp() override {
    if (RunShell("command -v rsvg-convert xmllint >/dev/null 2>&1").status != 0) {
      GTEST_SKIP() << "rsvg-convert and xmllint are installed by scripts/install-deps.sh";
    }
    work = FreshTestFolder("picture");
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(work);
  }

  /// Draws `list` with the real command (and `options`, as --range and
  /// --row) and renders it; the geometry it was drawn with, for finding
  /// places in the image.
  PictureGeometry Render(const std::string& list, const std::string& options = "",
                         const std::optional<std::string>& range = {},
                         const std::optional<std::string>& row = {}) {
    svg = (work / "picture.svg").string();
    png = (work / "picture.png").string();
    Ran drawn =
        RunShell(std::string(GVEDL_BINARY) + " picture '" + list + "' -o '" + svg + "' " + options + " 2>&1");
    EXPECT_EQ(drawn.status, 0) << drawn.output;
    Ran wellFormed = RunShell("xmllint --noout '" + svg + "' 2>&1");
    EXPECT_EQ(wellFormed.status, 0) << wellFormed.output;
    Ran rendered = RunShell("rsvg-convert -f png -o '" + png + "' '" + svg + "' 2>&1");
    EXPECT_EQ(rendered.status, 0) << rendered.output;
    layout = LayOutPicture(ReadGvgList(ReadWholeFile(list), 30).list);
    Result<PictureView> view = ReadPictureView(range, row, 30);
    EXPECT_TRUE(Succeeded(view));
    return GeometryOf(layout, Succeeded(view) ? std::get<PictureView>(view) : PictureView{});
  }

  /// The colours (#RRGGBB) of `image` at `points` (x, y).
  std::vector<std::string> Pixels(const std::vector<std::pair<double, double>>& points,
                                  std::string image = "") {
    std::string command =
        "python3 '" + kData + "/tools/png_pixels.py' '" + (image.empty() ? png : image) + "'";
    for (auto [x, y] : points) {
      command += " " + std::to_string(static_cast<int>(std::floor(x))) + " " +
                 std::to_string(static_cast<int>(std::floor(y)));
    }
    Ran ran = RunShell(command + " 2>&1");
    EXPECT_EQ(ran.status, 0) << ran.output;
    std::vector<std::string> colours;
    for (size_t at = 0; at + 7 <= ran.output.size(); at += 8) colours.push_back(ran.output.substr(at, 7));
    EXPECT_EQ(colours.size(), points.size()) << ran.output;
    return colours;
  }

  /// The colours down the lower half of a lane at `frame`, below its labels.
  std::vector<std::string> LowerLane(const PictureGeometry& at, PictureLane lane, int64_t frame) {
    double top = at.LaneTop(lane, at.RowOf(frame));
    std::vector<std::pair<double, double>> column;
    for (double y = top + PictureGeometry::kLaneHeight / 2; y < top + PictureGeometry::kLaneHeight - 1; ++y)
      column.push_back({at.X(frame) + 0.5, y});
    return Pixels(column);
  }

  /// The colour one pixel down into a lane at `frame`, right of it.
  std::string InLane(const PictureGeometry& at, PictureLane lane, int64_t frame) {
    return Pixels({{at.X(frame) + 1, at.LaneTop(lane, at.RowOf(frame)) + PictureGeometry::kLaneHeight - 4}})
        .at(0);
  }

  std::string ColourOf(const std::string& reel) const {
    std::vector<ReelColour> colours = ColourReels(layout.reels, layout.reelFrames);
    for (size_t i = 0; i < layout.reels.size(); ++i) {
      if (layout.reels[i] == reel) return colours[i].fill;
    }
    return "none";
  }

  fs::path work;
  std::string svg, png;
  PictureLayout layout;
};

TEST_F(PictureTest, EventsPlayOnMachinesAAndBAndTransitionsCrossBetweenThem) {
  PictureGeometry at = Render(CaseList("dissolve_wipe"));
  // 0001 cuts on A, 0002 dissolves from A to B, 0003 wipes from B back to A.
  const PictureCrossing& dissolve = layout.crossings.at(0);
  const PictureCrossing& wipe = layout.crossings.at(1);
  const std::string kBackground = "#EEEEEE";
  std::string one = ColourOf("TAPE01"), two = ColourOf("TAPE02"), three = ColourOf("TAPE03");
  ASSERT_NE(one, two);
  EXPECT_EQ(InLane(at, PictureLane::kVideoA, dissolve.start - 20), one);
  EXPECT_EQ(InLane(at, PictureLane::kVideoB, dissolve.start - 20), kBackground);
  EXPECT_EQ(InLane(at, PictureLane::kVideoA, dissolve.end + 15), kBackground);
  EXPECT_EQ(InLane(at, PictureLane::kVideoB, dissolve.end + 15), two);
  EXPECT_EQ(InLane(at, PictureLane::kVideoA, wipe.end + 15), three);
  EXPECT_EQ(InLane(at, PictureLane::kVideoB, wipe.end + 15), kBackground);
  // Over the wipe both machines play, and the hatched band runs from B to A.
  int64_t middle = (wipe.start + wipe.end) / 2;
  for (auto [lane, colour] : {std::pair{PictureLane::kVideoA, three}, std::pair{PictureLane::kVideoB, two}}) {
    std::vector<std::string> seen = LowerLane(at, lane, middle);
    EXPECT_GT(std::count(seen.begin(), seen.end(), colour), 0) << static_cast<int>(lane);
  }
  std::vector<std::pair<double, double>> gap;
  double gapTop = at.LaneTop(PictureLane::kVideoA) + PictureGeometry::kLaneHeight;
  for (double y = gapTop; y < at.LaneTop(PictureLane::kVideoB); ++y) gap.push_back({at.X(middle), y});
  std::vector<std::string> between = Pixels(gap);
  EXPECT_TRUE(std::any_of(between.begin(), between.end(), IsDark));
}

TEST_F(PictureTest, ADissolveToTheSameReelsDubStandsOutFromItsNeighbours) {
  PictureGeometry at = Render(CaseList("breel_clip7"));
  const PictureCrossing& dissolve = layout.crossings.at(0);  // R7 to its own B-reel dub
  ASSERT_EQ(dissolve.outgoing.reel, dissolve.incoming.reel);
  std::string reel = ColourOf("R7");
  int64_t middle = (dissolve.start + dissolve.end) / 2;
  auto darkIn = [](const std::vector<std::string>& colours) {
    return std::count_if(colours.begin(), colours.end(), IsDark);
  };
  std::vector<std::string> before = LowerLane(at, PictureLane::kVideoA, dissolve.start - 30);
  std::vector<std::string> across = LowerLane(at, PictureLane::kVideoA, middle);
  std::vector<std::string> incoming = LowerLane(at, PictureLane::kVideoB, middle);
  EXPECT_EQ(std::count(before.begin(), before.end(), reel), static_cast<long>(before.size()));
  EXPECT_EQ(darkIn(before), 0);
  EXPECT_GT(darkIn(across) + darkIn(incoming), 2);
  EXPECT_GT(std::count(across.begin(), across.end(), reel), 0);
}

TEST_F(PictureTest, AKeysFadeRampRisesOverTheFramesOfItsFade) {
  PictureGeometry at = Render(CaseList("keys_fades"));
  const PictureKey& key = layout.keys.at(0);  // fades in over 10 frames
  int64_t in = key.levels.at(0).frame;
  ASSERT_EQ(key.levels.at(1).frame, in + 10);
  double top = at.LaneTop(PictureLane::kKey);
  auto height = static_cast<int>(PictureGeometry::kLaneHeight);
  // The key's colour reaches higher up the lane at each later frame of the fade.
  std::vector<std::pair<double, double>> column;
  const int64_t kFrames[] = {in + 2, in + 5, in + 8, in + 20};
  for (int64_t frame : kFrames) {
    for (int y = 0; y < height; ++y) column.push_back({at.X(frame) + 0.5, top + y});
  }
  std::vector<std::string> seen = Pixels(column);
  std::string colour = ColourOf("KEY05");
  std::vector<int> reach;
  for (size_t f = 0; f < std::size(kFrames); ++f) {
    int covered = 0;
    for (int y = 0; y < height; ++y)
      covered += seen[f * static_cast<size_t>(height) + static_cast<size_t>(y)] == colour;
    reach.push_back(covered);
  }
  EXPECT_LT(reach[0], reach[1]);
  EXPECT_LT(reach[1], reach[2]);
  EXPECT_LT(reach[2], reach[3]);
  EXPECT_GT(reach[0], 0);
  EXPECT_EQ(reach[3], height);  // full after the fade
}

TEST_F(PictureTest, EmptyAudioLanesAreLeftOutAndSaidSo) {
  PictureGeometry silent = Render(CaseList("keys_fades"));  // no audio at all
  for (PictureLane lane :
       {PictureLane::kAudio1, PictureLane::kAudio2, PictureLane::kAudio3, PictureLane::kAudio4})
    EXPECT_FALSE(silent.Draws(lane));
  EXPECT_NE(ReadWholeFile(svg).find("no sound on A1 A2 A3 A4, not drawn"), std::string::npos);
  // Below the key lane, the legend: no lane background where A1 would be.
  double where =
      silent.LaneTop(PictureLane::kKey) + PictureGeometry::kLaneHeight + PictureGeometry::kLaneGap + 18;
  EXPECT_NE(Pixels({{PictureGeometry::kLeft + 700, where}}).at(0), "#EEEEEE");
  PictureGeometry sound = Render(CaseList("audio_crossfade"));
  EXPECT_TRUE(sound.Draws(PictureLane::kAudio2));
  EXPECT_FALSE(sound.Draws(PictureLane::kAudio3));
}

/// A label's box as drawn: from its baseline up past the capitals, along its text.
struct Box {
  double left, top, right, bottom;
};

/// Whether the segment from (x0, y0) to (x1, y1) meets `box`, by clipping
/// the segment against the box's sides.
bool Meets(double x0, double y0, double x1, double y1, const Box& box) {
  double from = 0, to = 1;
  double dx = x1 - x0, dy = y1 - y0;
  const double kP[] = {-dx, dx, -dy, dy};
  const double kQ[] = {x0 - box.left, box.right - x0, y0 - box.top, box.bottom - y0};
  for (int i = 0; i < 4; ++i) {
    if (kP[i] == 0) {
      if (kQ[i] < 0) return false;
      continue;
    }
    double t = kQ[i] / kP[i];
    if (kP[i] < 0)
      from = std::max(from, t);
    else
      to = std::min(to, t);
  }
  return from <= to;
}

TEST_F(PictureTest, GainLinesNeverCrossALabel) {
  PictureGeometry at = Render(CaseList("audio_crossfade"));
  std::string text = ReadWholeFile(svg);
  double audioTop = at.LaneTop(PictureLane::kAudio1);
  std::vector<Box> labels;
  std::regex label(R"re(<text x="([0-9.]+)" y="([0-9.]+)"[^>]*>([^<]*)</text>)re");
  for (std::sregex_iterator it(text.begin(), text.end(), label), end; it != end; ++it) {
    double x = std::stod((*it)[1]), y = std::stod((*it)[2]);
    if (y < audioTop || x < PictureGeometry::kLeft) continue;
    labels.push_back({x, y - 9, x + static_cast<double>((*it)[3].length()) * 6.2, y + 3});
  }
  std::vector<std::vector<std::pair<double, double>>> lines;
  std::regex polyline(R"re(<polyline points="([^"]*)" fill="none" stroke="#000000" stroke-width="1.5")re");
  std::regex point(R"(([0-9.]+),([0-9.]+))");
  for (std::sregex_iterator it(text.begin(), text.end(), polyline), end; it != end; ++it) {
    std::string points = (*it)[1];
    lines.emplace_back();
    for (std::sregex_iterator p(points.begin(), points.end(), point); p != end; ++p)
      lines.back().push_back({std::stod((*p)[1]), std::stod((*p)[2])});
  }
  ASSERT_GE(labels.size(), 2u);
  ASSERT_GE(lines.size(), 2u);
  for (const auto& line : lines) {
    for (size_t i = 0; i + 1 < line.size(); ++i) {
      for (const Box& box : labels) {
        EXPECT_FALSE(Meets(line[i].first, line[i].second, line[i + 1].first, line[i + 1].second, box))
            << "segment " << line[i].first << "," << line[i].second << " crosses the label at " << box.left
            << "," << box.top;
      }
    }
  }
}

TEST_F(PictureTest, ALongListWrapsIntoRowsOfTenMinutes) {
  std::string list = kData + "/lists/picture_25_minutes.edl";
  PictureGeometry at = Render(list);  // 25 minutes: rows from 01:00, 01:10 and 01:20
  ASSERT_EQ(at.Rows(), 3);
  EXPECT_EQ(at.rowFrames, 10 * 60 * 30);
  // TAPE02 plays from 01:08 to 01:18: the end of the first row and most of the second.
  int64_t twelve = kOneHour + 12 * 60 * 30;
  EXPECT_EQ(at.RowOf(twelve), 1);
  EXPECT_EQ(InLane(at, PictureLane::kVideoA, twelve), ColourOf("TAPE02"));
  EXPECT_EQ(InLane(at, PictureLane::kVideoA, kOneHour + 9 * 60 * 30), ColourOf("TAPE02"));
  EXPECT_EQ(InLane(at, PictureLane::kVideoA, kOneHour + 60 * 30), ColourOf("TAPE01"));
  // The second row starts at the left again: its first pixel is 01:10:00:00.
  EXPECT_NEAR(at.X(kOneHour + 10 * 60 * 30), PictureGeometry::kLeft, 0.01);
  EXPECT_EQ(InLane(at, PictureLane::kVideoB, kOneHour + 22 * 60 * 30), ColourOf("TAPE03"));
  PictureGeometry fives = Render(list, "--row 5m", {}, "5m");
  EXPECT_EQ(fives.Rows(), 5);
  EXPECT_EQ(InLane(fives, PictureLane::kVideoA, twelve), ColourOf("TAPE02"));
}

TEST_F(PictureTest, ARangeDrawsOnlyItsPartOfTheList) {
  std::string list = kData + "/lists/picture_25_minutes.edl";
  std::string range = "01:07:00:00-01:09:00:00";
  PictureGeometry at = Render(list, "--range " + range, range);
  EXPECT_EQ(at.Rows(), 1);
  EXPECT_EQ(at.first, kOneHour + 7 * 60 * 30);
  // Over the whole axis: TAPE01 up to 01:08, TAPE02 after it, nothing of TAPE03.
  EXPECT_EQ(Pixels({{PictureGeometry::kLeft + 2, at.LaneTop(PictureLane::kVideoA) + 30}}).at(0),
            ColourOf("TAPE01"));
  EXPECT_EQ(Pixels({{PictureGeometry::kLeft + PictureGeometry::kAxisWidth - 3,
                     at.LaneTop(PictureLane::kVideoA) + 30}})
                .at(0),
            ColourOf("TAPE02"));
  std::string text = ReadWholeFile(svg);
  EXPECT_NE(text.find("record 01:07:00:00 - 01:09:00:00"), std::string::npos);
  EXPECT_EQ(text.find("TAPE03</text>\n<text"), std::string::npos);
  Ran wrong = RunShell(std::string(GVEDL_BINARY) + " picture '" + list + "' -o '" +
                       (work / "no.svg").string() + "' --range 01:09:00:00-01:07:00:00 2>&1");
  EXPECT_EQ(WEXITSTATUS(wrong.status), 2);
  EXPECT_NE(wrong.output.find("--range"), std::string::npos) << wrong.output;
  EXPECT_FALSE(fs::exists(work / "no.svg"));
}

TEST_F(PictureTest, EveryShapeSaysItsLineAndTimesOnHover) {
  Render(CaseList("dissolve_wipe"));
  std::string text = ReadWholeFile(svg);
  EXPECT_NE(text.find("<g data-line=\"8\"><title>line 8: 0002 TAPE02 V D 30\n"
                      "source 00:20:00:00 - 00:20:08:10, record 01:00:05:00 - 01:00:13:10</title>"),
            std::string::npos);
  EXPECT_NE(text.find("dissolve or wipe"), std::string::npos);  // in the legend of shapes
}

TEST_F(PictureTest, TextIsEscapedAndTheDocumentStandsAlone) {
  Render(CaseList("breel_clip7"));
  std::string text = ReadWholeFile(svg);
  EXPECT_EQ(text.find("<script"), std::string::npos);
  EXPECT_EQ(text.find("href"), std::string::npos);
  EXPECT_EQ(text.find("@font-face"), std::string::npos);
  EXPECT_NE(text.find("<title>CLIP SEVEN</title>"), std::string::npos);
}

TEST_F(PictureTest, ExportDrawsTheListItWrote) {
  std::string edl = (work / "PROMO.EDL").string(), picture = (work / "promo.svg").string();
  // The settings folder lies inside the test's own folder, so choices remembered elsewhere on the
  // machine cannot change the result.
  Ran ran = RunShell(std::string(GVEDL_BINARY) + " export '" + kData +
                     "/../../examples/promo.json' --settings '" + (work / "settings").string() + "' -o '" +
                     edl + "' --b-roll-inline -q --picture '" + picture + "' 2>&1");
  ASSERT_EQ(ran.status, 0) << ran.output;
  // Reads the written EDL back and draws it in this process. The two pictures must match byte for
  // byte, so even a difference in number formatting fails.
  EXPECT_EQ(ReadWholeFile(picture), DrawListPicture(ReadGvgList(ReadWholeFile(edl), 30).list));
}

TEST_F(PictureTest, AListThatCannotBeReadIsOneLineAndNoPicture) {
  std::string picture = (work / "none.svg").string();
  Ran ran = RunShell(std::string(GVEDL_BINARY) + " picture '" + (work / "missing.EDL").string() + "' -o '" +
                     picture + "' 2>&1");
  // The raw status holds the exit code in other bits, so it cannot be compared with 2 directly.
  EXPECT_EQ(WEXITSTATUS(ran.status), 2);
  EXPECT_EQ(std::count(ran.output.begin(), ran.output.end(), '\n'), 1) << ran.output;
  EXPECT_FALSE(fs::exists(picture));
}

/// The --html page in a real browser: headless chromium, no network, a
/// fresh profile each run, a time limit on every start.
class PicturePageTest : public PictureTest {
 protected:
  void SetUp() override {
    PictureTest::SetUp();
    if (IsSkipped()) return;
    if (RunShell("command -v chromium >/dev/null 2>&1").status != 0) {
      GTEST_SKIP() << "chromium is not installed (scripts/install-deps.sh --browser installs it)";
    }
  }

  /// Chromium's command line for `what` (--screenshot=..., --dump-dom) of `address`.
  std::string Browser(const std::string& what, const std::string& address) {
    static int profiles = 0;
    fs::path profile = work / ("profile" + std::to_string(profiles++));
    std::string command =
        "timeout 120 chromium --headless --disable-gpu --disable-quic --no-first-run "
        "--disable-background-networking --disable-component-update --disable-sync "
        "--force-device-scale-factor=1 --hide-scrollbars --window-size=2800,900 --user-data-dir='" +
        profile.string() + "' ";
    if (::geteuid() == 0) command += "--no-sandbox ";
    return command + what + " '" + address + "'";
  }

  std::string page;
};

TEST_F(PicturePageTest, ThePageShowsTheLanesAndAClickHighlightsTheEventsLine) {
  page = (work / "page.html").string();
  PictureGeometry at = Render(CaseList("dissolve_wipe"), "--html '" + page + "'");
  std::string html = ReadWholeFile(page);
  EXPECT_EQ(html.find("src="), std::string::npos);  // nothing loaded from elsewhere
  EXPECT_EQ(html.find("href"), std::string::npos);
  // The picture stands at the page's top left, so its pixels are where the SVG puts them.
  std::string shot = (work / "shot.png").string();
  Ran shown = RunShell(Browser("--screenshot='" + shot + "'", "file://" + page) + " 2>&1");
  ASSERT_TRUE(fs::exists(shot)) << shown.output;
  const PictureCrossing& dissolve = layout.crossings.at(0);
  double a = at.LaneTop(PictureLane::kVideoA) + 30, b = at.LaneTop(PictureLane::kVideoB) + 30;
  std::vector<std::string> seen = Pixels(
      {{at.X(dissolve.start - 20), a}, {at.X(dissolve.start - 20), b}, {at.X(dissolve.end + 20), b}}, shot);
  EXPECT_EQ(seen, (std::vector<std::string>{ColourOf("TAPE01"), "#EEEEEE", ColourOf("TAPE02")}));
  // The page clicks 0002's shape itself when asked; its line 8 is then marked,
  // and shows so beside the picture.
  Ran dom = RunShell(Browser("--dump-dom", "file://" + page + "#click=8") + " 2>/dev/null");
  EXPECT_NE(dom.output.find("<span id=\"L8\" class=\"picked\">0002 TAPE02"), std::string::npos) << dom.output;
  EXPECT_EQ(dom.output.find("id=\"L7\" class=\"picked\""), std::string::npos);
  std::string clicked = (work / "clicked.png").string();
  RunShell(Browser("--screenshot='" + clicked + "'", "file://" + page + "#click=8") + " 2>&1");
  std::vector<std::pair<double, double>> list;
  for (int y = 0; y < 300; ++y) list.push_back({PictureGeometry::Width() + 200, y});
  auto marked = [](const std::vector<std::string>& colours) {
    return std::count(colours.begin(), colours.end(), "#FFE066");
  };
  EXPECT_EQ(marked(Pixels(list, shot)), 0);
  EXPECT_GT(marked(Pixels(list, clicked)), 2);
}

}  // namespace
