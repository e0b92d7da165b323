#pragma once
// What the picture of a list shows, in record frames, before anything is
// scaled or drawn: boxes per lane, the crossings of transitions, the shapes
// of keys, sub-events, speeds and level lines. Reading it off the list is
// kept apart from drawing so that each can be checked on its own.
//
// A transition in the list is an outgoing line and the event that follows;
// the outgoing source plays on over the transition's duration:
//
//   list:     | 0001 TAPE01 |  0002 TAPE02 D 030 ...........|
//   picture:  | TAPE01      |\ crossing  | TAPE02          |
//                            start ...... start + 30

#include <cstdint>
#include <string>
#include <vector>

#include "app/lists/GvgList.h"

/// The lanes of the picture, top to bottom. Video plays on two machines, A
/// and B: a transition rolls the incoming source on the machine the outgoing
/// one is not on, and a cut keeps the machine of the event before it.
enum class PictureLane { kVideoA, kVideoB, kKey, kAudio1, kAudio2, kAudio3, kAudio4 };
inline constexpr int kPictureLaneCount = 7;

/// What a browser shows on hover over a shape, and the list line it stands
/// for (a page beside the picture highlights that line on a click).
struct PictureTip {
  int32_t line = 0;  // the event line in the file, from 1
  std::string text;  // line, event, reel, channels, source and record times
};

/// The reel a box or shape plays from. B-reel dubs keep the reel they were
/// dubbed from (found in the B-reel section) so that they show its colour.
struct PictureSource {
  std::string reel;        // as the list writes it: "TAPE01", "BLK", "AUX"
  bool fromBReel = false;  // the list plays it from B.REEL
};

/// An event's stretch on one lane: start inclusive, end exclusive.
struct PictureBox {
  PictureLane lane = PictureLane::kVideoA;
  int64_t start = 0;  // record frames from 00:00:00:00
  int64_t end = 0;
  int32_t number = 0;  // event number
  PictureSource source;
  std::string speed;  // PEG speed of the box's reel, "50%"; empty at its own speed
  PictureTip tip;
};

/// A dissolve or wipe over [start, end): the outgoing source falls away on
/// its lane as the incoming one rises on `lane`. Video crosses from one
/// machine's lane to the other's; audio stays on its channel's lane.
struct PictureCrossing {
  PictureLane lane = PictureLane::kVideoA;  // the incoming source's
  PictureLane outgoingLane = PictureLane::kVideoA;
  int64_t start = 0;
  int64_t end = 0;
  PictureSource outgoing;
  PictureSource incoming;
  std::string code;  // the list's code and duration, "D 030", "W003 020"
  PictureTip tip;
};

/// A level at a record frame, 0 (nothing) to 1 (full).
struct PictureLevel {
  int64_t frame = 0;
  double level = 0;
};

/// A key over its event (K B): the event's own source as background over
/// [start, end), and the key's source, type and opacity from frame to frame.
struct PictureKey {
  int32_t number = 0;
  int64_t start = 0;
  int64_t end = 0;
  PictureSource background;
  PictureSource source;
  std::string type;                  // from the key-type note, "LUMINANCE"; empty without one
  std::vector<PictureLevel> levels;  // in time order; the shape drawn between them
  PictureTip tip;
};

/// A further source playing with an event (an SLV record), over the event.
struct PictureSubEvent {
  PictureLane lane = PictureLane::kVideoA;
  int64_t start = 0;
  int64_t end = 0;
  std::string reel;
  PictureTip tip;  // the SLV line and the event it plays with
};

/// Audio gain notes of one channel: the level line drawn over its lane.
struct PictureLevelLine {
  PictureLane lane = PictureLane::kAudio1;
  std::vector<PictureLevel> points;  // 0 for -INF, 1 for +6 dB
};

struct PictureLayout {
  std::string title;
  int frameRate = 30;
  bool dropFrame = false;           // the record times are drop-frame labels
  int64_t first = 0;                // the first record in
  int64_t last = 0;                 // the last record out; == first for a list without times
  std::vector<std::string> reels;   // every reel shown, in order of first appearance
  std::vector<int64_t> reelFrames;  // for each of `reels`: the frames its boxes fill, to rank them
  std::vector<PictureBox> boxes;
  std::vector<PictureCrossing> crossings;
  std::vector<PictureKey> keys;
  std::vector<PictureSubEvent> subEvents;
  std::vector<PictureLevelLine> levelLines;
};

/// Lays out the main section of `list` (a B-reel section only lends the
/// reels its dubs come from). Records whose times are no time codes are
/// left out; the picture shows what can be placed.
PictureLayout LayOutPicture(const GvgList& list);

/// The level of an audio gain text ("-INF", "0", "+2.3", "-20"): 0 to 1.
double GainLevel(const std::string& decibels);
