/*
 * Turns a laid-out GVG list into the text of one SVG image. DrawListPicture first has the list
 * laid out in record frames; DrawPicture then hands that layout to a short-lived SvgPicture, which
 * appends elements to a single string. PictureGeometry supplies the shared scale: frames become x
 * positions, lanes become y positions. Reel colours are worked out once, before drawing, and are
 * looked up by a reel's place in the layout. The order of drawing matters, since later SVG
 * elements cover earlier ones and labels claim their room first come, first served.
 */
#include "app/lists/ListPicture.h"

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <vector>

#include "app/lists/ReelColours.h"
#include "app/lists/SvgText.h"
#include "app/lists/TimeRuler.h"
#include "app/text/TimeCodes.h"

namespace {

// Indexed by the value of PictureLane, so the names must stay in the order of that enum.
constexpr const char* kLaneNames[kPictureLaneCount] = {"VIDEO", "KEY", "A1", "A2", "A3", "A4"};
constexpr const char* kPage = "#FFFFFF";
constexpr const char* kLaneBackground = "#EEEEEE";
constexpr double kCharWidth = 6.2;  // of the 10-unit sans-serif labels, generously
constexpr double kLegendSwatch = 14;
constexpr double kLegendColumn = 160;
// Ten columns of 160 units fill the 1600 units of the time axis.
constexpr int kLegendColumns = 10;

/// Dark fills take white labels.
bool IsDark(const std::string& fill) {
  // The match is letter for letter, so a fill in another spelling, such as lower-case hex, counts
  // as light and gets the default black text.
  return fill == "#000000" || fill == "#0072B2" || fill == "#D55E00" || fill == "#009E73";
}

// Draws one layout once: Draw moves the finished string out, so an object is not to be drawn from
// again. It keeps only a reference to the layout, which must live until Draw returns.
class SvgPicture {
 public:
  explicit SvgPicture(const PictureLayout& layout)
      : layout_(layout), geometry_(GeometryOf(layout)), colours_(ColourReels(layout.reels)) {
    // A rough guess at the final size that saves reallocations; the string still grows beyond it
    // when needed.
    svg_.reserve(256 + 200 * (layout.boxes.size() + layout.crossings.size()));
  }

  std::string Draw() {
    double legendTop = PictureGeometry::LaneTop(PictureLane::kAudio4) + PictureGeometry::kLaneHeight + 24;
    // Rounds up to whole rows: 12 reels give (12 + 9) / 10 = 2. The legend then starts at 384 and
    // the picture is 384 + 20 + 44 + 10 = 458 units high.
    auto legendRows = (layout_.reels.size() + kLegendColumns - 1) / kLegendColumns;
    double height = legendTop + 20 + static_cast<double>(legendRows) * 22 + 10;
    Open(height);
    Heading();
    Ruler();
    Lanes();
    // Boxes go first so that sub-event strips and level lines, which share their lanes, stay
    // visible on top.
    for (const PictureBox& box : layout_.boxes) Box(box);
    for (const PictureCrossing& crossing : layout_.crossings) Crossing(crossing);
    for (const PictureKey& key : layout_.keys) Key(key);
    for (const PictureSubEvent& sub : layout_.subEvents) SubEvent(sub);
    for (const PictureLevelLine& line : layout_.levelLines) LevelLine(line);
    Legend(legendTop);
    svg_ += "</svg>\n";
    return std::move(svg_);
  }

 private:
  void Open(double height) {
    std::string w = Coordinate(PictureGeometry::Width());
    std::string h = Coordinate(height);
    svg_ += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n";
    svg_ += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + w + "\" height=\"" + h +
            "\" viewBox=\"0 0 " + w + " " + h + "\" font-family=\"sans-serif\" font-size=\"10\">\n";
    svg_ += "<title>" + XmlEscaped(layout_.title) + "</title>\n";
    // Patterns that tell reels of one colour apart, and the B-reel mark.
    svg_ +=
        "<defs>\n"
        "<pattern id=\"p1\" width=\"6\" height=\"6\" patternUnits=\"userSpaceOnUse\" "
        "patternTransform=\"rotate(45)\"><rect width=\"2\" height=\"6\" fill=\"#FFFFFF\" "
        "fill-opacity=\"0.6\"/></pattern>\n"
        "<pattern id=\"p2\" width=\"6\" height=\"6\" patternUnits=\"userSpaceOnUse\">"
        "<path d=\"M0 0L6 6M6 0L0 6\" stroke=\"#FFFFFF\" stroke-opacity=\"0.6\" stroke-width=\"1.2\"/>"
        "</pattern>\n"
        "</defs>\n";
    svg_ += "<rect width=\"" + w + "\" height=\"" + h + "\" fill=\"" + kPage + "\"/>\n";
  }

