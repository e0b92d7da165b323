#pragma once
// The picture of a GVG list as one SVG 1.1 image: a time ruler in record
// time codes, a lane for video, one for keys and one for each audio channel,
// and a legend of the reels' colours. Plain SVG: no scripts, no fonts or
// links from outside, so that any browser or image viewer opens it.

#include <cstdint>
#include <string>

#include "app/lists/GvgList.h"
#include "app/lists/PictureLayout.h"

/// Where the parts of a picture stand, in the SVG's own units (pixels).
struct PictureGeometry {
  static constexpr double kLeft = 100;        // where the time axis begins
  static constexpr double kAxisWidth = 1600;  // the time axis, whatever the span
  static constexpr double kRight = 50;        // room for the last tick's label
  static constexpr double kLanesTop = 84;
  static constexpr double kLaneHeight = 36;
  static constexpr double kLaneGap = 12;

  int64_t first = 0;  // the frame at kLeft
  int64_t last = 0;   // the frame at kLeft + kAxisWidth

  /// The x of a record frame.
  double X(int64_t frame) const;
  /// The top of a lane; its foot is kLaneHeight below.
  static double LaneTop(PictureLane lane);
  static double Width() { return kLeft + kAxisWidth + kRight; }
};

/// The geometry the picture of `layout` is drawn with.
PictureGeometry GeometryOf(const PictureLayout& layout);

/// The SVG document of `layout`.
std::string DrawPicture(const PictureLayout& layout);

/// The SVG document of a list: its layout, drawn.
std::string DrawListPicture(const GvgList& list);
