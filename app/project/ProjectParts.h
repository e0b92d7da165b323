#pragma once
// A project document cut in record time: the places where it can be cut
// without cutting anything, and the part between two such places as a
// project of its own that starts at frame 0. Lists too long for one EDL are
// written as such parts.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>

/// The frames, in order, where an item of a video track starts and no item
/// of any track runs across: a cut there leaves every clip, transition, key
/// and audio clip whole. Frame 0 is never one.
std::vector<int32_t> CutPlaces(const nlohmann::json& project);

/// The items of `project` from frame `from` to frame `to` (cut places, 0 or
/// ProjectEnd), moved `from` frames earlier, lasting to - from frames; the
/// files and clips all kept.
nlohmann::json ProjectPart(const nlohmann::json& project, int32_t from, int32_t to);

/// The frame where the project's last item ends, or its timelineEnd when later.
int32_t ProjectEnd(const nlohmann::json& project);
