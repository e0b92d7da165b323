#pragma once
// The comparison of what a timeline plays with what its list plays: each
// stretch where they differ is one difference, of one kind, in the
// editor's words, with the record time codes where it starts and ends.

#include <cstdint>
#include <map>
#include <string>

#include "app/verify/PlayedDifference.h"
#include "app/verify/PlayedRuns.h"
#include "app/verify/TransitionCodes.h"

/// How the list's times read and what the export chose.
struct CompareContext {
  int frameRate = 30;
  bool dropFrame = false;     // time codes in messages counted drop-frame (30 fps only)
  int64_t startFrame = 0;     // the record time of the timeline's first frame
  bool audioFollows = false;  // --audio follows: the sound was cut where the picture is
  /// The codes the list was written with: what its transition fields stand for.
  TransitionCodes codes{};
  /// The effect name each file of the project that names an effect module
  /// gives its transitions, by the file's place in the outline's files, as
  /// the run resolved it (in capitals, as a list writes it); none: effect
  /// names are not compared.
  std::map<size_t, std::string> effectNames{};  // as TimelinePlays takes them
  /// An imported timeline's names of its tracks and clips; null: the project's own words.
  const TimelineWords* words = nullptr;
};

/// Every difference between `timeline` and `list`, grouped by kind (in the
/// order of DifferenceKinds()), each kind in channel and record order.
PlayedDifferences ComparePlays(const PlayedChannels& timeline, const PlayedChannels& list,
                               const CompareContext& context);

/// The record time code of `frame` (from the timeline's start), ";" before
/// its frames when counted drop-frame.
std::string RecordTime(int64_t frame, const CompareContext& context);

/// The line of a difference whose fields are filled in.
std::string DifferenceMessage(const PlayedDifference& difference, const std::string& phrase,
                              const std::string& hint);
