// The picture as a person sees it: `gvedl picture` draws end-to-end cases'
// lists, a real SVG renderer turns them into pixels, and the pixels show
// the dissolve, the key's fade and the empty lanes where they belong.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/lists/ListPicture.h"
#include "app/lists/ReadGvgList.h"
#include "app/lists/ReelColours.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestFolder.h"

namespace fs = std::filesystem;

namespace {

const std::string kData = GVEDL_TEST_DATA;

/// Output of a shell command, and its exit status.
struct Ran {
  int status = -1;
  std::string output;
};

Ran RunShell(const std::string& command) {
  Ran ran;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return ran;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) ran.output.append(buffer, n);
  ran.status = ::pclose(pipe);
  return ran;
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

  /// Draws a case's expected list with the real command and renders it;
  /// the layout it was drawn from, for finding places in the image.
  PictureLayout Render(const std::string& name) {
    std::string list = kData + "/e2e/" + name + "/expected.edl";
    svg = (work / (name + ".svg")).string();
    png = (work / (name + ".png")).string();
    Ran drawn = RunShell(std::string(GVEDL_BINARY) + " picture '" + list + "' -o '" + svg + "' 2>&1");
    EXPECT_EQ(drawn.status, 0) << drawn.output;
    Ran wellFormed = RunShell("xmllint --noout '" + svg + "' 2>&1");
    EXPECT_EQ(wellFormed.status, 0) << wellFormed.output;
    Ran rendered = RunShell("rsvg-convert -f png -o '" + png + "' '" + svg + "' 2>&1");
    EXPECT_EQ(rendered.status, 0) << rendered.output;
    return LayOutPicture(ReadGvgList(ReadWholeFile(list), 30).list);
  }

  /// The colours (#RRGGBB) of the rendered image at `points` (x, y).
  std::vector<std::string> Pixels(const std::vector<std::pair<double, double>>& points) {
    std::string command = "python3 '" + kData + "/tools/png_pixels.py' '" + png + "'";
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

  static std::string ColourOf(const PictureLayout& layout, const std::string& reel) {
    std::vector<ReelColour> colours = ColourReels(layout.reels);
    for (size_t i = 0; i < layout.reels.size(); ++i) {
      if (layout.reels[i] == reel) return colours[i].fill;
    }
    return "none";
  }

  fs::path work;
  std::string svg, png;
};

TEST_F(PictureTest, ADissolveShowsBothReelsOverItsDurationAndOneOutside) {
  PictureLayout layout = Render("dissolve_wipe");
  PictureGeometry at = GeometryOf(layout);
  const PictureCrossing& dissolve = layout.crossings.at(0);
  double top = PictureGeometry::LaneTop(PictureLane::kVideo) + 3;
  double foot = PictureGeometry::LaneTop(PictureLane::kVideo) + PictureGeometry::kLaneHeight - 3;
  int64_t middle = (dissolve.start + dissolve.end) / 2;
  std::vector<std::string> seen = Pixels({{at.X(dissolve.start - 20), top},
                                          {at.X(dissolve.start - 20), foot},
                                          {at.X(middle), top},
                                          {at.X(middle), foot},
                                          {at.X(dissolve.end + 15), top},
                                          {at.X(dissolve.end + 15), foot}});
  std::string outgoing = ColourOf(layout, "TAPE01"), incoming = ColourOf(layout, "TAPE02");
  ASSERT_NE(outgoing, incoming);
  EXPECT_EQ(seen, (std::vector<std::string>{outgoing, outgoing, outgoing, incoming, incoming, incoming}));
}

TEST_F(PictureTest, AKeysFadeRampRisesOverTheFramesOfItsFade) {
  PictureLayout layout = Render("keys_fades");
  PictureGeometry at = GeometryOf(layout);
  const PictureKey& key = layout.keys.at(0);  // fades in over 10 frames
  int64_t in = key.levels.at(0).frame;
  ASSERT_EQ(key.levels.at(1).frame, in + 10);
  double top = PictureGeometry::LaneTop(PictureLane::kKey);
  auto height = static_cast<int>(PictureGeometry::kLaneHeight);
  // The key's colour reaches higher up the lane at each later frame of the fade.
  std::vector<std::pair<double, double>> column;
  const int64_t kFrames[] = {in + 2, in + 5, in + 8, in + 20};
  for (int64_t frame : kFrames) {
    for (int y = 0; y < height; ++y) column.push_back({at.X(frame) + 0.5, top + y});
  }
  std::vector<std::string> seen = Pixels(column);
  std::string colour = ColourOf(layout, "KEY05");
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

TEST_F(PictureTest, AnEmptyAudioLaneStaysBackground) {
  PictureLayout layout = Render("keys_fades");  // no audio at all
  PictureGeometry at = GeometryOf(layout);
  std::vector<std::pair<double, double>> points;
  for (PictureLane lane :
       {PictureLane::kAudio1, PictureLane::kAudio2, PictureLane::kAudio3, PictureLane::kAudio4}) {
    double middle = PictureGeometry::LaneTop(lane) + PictureGeometry::kLaneHeight / 2;
    for (int64_t frame = layout.first; frame < layout.last; frame += 90)
      points.push_back({at.X(frame) + 1, middle});
  }
  for (const std::string& colour : Pixels(points)) EXPECT_EQ(colour, "#EEEEEE");
}

TEST_F(PictureTest, TextIsEscapedAndTheDocumentStandsAlone) {
  Render("breel_clip7");
  std::string text = ReadWholeFile(svg);
  EXPECT_EQ(text.find("<script"), std::string::npos);
  EXPECT_EQ(text.find("href"), std::string::npos);
  EXPECT_EQ(text.find("@font-face"), std::string::npos);
  EXPECT_NE(text.find("<title>CLIP SEVEN</title>"), std::string::npos);
}

TEST_F(PictureTest, ExportDrawsTheListItWrote) {
  std::string edl = (work / "PROMO.EDL").string(), picture = (work / "promo.svg").string();
  Ran ran = RunShell(std::string(GVEDL_BINARY) + " export '" + kData +
                     "/../../examples/promo.json' --settings '" + (work / "settings").string() + "' -o '" +
                     edl + "' --b-roll-inline -q --picture '" + picture + "' 2>&1");
  ASSERT_EQ(ran.status, 0) << ran.output;
  EXPECT_EQ(ReadWholeFile(picture), DrawListPicture(ReadGvgList(ReadWholeFile(edl), 30).list));
}

TEST_F(PictureTest, AListThatCannotBeReadIsOneLineAndNoPicture) {
  std::string picture = (work / "none.svg").string();
  Ran ran = RunShell(std::string(GVEDL_BINARY) + " picture '" + (work / "missing.EDL").string() + "' -o '" +
                     picture + "' 2>&1");
  EXPECT_EQ(WEXITSTATUS(ran.status), 2);
  EXPECT_EQ(std::count(ran.output.begin(), ran.output.end(), '\n'), 1) << ran.output;
  EXPECT_FALSE(fs::exists(picture));
}

}  // namespace
