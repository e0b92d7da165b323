#pragma once
// Lays an editorial timeline out as our project document (the JSON of
// docs/project-format.md), the one step every importer shares:
//   - video track 1 becomes the A/B roll (ids 0 and 1) with its transitions
//     on the transition track (id 3);
//   - video tracks 2 and up become superimpose tracks (keys);
//   - four audio tracks (the first four that hold clips, or those the
//     options name) become audio tracks with channel masks 1, 2, 4, 8.
// The document is what `gvedl import` writes and what `gvedl export` hands
// to the project loader, so both give the same EDL. Whatever the project
// cannot hold as the source has it is changed or dropped with a warning.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/import/EditorialTimeline.h"
#include "app/import/ReelNames.h"
#include "app/project/TimelineWords.h"
#include "app/text/Result.h"
#include "app/text/Warnings.h"

struct LayoutOptions {
  std::optional<int> frameRate;          // --frame-rate: 24, 25 or 30; wins over the source's rates
  ReelPolicy reels = ReelPolicy::kTape;  // --reels
  ReelMap reelMap;                       // --reel-map: its reels win over the policy
  bool keepHandles = false;              // --handles keep: transitions as the timeline asks, past the media
  bool recordBlack = false;              // --record-black: a timeline of sound alone recorded over black
  /// --audio-tracks: the audio track (from 1) of each channel from 1, 0 for
  /// none; empty: the first four tracks that hold clips.
  std::vector<int> audioTracks;
};

/// Options that give the frame rate alone, the reels chosen as by default.
inline LayoutOptions FrameRateOnly(std::optional<int> frameRate) {
  LayoutOptions options;
  options.frameRate = frameRate;
  return options;
}

/// A reel of the project and the source it stands for.
struct ImportedReel {
  ChosenReel chosen;
  ReelSource source;
};

struct ImportedReels {
  std::vector<ImportedReel> files;  // one a file, in the project's order of files
  std::vector<std::string> notes;   // what the reel map did on purpose
};

// The check cannot see that moving the JSON document never throws.
struct LaidOutTimeline {   // NOLINT(bugprone-exception-escape)
  nlohmann::json project;  // a document the project loader accepts
  int frameRate = 30;      // the project's frame rate: 24, 25 or 30
  /// The frame-count mode to use when the user gave and remembered none:
  /// the source's own where it says, else drop frame for 29.97 material.
  std::optional<bool> dropFrame;
  std::string title;  // UTF-8: the timeline's name
  /// The EDL's default start: the global start in frames at frameRate
  /// (a time code to show with the chosen frame-count mode); none when the
  /// source has no global start (01:00:00:00 then).
  std::optional<int64_t> startFrame;
  ImportedReels reels;
  TimelineWords words;  // the timeline's own names of the project's tracks and clips
};

/// The project of `timeline`, or one message naming the item at fault
/// ("V1 item 3: ..."). Warnings are appended to `*warnings` (may be null).
Result<LaidOutTimeline> LayOutTimeline(const EditorialTimeline& timeline, const LayoutOptions& options,
                                       Warnings* warnings);
