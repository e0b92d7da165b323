#pragma once
// The picture of a GVG list as one SVG 1.1 image: rows of record time, each
// with a time ruler, the lanes of the two video machines (A and B), keys
// and the audio channels that hold something; a legend of the reels'
// colours and of the shapes used. Every shape carries a tooltip naming its
// line. Plain SVG: no scripts, no fonts or links from outside, so that any
// browser or image viewer opens it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/lists/GvgList.h"
#include "app/lists/PictureLayout.h"

/// Which part of a list is drawn, and how much record time a row holds.
struct PictureView {
  std::optional<int64_t> from;       // the first record frame drawn; the list's first without one
  std::optional<int64_t> to;         // the last; the list's last without one
  std::optional<int64_t> rowFrames;  // record frames a row holds; see kDefaultRowSeconds
};

/// Where the parts of a picture stand, in the SVG's own units (pixels).
struct PictureGeometry {
  static constexpr double kLeft = 100;        // where the time axis begins
  static constexpr double kAxisWidth = 1600;  // the time axis of a row
  static constexpr double kRight = 50;        // room for the last tick's label
  static constexpr double kRowsTop = 60;      // where the first row's ruler begins
  static constexpr double kRulerHeight = 24;  // from a row's top to its first lane
  static constexpr double kLaneHeight = 36;
  static constexpr double kLaneGap = 14;              // room for the labels of crossings and keys
  static constexpr double kRowGap = 16;               // below a row's last lane
  static constexpr double kLabelBand = 16;            // the top of an audio lane, kept clear of gain lines
  static constexpr int64_t kDefaultRowSeconds = 600;  // a longer list wraps into rows of 10 minutes
  static constexpr int64_t kMostRows =
      200;  // rows grow longer than asked rather than more (the heading says)

  int64_t first = 0;               // the frame at kLeft on the first row
  int64_t last = 0;                // the last frame drawn
  int64_t rowFrames = 1;           // frames across kAxisWidth
  std::vector<PictureLane> lanes;  // the lanes drawn, top to bottom

  int Rows() const;
  /// The row a frame is drawn on; the list's last frame ends the last row.
  int RowOf(int64_t frame) const;
  int64_t RowStart(int row) const { return first + row * rowFrames; }
  /// The x of a record frame on its own row, or on `row`.
  double X(int64_t frame) const { return XOnRow(RowOf(frame), frame); }
  double XOnRow(int row, int64_t frame) const;
  double RowTop(int row) const;
  /// The top of a lane on a row; its foot is kLaneHeight below. Only for lanes drawn.
  double LaneTop(PictureLane lane, int row = 0) const;
  bool Draws(PictureLane lane) const;
  static double Width() { return kLeft + kAxisWidth + kRight; }
};

/// The geometry the picture of `layout` is drawn with, over `view`.
PictureGeometry GeometryOf(const PictureLayout& layout, const PictureView& view = {});

/// The SVG document of `layout` over `view`.
std::string DrawPicture(const PictureLayout& layout, const PictureView& view = {});

/// The SVG document of a list: its layout, drawn.
std::string DrawListPicture(const GvgList& list, const PictureView& view = {});
