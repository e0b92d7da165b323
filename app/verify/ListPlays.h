#pragma once
// What a GVG list plays, channel by channel, as an edit controller records
// it: events in the list's order, each over what the events before it
// recorded where they overlap; a dissolve or wipe mixing from its outgoing
// line's source; a K B event's key line keyed over its background (a K O
// key held on for its fade after its record out); SLV sub-events heard with
// their event; PEG speeds; and each B.REEL dub played from the reel and
// source of the B-reel event it was dubbed from.

#include <cstdint>

#include "app/lists/GvgList.h"
#include "app/verify/PlayedRuns.h"
#include "app/verify/TransitionCodes.h"

/// The runs of `list` in record frames from `startFrame` (the record time
/// the timeline starts at), its transition fields read by `codes`, the
/// table it was written with; a mix carries its effect note's name (a text
/// of `list`). `bReel` maps B.REEL dubs back (may be null: their sources
/// are then unknown).
PlayedChannels ListPlays(const GvgSection& list, const GvgSection* bReel, int64_t startFrame,
                         const TransitionCodes& codes = {});
