/*
 * Turns a laid-out list into the text of one SVG image. GeometryOf first settles the stretch of
 * record time, the frames each row holds and the lanes. SvgPicture then writes the rows, the
 * legend and the page around them, with the rows first, because drawing them records in used_
 * which shapes occur, and both the legend and the page height depend on that. Within a row, row_,
 * rowFrom_ and rowTo_ must be set before a shape is placed, since X and Top read them. Labels are
 * gathered apart from the shapes and written after them.
 */
#include "app/lists/ListPicture.h"

#include <algorithm>
#include <array>
#include <map>
#include <string_view>
#include <vector>

#include "app/lists/ReelColours.h"
#include "app/lists/SvgText.h"
#include "app/lists/TimeRuler.h"
#include "app/text/TimeCodes.h"

namespace {

// Indexed by the value of PictureLane, so the order here must be that of the enum.
constexpr const char* kLaneNames[kPictureLaneCount] = {"VIDEO A", "VIDEO B", "KEY", "A1", "A2", "A3", "A4"};
constexpr const char* kPage = "#FFFFFF";
constexpr const char* kLaneBackground = "#EEEEEE";
constexpr double kCharWidth = 6.2;  // of the 10-unit sans-serif labels, generously
constexpr double kLegendSwatch = 14;
// Ten columns of 160 fill the 1600 units of the time axis, so the reels' entries line up with the
// rows above.
constexpr double kLegendColumn = 160;
constexpr int kLegendColumns = 10;
constexpr double kLegendLine = 22;

// The marks that do not depend on reel colours: black hatching across a
// transition, dots over a B-reel dub.
constexpr const char* kPatterns =
    "<defs>\n"
    "<pattern id=\"transition\" width=\"6\" height=\"6\" patternUnits=\"userSpaceOnUse\" "
    "patternTransform=\"rotate(45)\"><rect width=\"1.5\" height=\"6\" fill=\"#000000\"/></pattern>\n"
    "<pattern id=\"breel\" width=\"6\" height=\"6\" patternUnits=\"userSpaceOnUse\">"
    "<circle cx=\"3\" cy=\"3\" r=\"1.2\" fill=\"#000000\" fill-opacity=\"0.6\"/></pattern>\n"
    "</defs>\n";

using Point = std::array<double, 2>;

/// Dark fills take white labels.
bool IsDark(const std::string& fill) {
  // The fills are compared as text, so a colour spelt otherwise, even in another letter case,
  // counts as light and its label keeps the default black.
  return fill == "#000000" || fill == "#0072B2" || fill == "#D55E00" || fill == "#009E73";
}

/// The shapes of the legend, each drawn once a picture uses it.
enum class Mark { kTransition, kKeyRamp, kKeyBackground, kBReel, kSubEvent, kGain };

/// The audio lanes that hold something, after the lanes always drawn.
std::vector<PictureLane> LanesDrawn(const PictureLayout& layout) {
  // Takes the whole layout, not the part in view, so a lane stays even where the drawn stretch
  // leaves it empty. The first three lanes are set outright, so the result is never empty and Row
  // may call lanes.back(). A crossing marks only its incoming lane: the layout gives it an
  // outgoing lane that is either a video lane, drawn anyway, or the same lane.
  std::array<bool, kPictureLaneCount> used{};
  used[0] = used[1] = used[2] = true;
  for (const PictureBox& b : layout.boxes) used[static_cast<size_t>(b.lane)] = true;
  for (const PictureCrossing& c : layout.crossings) used[static_cast<size_t>(c.lane)] = true;
  for (const PictureSubEvent& s : layout.subEvents) used[static_cast<size_t>(s.lane)] = true;
  for (const PictureLevelLine& l : layout.levelLines) used[static_cast<size_t>(l.lane)] = true;
  std::vector<PictureLane> lanes;
  // Going through the lanes by number keeps them in enum order, which is their order from top to
  // bottom.
  for (int i = 0; i < kPictureLaneCount; ++i) {
    if (used[static_cast<size_t>(i)]) lanes.push_back(static_cast<PictureLane>(i));
  }
  return lanes;
}

// Good for one Draw: the marks and the text pile up in the members, and the finished text is moved
// out at the end.
class SvgPicture {
 public:
  // Holds the layout by reference, so it must outlive this object. Geometry and colours are worked
  // out once here and stay the same for the whole picture.
  SvgPicture(const PictureLayout& layout, const PictureView& view)
      : layout_(layout),
        geometry_(GeometryOf(layout, view)),
        colours_(ColourReels(layout.reels, layout.reelFrames)) {
    svg_.reserve(512 + 400 * (layout.boxes.size() + layout.crossings.size()));
  }

