#pragma once
// Reads a CMX 3600 list into the editorial timeline:
//   - video events are clips on video track 1, audio channels 1 to 4 clips
//     on audio tracks 1 to 4; record times count from the list's first
//     record in, which becomes the timeline's start;
//   - every reel is one medium with time-code origin 0, so a clip's source
//     start is its source in as written;
//   - a dissolve or wipe (outgoing and incoming line) is a transition of
//     offsets 0 and its duration at the incoming line's record in;
//   - a key (K B with K and KO) is a clip on video track 2 over the
//     background, fading in and out as the durations say;
//   - an M2 line gives its clip's speed; overlapping events are cut, the
//     later winning.
// A pure function of the text: no output, no state; warnings as values.

#include <string>

#include "app/import/EditorialTimeline.h"
#include "app/text/Result.h"
#include "app/text/Warnings.h"

/// The timeline of the list `text` read at `frameRate` (24, 25 or 30), or
/// one message "FILE:LINE: what is wrong" (`fileName` names the file in
/// messages; its name without extension is the title when the list has
/// none). Warnings are appended to `*warnings` (may be null). A list made
/// at `writtenRate`, twice `frameRate`, is re-timed (see ReadCmxList).
Result<EditorialTimeline> ReadCmx3600(const std::string& text, const std::string& fileName, int frameRate,
                                      Warnings* warnings, int writtenRate = 0);
