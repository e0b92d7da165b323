#pragma once
// `gvedl picture`: draws a GVG list as an SVG image, and the same drawing of
// the list an export has just written (`gvedl export ... --picture`).

#include <optional>
#include <ostream>
#include <string>

struct FinishedFile;
namespace CLI {
class App;
}

struct PictureOptions {
  std::string list;                  // the list file
  std::string output;                // the SVG file; "-" for standard output
  int frameRate = 30;                // frames per second of the list's times: 24, 25 or 30
  std::optional<std::string> range;  // --range IN-OUT: the part of the list drawn
  std::optional<std::string> row;    // --row DURATION: record time a row holds
  std::optional<std::string> html;   // --html FILE: also a page of the picture beside the list
};

/// Adds the arguments and options of `gvedl picture` to `command`, read into `options`.
void AddPictureOptions(CLI::App& command, PictureOptions& options);

/// Draws one list; the exit status: kWritten, kBadInput when the list cannot
/// be read, kNotWritten when the picture cannot be written. A failure is one
/// line on `err`.
int RunPicture(const PictureOptions& options, std::ostream& out, std::ostream& err);

/// Draws the EDL an export wrote (null when it wrote none); a separate
/// B-reel list (or null) lends it the reels its dubs come from. The exit
/// status as RunPicture's.
int DrawExportPicture(const FinishedFile* edl, const FinishedFile* bReelList, int frameRate,
                      const std::string& output, std::ostream& out, std::ostream& err);