  std::string Draw() {
    for (int row = 0; row < geometry_.Rows(); ++row) Row(row);
    // The rows' text is set aside so that svg_ can be started again with the page's opening, whose
    // height is known only after the legend.
    std::string rows = std::move(svg_);
    // The legend names only the shapes the rows drew.
    double legendTop = geometry_.RowTop(geometry_.Rows()) + 10;
    // Must come before Open, as it sets legendHeight_, and after the rows, as it reads used_.
    std::string legend = Legend(legendTop);
    // A moved-from string has no promised content, so it is emptied before it is used again.
    svg_.clear();
    svg_.reserve(rows.size() + legend.size() + 2048);
    Open(legendTop + legendHeight_ + 10);
    Heading();
    svg_ += rows;
    svg_ += legend;
    svg_ += "</svg>\n";
    // svg_ is a member, so without the move the whole document would be copied.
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
    // The hatching and the dots are referred to by id, as url(#transition) and url(#breel), in the
    // rows and in the legend alike, so they are defined once ahead of both.
    svg_ += kPatterns;
    svg_ += "<rect width=\"" + w + "\" height=\"" + h + "\" fill=\"" + kPage + "\"/>\n";
  }

  void Heading() {
    int rate = layout_.frameRate;
    std::string span = FormatFrames(geometry_.first, rate, layout_.dropFrame) + " - " +
                       FormatFrames(geometry_.last, rate, layout_.dropFrame);
    Text(10, 22, layout_.title.empty() ? "(untitled)" : layout_.title,
         "font-size=\"16\" font-weight=\"bold\"");
    std::string about = "record " + span + ", " + std::to_string(rate) + " fps";
    if (geometry_.Rows() > 1) {
      // The length of a row is a span of frames and not a record time, so it is formatted without
      // drop-frame labels even for a drop-frame list.
      about += ", " + std::to_string(geometry_.Rows()) + " rows of " +
               FormatFrames(geometry_.rowFrames, rate, false);
    }
    auto dubs = std::count_if(layout_.boxes.begin(), layout_.boxes.end(),
                              [](const PictureBox& box) { return box.source.fromBReel; });
    if (dubs > 0) about += ", " + std::to_string(dubs) + " from B.REEL";
    std::string empty;
    // Goes by the geometry's lanes, so the heading names exactly the audio lanes that the rows
    // leave out.
    for (int i = static_cast<int>(PictureLane::kAudio1); i < kPictureLaneCount; ++i) {
      if (!geometry_.Draws(static_cast<PictureLane>(i)))
        empty += std::string(empty.empty() ? "" : " ") + kLaneNames[i];
    }
    if (!empty.empty()) about += "; no sound on " + empty + ", not drawn";
    Text(10, 42, about, "font-size=\"12\"");
  }