  void Heading() {
    int rate = layout_.frameRate;
    std::string span = FormatFrames(layout_.first, rate, layout_.dropFrame) + " - " +
                       FormatFrames(layout_.last, rate, layout_.dropFrame);
    Text(10, 22, layout_.title.empty() ? "(untitled)" : layout_.title,
         "font-size=\"16\" font-weight=\"bold\"");
    auto dubs = std::count_if(layout_.boxes.begin(), layout_.boxes.end(),
                              [](const PictureBox& box) { return box.source.fromBReel; });
    std::string bReel = dubs == 0 ? "" : ", dashed: " + std::to_string(dubs) + " from B.REEL";
    Text(10, 42, "record " + span + ", " + std::to_string(rate) + " fps" + bReel, "font-size=\"12\"");
  }

  void Ruler() {
    double y = PictureGeometry::kLanesTop - 10;
    svg_ +=
        Line(PictureGeometry::kLeft, y, PictureGeometry::kLeft + PictureGeometry::kAxisWidth, y, "#000000");
    int64_t span = layout_.last - layout_.first;
    // The least room for a tick is that of an 11-character time code and a gap of 20: 11 * 6.2 +
    // 20 = 88.2 units.
    int64_t step = TickStep(span, PictureGeometry::kAxisWidth, layout_.frameRate, 11 * kCharWidth + 20);
    for (int64_t tick : Ticks(layout_.first, layout_.last, step)) {
      double x = geometry_.X(tick);
      svg_ += Line(x, y - 6, x, y, "#000000");
      Text(x, y - 9, FormatFrames(tick, layout_.frameRate, layout_.dropFrame), "text-anchor=\"middle\"");
    }
  }

  void Lanes() {
    for (int i = 0; i < kPictureLaneCount; ++i) {
      double top = PictureGeometry::LaneTop(static_cast<PictureLane>(i));
      svg_ += Rect(PictureGeometry::kLeft, top, PictureGeometry::kAxisWidth, PictureGeometry::kLaneHeight,
                   kLaneBackground);
      Text(10, top + PictureGeometry::kLaneHeight / 2 + 4, kLaneNames[i], "font-weight=\"bold\"");
    }
  }

  void Box(const PictureBox& box) {
    double top = PictureGeometry::LaneTop(box.lane);
    double x0 = geometry_.X(box.start);
    double width = geometry_.X(box.end) - x0;
    const ReelColour& colour = ColourOf(box.source.reel);
    Fill(colour,
         [&](const std::string& fill) { return Rect(x0, top, width, PictureGeometry::kLaneHeight, fill); });
    if (box.source.fromBReel) {
      // Inset by half a unit so that the one-unit dashed stroke stays inside the box instead of
      // spilling over its neighbours.
      svg_ += Rect(x0 + 0.5, top + 0.5, width - 1, PictureGeometry::kLaneHeight - 1, "none",
                   " stroke=\"#000000\" stroke-dasharray=\"3 2\"");
    }
    std::string label = Number(box.number) + " " + (box.source.fromBReel ? "B.REEL " : "") + box.source.reel;
    if (!box.speed.empty()) label += " " + box.speed;
    Label(x0, top + 14, width, label, colour.fill);
  }

  void Crossing(const PictureCrossing& crossing) {
    double top = PictureGeometry::LaneTop(crossing.lane);
    double foot = top + PictureGeometry::kLaneHeight;
    double x0 = geometry_.X(crossing.start);
    double x1 = geometry_.X(crossing.end);
    // The outgoing source holds the part above the diagonal, the incoming the part below.
    const ReelColour& out = ColourOf(crossing.outgoing.reel);
    const ReelColour& in = ColourOf(crossing.incoming.reel);
    // The two triangles share the diagonal from the foot at the start to the top at the end. The
    // outgoing one has the full lane height at x0 and none at x1; the incoming one is the reverse.
    std::string falling = Points({{x0, top}, {x1, top}, {x0, foot}});
    std::string rising = Points({{x0, foot}, {x1, top}, {x1, foot}});
    Fill(out, [&](const std::string& fill) { return Polygon(falling, fill); });
    Fill(in, [&](const std::string& fill) { return Polygon(rising, fill); });
    // The code stands above the crossing and may reach over the box after it.
    Label(x0, top - 2, x1 - x0 < 4 ? 0 : x1 - x0 + 40, crossing.code, kPage);
  }

