#pragma once
// Where "audio follows video" writes a laid-out timeline's audio edits
// otherwise than the timeline has them. Under that choice an audio clip that
// plays the same material (file, source in, speed) over the same record
// frames as a clip of the A/B roll is written with its picture and takes the
// picture's dissolves; every other audio clip is written on its own, with
// cuts and no dissolves. So a clip differs where it plays as its picture but
// fades in or out otherwise than the picture dissolves there, or where it
// plays on its own and fades. Where none differs, audio follows video holds
// the timeline's audio; where any does, audio separately is needed.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>

/// A place where audio follows video changes an audio edit.
struct AudioDifference {
  int channel = 1;        // 1 to 4: the EDL's channel
  int64_t recordStart{};  // project frames: where the fade that changes begins
};

/// The places of `project` (a document of TimelineLayout) where audio
/// follows video changes an audio edit, one a channel and time, by record
/// time, then channel.
std::vector<AudioDifference> AudioDifferences(const nlohmann::json& project);