  /// One row: its ruler and lanes, then what plays in its stretch of time,
  /// cut off at the row's ends, and the labels over it all.
  void Row(int row) {
    row_ = row;
    rowFrom_ = geometry_.RowStart(row);
    // The last row may stop short of a full row. Its scale stays that of the others, so it is
    // drawn narrower, not stretched.
    rowTo_ = std::min(rowFrom_ + geometry_.rowFrames, geometry_.last);
    Ruler();
    Lanes();
    double top = geometry_.RowTop(row);
    double bottom = geometry_.LaneTop(geometry_.lanes.back(), row) + PictureGeometry::kLaneHeight;
    std::string id = "row" + std::to_string(row);
    // X does not stop at the row's ends, so an event that runs over a row break is written whole
    // on both rows and this clip cuts each copy. The clip is found by its id, hence the row number
    // in it.
    svg_ += "<clipPath id=\"" + id + "\">" +
            Rect(PictureGeometry::kLeft, top, X(rowTo_) - PictureGeometry::kLeft, bottom - top + 2, kPage, "",
                 false) +
            "</clipPath>\n<g clip-path=\"url(#" + id + ")\">\n";
    // Labels belong to the clip group of their own row, and the places they take are counted
    // afresh for each row.
    labels_.clear();
    labelSpans_.clear();
    // The order of these loops settles two things: later shapes are painted over earlier ones, and
    // Label gives a place to the first that asks, so boxes come before strips, and crossings
    // before keys.
    for (const PictureBox& box : layout_.boxes) {
      if (Shows(box.start, box.end)) Box(box);
    }
    for (const PictureCrossing& crossing : layout_.crossings) {
      if (Shows(crossing.start, crossing.end)) Crossing(crossing);
    }
    for (const PictureKey& key : layout_.keys) {
      // A key that fades out goes on past its end: with its end at frame 300 and a fade of 30 its
      // last level stands at 330, and a row that holds only the fade must still draw it.
      if (Shows(key.start, std::max(key.end, key.levels.empty() ? key.end : key.levels.back().frame)))
        Key(key);
    }
    for (const PictureSubEvent& sub : layout_.subEvents) {
      if (Shows(sub.start, sub.end)) SubEvent(sub);
    }
    for (const PictureLevelLine& line : layout_.levelLines) {
      if (!line.points.empty() && Shows(line.points.front().frame, line.points.back().frame)) LevelLine(line);
    }
    svg_ += labels_;  // over the gain lines, never under them
    svg_ += "</g>\n";
  }

  // Both ends count, so a shape of no length still shows. A shape that only touches the row's
  // start is written too, but lies outside the clip. One whose end comes before its start is left
  // out.
  bool Shows(int64_t start, int64_t end) const { return start <= rowTo_ && end >= rowFrom_ && end >= start; }

  double X(int64_t frame) const { return geometry_.XOnRow(row_, frame); }
  double Top(PictureLane lane) const { return geometry_.LaneTop(lane, row_); }

  void Ruler() {
    double y = geometry_.RowTop(row_) + PictureGeometry::kRulerHeight - 10;
    svg_ += Line(PictureGeometry::kLeft, y, X(rowTo_), y, "#000000");
    // The room asked for is that of an 11-character time code and 20 units between labels: 11 *
    // 6.2 + 20 = 88.2. The step is taken from the full row length, so a short last row keeps the
    // same ticks.
    int64_t step =
        TickStep(geometry_.rowFrames, PictureGeometry::kAxisWidth, layout_.frameRate, 11 * kCharWidth + 20);
    for (int64_t tick : Ticks(rowFrom_, rowTo_, step)) {
      double x = X(tick);
      svg_ += Line(x, y - 6, x, y, "#000000");
      Text(x, y - 9, FormatFrames(tick, layout_.frameRate, layout_.dropFrame), "text-anchor=\"middle\"");
    }
  }

  void Lanes() {
    for (PictureLane lane : geometry_.lanes) {
      double top = Top(lane);
      // A row that ends the picture early ends its lanes there too.
      svg_ += Rect(PictureGeometry::kLeft, top, X(rowTo_) - PictureGeometry::kLeft,
                   PictureGeometry::kLaneHeight, kLaneBackground);
      Text(10, top + PictureGeometry::kLaneHeight / 2 + 4, kLaneNames[static_cast<int>(lane)],
           "font-weight=\"bold\"");
    }
  }