  void Key(const PictureKey& key) {
    // The outline below takes the first and last level, which an empty vector does not have.
    if (key.levels.empty()) return;
    double top = PictureGeometry::LaneTop(PictureLane::kKey);
    double foot = top + PictureGeometry::kLaneHeight;
    std::vector<std::array<double, 2>> shape;
    // The outline starts and ends on the lane's foot, so that the polygon closes along it. A key
    // that begins at full level thus rises straight up at its first frame.
    shape.push_back({geometry_.X(key.levels.front().frame), foot});
    for (const PictureLevel& level : key.levels) {
      shape.push_back({geometry_.X(level.frame), foot - level.level * PictureGeometry::kLaneHeight});
    }
    shape.push_back({geometry_.X(key.levels.back().frame), foot});
    // The background shows faintly behind the key it carries.
    double x0 = geometry_.X(key.start);
    double width = geometry_.X(key.end) - x0;
    svg_ += Rect(x0, top, width, PictureGeometry::kLaneHeight, ColourOf(key.background.reel).fill,
                 " fill-opacity=\"0.3\"");
    const ReelColour& colour = ColourOf(key.source.reel);
    std::string points = Points(shape);
    Fill(colour, [&](const std::string& fill) { return Polygon(points, fill); });
    std::string label = "K " + Number(key.number) + " " + key.source.reel;
    if (!key.type.empty()) label += " " + key.type;
    Label(x0, top - 2, width + 60, label, kPage);
  }

  void SubEvent(const PictureSubEvent& sub) {
    // A strip along the lowest 30% of the lane, leaving the event's own box and label visible
    // above; the white line sets it off from a box of similar colour.
    double height = PictureGeometry::kLaneHeight * 0.3;
    double top = PictureGeometry::LaneTop(sub.lane) + PictureGeometry::kLaneHeight - height;
    double x0 = geometry_.X(sub.start);
    double width = geometry_.X(sub.end) - x0;
    const ReelColour& colour = ColourOf(sub.reel);
    Fill(colour, [&](const std::string& fill) { return Rect(x0, top, width, height, fill); });
    svg_ += Line(x0, top, x0 + width, top, "#FFFFFF");
    Label(x0, top + height - 2, width, "SLV " + sub.reel, colour.fill);
  }

  void LevelLine(const PictureLevelLine& line) {
    double foot = PictureGeometry::LaneTop(line.lane) + PictureGeometry::kLaneHeight;
    std::vector<std::array<double, 2>> points;
    for (const PictureLevel& p : line.points) {
      // Keeps one unit clear at both edges so that the stroke is not cut by the lane's border:
      // level 0 lies 1 above the foot, level 1 lies 35 above it in a lane of 36.
      points.push_back({geometry_.X(p.frame), foot - p.level * (PictureGeometry::kLaneHeight - 2) - 1});
    }
    svg_ += "<polyline points=\"" + Points(points) +
            "\" fill=\"none\" stroke=\"#000000\" stroke-width=\"1.5\"/>\n";
  }

  void Legend(double top) {
    Text(10, top + 11, "REELS", "font-weight=\"bold\"");
    for (size_t i = 0; i < layout_.reels.size(); ++i) {
      double x = PictureGeometry::kLeft + static_cast<double>(i % kLegendColumns) * kLegendColumn;
      double y = top + static_cast<double>(i / kLegendColumns) * 22;
      // Relies on colours_ holding one entry for each reel, in the order of layout_.reels.
      const ReelColour& colour = colours_[i];
      Fill(colour, [&](const std::string& fill) { return Rect(x, y, kLegendSwatch, kLegendSwatch, fill); });
      Text(x + kLegendSwatch + 5, y + 11, layout_.reels[i], "");
    }
  }

  /// Draws a shape in a reel's colour, and again in its pattern when it has one.
  void Fill(const ReelColour& colour, const std::function<std::string(const std::string& fill)>& shape) {
    // The plain colour must come first, as the patterns are partly transparent and let it show
    // through. A pattern number needs a matching "p" id among the defs written by Open.
    svg_ += shape(colour.fill);
    if (colour.pattern != 0) svg_ += shape("url(#p" + std::to_string(colour.pattern) + ")");
  }

