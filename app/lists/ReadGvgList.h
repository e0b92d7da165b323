#pragma once
// Reads a GVG SUPER EDIT list from its bytes: a pure function, no output, no
// state. Whatever it cannot take as the dialect lays it out is a problem at
// its line and column; the reading goes on with the next line, so that one
// run names every fault.

#include <functional>
#include <string_view>

#include "app/lists/GvgList.h"

/// A list as read, and the problems of its form.
struct GvgRead {
  GvgList list;
  GvgProblems problems;  // in the order of their places
};

/// Reads `bytes` (a whole list file) with its times at `frameRate` frames
/// per second (24, 25 or 30).
///
/// Problems of form: a line longer than 80 characters or not ending in CR LF,
/// a character outside 7-bit ASCII or a control character, a record not in
/// its columns, a field that is not what its columns hold (time codes with
/// frames at or above the rate or drop-frame labels that do not exist, channel
/// texts, durations), a line that is no record of the dialect, an empty line
/// among the records, SLV, PEG and count records before the first event.
/// How the events fit together is the checker's (CheckGvgList.h).
GvgRead ReadGvgList(std::string_view bytes, int frameRate);

/// What takes the events of a list read one at a time: each event, and
/// whether it is of the B-reel section after the list.
using GvgEventSink = std::function<void(const GvgEvent& event, bool inBReel)>;

/// Reads `bytes` as ReadGvgList does, but hands each event to `sink` once it
/// is complete, in the file's order, and keeps none: the sections of the
/// list returned have no events. For a reader that needs a single pass over
/// a long list.
GvgRead ReadGvgListEvents(std::string_view bytes, int frameRate, const GvgEventSink& sink);