  void Box(const PictureBox& box) {
    double top = Top(box.lane);
    double x0 = X(box.start);
    double width = X(box.end) - x0;
    const ReelColour& colour = ColourOf(box.source.reel);
    // OpenShape leaves a group open; each method that calls it must write the closing tag after
    // its last shape.
    OpenShape(box.tip);
    svg_ += Rect(x0, top, width, PictureGeometry::kLaneHeight, colour.fill);
    // A white edge parts it from a box of the same colour before it.
    if (width > 2) svg_ += Line(x0 + 0.5, top, x0 + 0.5, top + PictureGeometry::kLaneHeight, kPage);
    if (box.source.fromBReel) {
      used_[static_cast<size_t>(Mark::kBReel)] = true;
      svg_ += Rect(x0, top, width, PictureGeometry::kLaneHeight, "url(#breel)");
      // Set in by half a unit so that the dashed line, one unit wide, stays inside the box. For a
      // box narrower than one unit Rect raises the negative width to 0.
      svg_ += Rect(x0 + 0.5, top + 0.5, width - 1, PictureGeometry::kLaneHeight - 1, "none",
                   " stroke=\"#000000\" stroke-dasharray=\"3 2\"");
    }
    svg_ += "</g>\n";
    // A dub whose B-reel event was found reads "0003 B.REEL TAPE05". One that was not found still
    // has B.REEL as its reel and reads "0003 B.REEL", so that the name is not written twice.
    bool named = box.source.fromBReel && box.source.reel != "B.REEL";  // the dub's own reel is known
    std::string label = Number(box.number) + " " + (named ? "B.REEL " : "") + box.source.reel;
    if (!box.speed.empty()) label += " " + box.speed;
    // A narrow box keeps at least its number; its tooltip says the rest.
    if (!Label(x0, X(box.end), top + 12, label, colour.fill))
      Label(x0, X(box.end), top + 12, Number(box.number), colour.fill);
  }

  /// A transition between machines: both play over it, each on its lane,
  /// and a hatched band runs from the outgoing lane to the incoming one, so
  /// that it stands out whatever the reels' colours. On one lane (audio) the
  /// outgoing source holds the part above the diagonal, the incoming the
  /// part below, under the hatching.
  void Crossing(const PictureCrossing& crossing) {
    double outTop = Top(crossing.outgoingLane);
    double inTop = Top(crossing.lane);
    double outFoot = outTop + PictureGeometry::kLaneHeight;
    double inFoot = inTop + PictureGeometry::kLaneHeight;
    double x0 = X(crossing.start);
    double x1 = X(crossing.end);
    used_[static_cast<size_t>(Mark::kTransition)] = true;
    OpenShape(crossing.tip);
    const std::string& outFill = ColourOf(crossing.outgoing.reel).fill;
    const std::string& inFill = ColourOf(crossing.incoming.reel).fill;
    // The diagonal runs from the foot at the start to the top at the end, so the incoming source
    // grows from nothing to the full lane height.
    if (crossing.lane == crossing.outgoingLane) {
      svg_ += Polygon(Points({{x0, outTop}, {x1, outTop}, {x0, outFoot}}), outFill);
      svg_ += Polygon(Points({{x0, inFoot}, {x1, inTop}, {x1, inFoot}}), inFill);
    } else {
      svg_ += Rect(x0, outTop, x1 - x0, PictureGeometry::kLaneHeight, outFill);
      svg_ += Rect(x0, inTop, x1 - x0, PictureGeometry::kLaneHeight, inFill);
    }
    // Between two lanes this is a slanted band. On one lane the tops and feet are equal and it
    // becomes a plain rectangle over both triangles.
    std::string band = Points({{x0, outTop}, {x1, inTop}, {x1, inFoot}, {x0, outFoot}});
    svg_ += "<polygon points=\"" + band + "\" fill=\"url(#transition)\" stroke=\"#000000\"/>\n</g>\n";
    // The code stands in the gap under the lower lane and may reach past the crossing.
    double below = std::max(inFoot, outFoot) + PictureGeometry::kLaneGap - 3;
    // Under 4 units wide, the label is given no room at all and so is never drawn. From there on
    // it may reach 40 units past the end: "D 030" needs 5 * 6.2 + 4 = 35 units, so it fits beside
    // even the narrowest of these if no other label is in the way.
    Label(x0, x1 - x0 < 4 ? x0 : x1 + 40, below, crossing.code, kPage);
  }