  /// A label drawn only where it fits in `width` and clear of the label
  /// before it on the same line: small shapes of a long list go unlabelled.
  void Label(double x, double baseline, double width, const std::string& text, const std::string& fill) {
    double right = x + static_cast<double>(text.size()) * kCharWidth + 4;
    // The first label on a baseline starts from 0, left of the whole time axis, so nothing blocks
    // it. Baselines are compared as exact doubles, which works because labels of one kind in one
    // lane compute theirs by the same sum.
    auto before = labelEnds_.try_emplace(baseline, 0.0).first;
    // A skipped label leaves the mark where it was, so a later one may still take the room. "0002
    // TAPE02" needs 11 * 6.2 + 4 = 72.2 units.
    if (right - x > width || x < before->second) return;
    before->second = right;
    Text(x + 2, baseline, text, IsDark(fill) ? "fill=\"#FFFFFF\"" : "");
  }

  // Escapes the text but not the attributes, which must already be valid markup.
  void Text(double x, double y, const std::string& text, const std::string& attributes) {
    svg_ += "<text x=\"" + Coordinate(x) + "\" y=\"" + Coordinate(y) + "\"" +
            (attributes.empty() ? "" : " " + attributes) + ">" + XmlEscaped(text) + "</text>\n";
  }

  const ReelColour& ColourOf(const std::string& reel) const {
    auto found = std::find(layout_.reels.begin(), layout_.reels.end(), reel);
    // The reel must be in layout_.reels: a missing one would index past the end. The layout
    // builder notes each reel it puts into a shape, which keeps this true.
    return colours_[static_cast<size_t>(found - layout_.reels.begin())];
  }

  static std::string Number(int32_t number) {
    std::string digits = std::to_string(std::max(number, 0));
    // Pads to four digits, 12 to "0012", and keeps longer numbers whole. The min keeps the
    // unsigned subtraction from wrapping at five digits or more.
    return std::string(4 - std::min<size_t>(4, digits.size()), '0') + digits;
  }

  /// A rectangle; `more` holds further attributes, each with its leading blank.
  static std::string Rect(double x, double y, double width, double height, const std::string& fill,
                          const std::string& more = "") {
    return "<rect x=\"" + Coordinate(x) + "\" y=\"" + Coordinate(y) + "\" width=\"" +
           Coordinate(std::max(width, 0.0)) + "\" height=\"" + Coordinate(height) + "\" fill=\"" + fill +
           "\"" + more + "/>\n";
  }

  static std::string Polygon(const std::string& points, const std::string& fill) {
    return "<polygon points=\"" + points + "\" fill=\"" + fill + "\"/>\n";
  }

  static std::string Line(double x0, double y0, double x1, double y1, const std::string& stroke) {
    return "<line x1=\"" + Coordinate(x0) + "\" y1=\"" + Coordinate(y0) + "\" x2=\"" + Coordinate(x1) +
           "\" y2=\"" + Coordinate(y1) + "\" stroke=\"" + stroke + "\"/>\n";
  }

  static std::string Points(const std::vector<std::array<double, 2>>& points) {
    std::string text;
    for (const auto& p : points)
      text += (text.empty() ? "" : " ") + Coordinate(p[0]) + "," + Coordinate(p[1]);
    return text;
  }

  // Declared before geometry_ and colours_, as members are initialised in this order.
  const PictureLayout& layout_;
  PictureGeometry geometry_;
  std::vector<ReelColour> colours_;
  std::map<double, double> labelEnds_;  // baseline -> where the last label on it ends
  std::string svg_;
};

}  // namespace

double PictureGeometry::X(int64_t frame) const {
  // At least 1, so that a layout without times does not divide by zero.
  int64_t span = std::max<int64_t>(last - first, 1);
  // With first 100 and last 900, frame 300 lands at 100 + 200 * 1600 / 800 = 500. Frames outside
  // the span are not clamped.
  return kLeft + static_cast<double>(frame - first) * kAxisWidth / static_cast<double>(span);
}

double PictureGeometry::LaneTop(PictureLane lane) {
  // Lanes repeat every 36 + 12 = 48 units, so A1, the third, starts at 84 + 2 * 48 = 180.
  return kLanesTop + static_cast<double>(static_cast<int>(lane)) * (kLaneHeight + kLaneGap);
}

PictureGeometry GeometryOf(const PictureLayout& layout) { return {layout.first, layout.last}; }

std::string DrawPicture(const PictureLayout& layout) { return SvgPicture(layout).Draw(); }

// The temporary layout lives until the whole expression ends, so the reference SvgPicture holds
// stays valid throughout.
std::string DrawListPicture(const GvgList& list) { return DrawPicture(LayOutPicture(list)); }