  void Key(const PictureKey& key) {
    // Without levels there is no outline, and front() and back() below need at least one.
    if (key.levels.empty()) return;
    double top = Top(PictureLane::kKey);
    double foot = top + PictureGeometry::kLaneHeight;
    std::vector<Point> shape;
    // The outline starts and ends at the lane's foot. Levels of 0, 1 and 1 at frames 0, 30 and 300
    // give a slope up over 30 frames, a flat top, and a straight drop at 300.
    shape.push_back({X(key.levels.front().frame), foot});
    for (const PictureLevel& level : key.levels) {
      shape.push_back({X(level.frame), foot - level.level * PictureGeometry::kLaneHeight});
    }
    shape.push_back({X(key.levels.back().frame), foot});
    used_[static_cast<size_t>(Mark::kKeyRamp)] = true;
    used_[static_cast<size_t>(Mark::kKeyBackground)] = true;
    OpenShape(key.tip);
    // The background the key is laid over shows faintly behind it.
    double x0 = X(key.start);
    double width = X(key.end) - x0;
    svg_ += Rect(x0, top, width, PictureGeometry::kLaneHeight, ColourOf(key.background.reel).fill,
                 " fill-opacity=\"0.3\"");
    svg_ += Polygon(Points(shape), ColourOf(key.source.reel).fill);
    svg_ += "</g>\n";
    std::string label = "K " + Number(key.number) + " " + key.source.reel;
    if (!key.type.empty()) label += " " + key.type;
    // This baseline is the one that crossings between the video lanes use: the foot of VIDEO B +
    // 14 - 3 is the top of KEY - 3. Both kinds of label are therefore checked against each other
    // in Label.
    Label(x0, x0 + width + 60, top - 3, label, kPage);
  }

  void SubEvent(const PictureSubEvent& sub) {
    // The strip covers the lowest 10.8 of the lane's 36 units, which leaves the box's own label at
    // the top readable.
    double height = PictureGeometry::kLaneHeight * 0.3;
    double top = Top(sub.lane) + PictureGeometry::kLaneHeight - height;
    double x0 = X(sub.start);
    double width = X(sub.end) - x0;
    const ReelColour& colour = ColourOf(sub.reel);
    used_[static_cast<size_t>(Mark::kSubEvent)] = true;
    OpenShape(sub.tip);
    svg_ += Rect(x0, top, width, height, colour.fill);
    svg_ += Line(x0, top, x0 + width, top, "#FFFFFF");
    svg_ += "</g>\n";
    Label(x0, x0 + width, top + height - 2, "SLV " + sub.reel, colour.fill);
  }

  /// A gain line keeps below the lane's label band, so that no label is crossed.
  void LevelLine(const PictureLevelLine& line) {
    double foot = Top(line.lane) + PictureGeometry::kLaneHeight;
    // 36 - 16 - 2 leaves 18 units: level 0 lies 1 above the foot, and level 1 lies 19 above it, 17
    // below the lane's top and so just under the label band.
    double room = PictureGeometry::kLaneHeight - PictureGeometry::kLabelBand - 2;
    std::vector<Point> points;
    for (const PictureLevel& p : line.points) points.push_back({X(p.frame), foot - 1 - p.level * room});
    used_[static_cast<size_t>(Mark::kGain)] = true;
    svg_ += "<polyline points=\"" + Points(points) +
            "\" fill=\"none\" stroke=\"#000000\" stroke-width=\"1.5\"/>\n";
  }

  /// The reels' colours, then the shapes the picture uses; its height in legendHeight_.
  std::string Legend(double top) {
    std::string legend = TextTag(10, top + 11, "REELS", "font-weight=\"bold\"");
    int at = 0;
    size_t grouped = 0;
    auto next = [&](double& x, double& y) {
      int column = at % kLegendColumns, line = at / kLegendColumns;
      x = PictureGeometry::kLeft + static_cast<double>(column) * kLegendColumn;
      y = top + static_cast<double>(line) * kLegendLine;
      ++at;
    };
    double x = 0, y = 0;
    for (size_t i = 0; i < layout_.reels.size(); ++i) {
      // Reels that share the group colour get no entry of their own; they are counted here and
      // shown as one entry after the others.
      if (colours_[i].grouped) {
        ++grouped;
        continue;
      }
      next(x, y);
      legend += Rect(x, y, kLegendSwatch, kLegendSwatch, colours_[i].fill);
      legend += TextTag(x + kLegendSwatch + 5, y + 11, layout_.reels[i], "");
    }
    if (grouped > 0) {
      next(x, y);
      legend += Rect(x, y, kLegendSwatch, kLegendSwatch, kGroupedReelColour);
      legend += TextTag(x + kLegendSwatch + 5, y + 11, std::to_string(grouped) + " other reels", "");
    }
    // Rounded up: 10 entries take one line, 11 take two, and none take no line.
    int lines = (at + kLegendColumns - 1) / kLegendColumns;  // whole lines of the legend
    double marksTop = top + static_cast<double>(lines) * kLegendLine + 6;
    legend += MarksLegend(marksTop);
    return legend;
  }

  std::string MarksLegend(double top) {
    // Indexed by Mark, like used_: a new mark needs its name here at the same place, a swatch in
    // Swatch and a longer used_.
    static constexpr const char* kNames[] = {"dissolve or wipe: its code and frames below",
                                             "key: its fade",
                                             "faint: the event under a key",
                                             "dotted, dashed: played from B.REEL",
                                             "strip: SLV, a further source",
                                             "line: audio gain"};
    std::string legend;
    double x = PictureGeometry::kLeft;
    double y = top;
    bool any = false;
    for (size_t i = 0; i < used_.size(); ++i) {
      if (!used_[i]) continue;
      if (!any) legend += TextTag(10, y + 11, "SHAPES", "font-weight=\"bold\"");
      any = true;
      // The 24 units hold the swatch, the 5 after it and a little to spare. "key: its fade" has 13
      // characters and takes 24 + 80.6 = 104.6.
      double width = 24 + static_cast<double>(std::char_traits<char>::length(kNames[i])) * kCharWidth;
      // An entry that would pass the end of the time axis starts a new line instead.
      if (x + width > PictureGeometry::kLeft + PictureGeometry::kAxisWidth) {
        x = PictureGeometry::kLeft;
        y += kLegendLine;
      }
      legend += Swatch(static_cast<Mark>(i), x, y);
      legend += TextTag(x + kLegendSwatch + 5, y + 11, kNames[i], "");
      x += width + 16;
    }
    // Measured from the foot of the rows, not from the legend's own top, so it includes the reels'
    // lines and the gap above them. Without marks it ends where the shapes would have begun.
    legendHeight_ = (any ? y + kLegendLine : top) - geometry_.RowTop(geometry_.Rows());
    return legend;
  }

  static std::string Swatch(Mark mark, double x, double y) {
    double s = kLegendSwatch;
    switch (mark) {
      case Mark::kTransition:
        return Polygon(Points({{x, y}, {x + s, y + 4}, {x + s, y + s}, {x, y + s - 4}}), "url(#transition)",
                       " stroke=\"#000000\"");
      case Mark::kKeyRamp:
        return Polygon(Points({{x, y + s}, {x + s, y}, {x + s, y + s}}), "#666666");
      case Mark::kKeyBackground:
        return Rect(x, y, s, s, "#666666", " fill-opacity=\"0.3\"");
      case Mark::kBReel:
        return Rect(x, y, s, s, "url(#breel)", " stroke=\"#000000\" stroke-dasharray=\"3 2\"");
      case Mark::kSubEvent:
        return Rect(x, y + s * 0.6, s, s * 0.4, "#666666");
      case Mark::kGain:
        return "<polyline points=\"" + Points({{x, y + s}, {x + s / 2, y + 3}, {x + s, y + 3}}) +
               "\" fill=\"none\" stroke=\"#000000\" stroke-width=\"1.5\"/>\n";
    }
    return {};
  }

  /// Opens the group of one line's shapes, with its tooltip and line number.
  /// Its lines stay lines: a newline is kept as it is, the rest escaped.
  void OpenShape(const PictureTip& tip) {
    // The line number is kept as a data attribute, which a viewer does not show; the title is what
    // it offers as a tooltip.
    svg_ += "<g data-line=\"" + std::to_string(tip.line) + "\"><title>";
    std::string_view text = tip.text;
    for (size_t end; (end = text.find('\n')) != std::string_view::npos; text.remove_prefix(end + 1))
      svg_ += XmlEscaped(text.substr(0, end)) + "\n";
    svg_ += XmlEscaped(text) + "</title>\n";
  }

  /// A label over [x0, x1) where it fits and stands clear of the labels
  /// already on the same line; otherwise the shape's tooltip says it.
  /// Whether it was drawn.
  bool Label(double x0, double x1, double baseline, const std::string& text, const std::string& fill) {
    // A shape that began on an earlier row has its x0 left of the axis; its label starts at the
    // axis instead, so a continued event is named again on each row with room for it.
    double left = std::max(x0, PictureGeometry::kLeft);
    // An estimate from the count of bytes: "0002 TAPE02" takes 11 * 6.2 + 4 = 72.2 units.
    // Characters of several bytes count as wider than they are, which can drop a label but not
    // make it overlap.
    double right = left + static_cast<double>(text.size()) * kCharWidth + 4;
    double end = std::min(x1, PictureGeometry::kLeft + PictureGeometry::kAxisWidth);
    if (right > end) return false;
    // The baseline is the key and must match exactly. That holds because labels on one line get
    // theirs from the same sums of lane positions.
    std::vector<std::pair<double, double>>& taken = labelSpans_[baseline];
    bool clear = std::none_of(taken.begin(), taken.end(), [&](const std::pair<double, double>& span) {
      // Labels that only touch do not count as overlapping.
      return left < span.second && span.first < right;
    });
    if (!clear) return false;
    taken.emplace_back(left, right);
    labels_ += TextTag(left + 2, baseline, text, IsDark(fill) ? "fill=\"#FFFFFF\"" : "");
    return true;
  }

  void Text(double x, double y, const std::string& text, const std::string& attributes) {
    svg_ += TextTag(x, y, text, attributes);
  }

  static std::string TextTag(double x, double y, const std::string& text, const std::string& attributes) {
    // Only the text is escaped. The attributes go in as they are, so they must already be valid
    // SVG.
    return "<text x=\"" + Coordinate(x) + "\" y=\"" + Coordinate(y) + "\"" +
           (attributes.empty() ? "" : " " + attributes) + ">" + XmlEscaped(text) + "</text>\n";
  }

  // The reel must be one of layout_.reels, since an unknown one would give an index past the end
  // of colours_. The layout keeps this rule by noting each reel before it adds a shape that uses
  // it.
  const ReelColour& ColourOf(const std::string& reel) const {
    auto found = std::find(layout_.reels.begin(), layout_.reels.end(), reel);
    return colours_[static_cast<size_t>(found - layout_.reels.begin())];
  }

  static std::string Number(int32_t number) {
    // At least four digits: 7 becomes "0007", 12345 stays whole, and a negative number becomes
    // "0000". The min keeps the unsigned subtraction from wrapping for longer numbers.
    std::string digits = std::to_string(std::max(number, 0));
    return std::string(4 - std::min<size_t>(4, digits.size()), '0') + digits;
  }

  /// A rectangle; `more` holds further attributes, each with its leading blank.
  static std::string Rect(double x, double y, double width, double height, const std::string& fill,
                          const std::string& more = "", bool newline = true) {
    // A negative width is an error in SVG, so it is raised to 0.
    return "<rect x=\"" + Coordinate(x) + "\" y=\"" + Coordinate(y) + "\" width=\"" +
           Coordinate(std::max(width, 0.0)) + "\" height=\"" + Coordinate(height) + "\" fill=\"" + fill +
           "\"" + more + "/>" + (newline ? "\n" : "");
  }

  static std::string Polygon(const std::string& points, const std::string& fill,
                             const std::string& more = "") {
    return "<polygon points=\"" + points + "\" fill=\"" + fill + "\"" + more + "/>\n";
  }

  static std::string Line(double x0, double y0, double x1, double y1, const std::string& stroke) {
    return "<line x1=\"" + Coordinate(x0) + "\" y1=\"" + Coordinate(y0) + "\" x2=\"" + Coordinate(x1) +
           "\" y2=\"" + Coordinate(y1) + "\" stroke=\"" + stroke + "\"/>\n";
  }

  static std::string Points(const std::vector<Point>& points) {
    std::string text;
    for (const auto& p : points)
      text += (text.empty() ? "" : " ") + Coordinate(p[0]) + "," + Coordinate(p[1]);
    return text;
  }

  const PictureLayout& layout_;
  PictureGeometry geometry_;
  std::vector<ReelColour> colours_;
  int row_ = 0;
  int64_t rowFrom_ = 0;  // the row's stretch of record time
  int64_t rowTo_ = 0;
  // Filled only while the rows are drawn. Its size is the number of values in Mark.
  std::array<bool, 6> used_{};  // the marks drawn, by Mark
  double legendHeight_ = 0;
  std::string labels_;  // the row's labels, drawn after its shapes
  std::map<double, std::vector<std::pair<double, double>>> labelSpans_;  // baseline -> the labels on it
  std::string svg_;
};

}  // namespace

int PictureGeometry::Rows() const {
  // A span of at least one frame gives an empty list one row.
  int64_t span = std::max<int64_t>(last - first, 1);
  // Rounded up: with 15000 frames to a row, 15000 frames take one row and 15001 take two.
  return static_cast<int>((span + rowFrames - 1) / rowFrames);
}

int PictureGeometry::RowOf(int64_t frame) const {
  int64_t row = (frame - first) / rowFrames;
  // With 30000 frames in rows of 15000, the last frame divides to row 2, which does not exist; the
  // clamp puts it at the right end of row 1. Frames before the first go to row 0.
  return static_cast<int>(std::clamp<int64_t>(row, 0, Rows() - 1));
}

double PictureGeometry::XOnRow(int row, int64_t frame) const {
  // With 15000 frames to a row, the frame 7500 after the row's start lies at 100 + 7500 * 1600 /
  // 15000 = 900. A frame of another row gives an x outside the axis, which the drawing of shapes
  // that cross row breaks relies on.
  return kLeft + static_cast<double>(frame - RowStart(row)) * kAxisWidth / static_cast<double>(rowFrames);
}

double PictureGeometry::RowTop(int row) const {
  // With three lanes a row is 24 + 3 * 50 + 16 = 190 units high, so row 1 starts at 250. Asked for
  // the row after the last, RowTop gives the foot of the rows, where the legend is placed.
  double rowHeight = kRulerHeight + static_cast<double>(lanes.size()) * (kLaneHeight + kLaneGap) + kRowGap;
  return kRowsTop + static_cast<double>(row) * rowHeight;
}

double PictureGeometry::LaneTop(PictureLane lane, int row) const {
  // A lane that is not drawn gets the place just below the last one, not an error.
  auto index = std::find(lanes.begin(), lanes.end(), lane) - lanes.begin();
  return RowTop(row) + kRulerHeight + static_cast<double>(index) * (kLaneHeight + kLaneGap);
}

bool PictureGeometry::Draws(PictureLane lane) const {
  return std::find(lanes.begin(), lanes.end(), lane) != lanes.end();
}

PictureGeometry GeometryOf(const PictureLayout& layout, const PictureView& view) {
  PictureGeometry geometry;
  geometry.first = view.from.value_or(layout.first);
  // A view that ends before it begins is drawn as the single moment at its start.
  geometry.last = std::max(view.to.value_or(layout.last), geometry.first);
  int64_t span = std::max<int64_t>(geometry.last - geometry.first, 1);
  int64_t row = PictureGeometry::kDefaultRowSeconds * layout.frameRate;
  // The fewest frames a row may hold to keep within kMostRows, rounded up. It is at least 1, so
  // rowFrames is never 0 and can be divided by, even if the view asks for 0.
  int64_t fewestFrames = (span + PictureGeometry::kMostRows - 1) / PictureGeometry::kMostRows;
  // At 25 frames per second a list of 6000 frames fills one row, and one of 180000 wraps into 12
  // rows of 15000. If the view asks for 100 frames a row, those 180000 get 900 instead, which
  // makes 200 rows.
  geometry.rowFrames = std::max(view.rowFrames.value_or(std::min(span, row)), fewestFrames);
  geometry.lanes = LanesDrawn(layout);
  return geometry;
}

std::string DrawPicture(const PictureLayout& layout, const PictureView& view) {
  return SvgPicture(layout, view).Draw();
}

std::string DrawListPicture(const GvgList& list, const PictureView& view) {
  // The layout is a temporary that lives until this statement ends; the drawing only refers to it,
  // and the returned text holds its own copy of all it needs.
  return DrawPicture(LayOutPicture(list), view);
}
