#pragma once
// One way in which a list does not play its timeline, in the editor's
// words, and the kinds such differences are grouped by.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "app/verify/PlayedRuns.h"

/// A kind of difference: the word --allow names it by, and how a message says it.
struct DifferenceKind {
  const char* word;    // "source-shifted"
  const char* phrase;  // "source shifted"
};

/// Every kind, in the order a report groups them.
std::span<const DifferenceKind> DifferenceKinds();

/// True when `word` names a kind.
bool IsDifferenceKind(const std::string& word);

/// One difference over a stretch of record frames.
struct PlayedDifference {
  std::string kind;  // a DifferenceKind's word
  PlayedChannel channel = PlayedChannel::kVideo;
  int64_t start = 0, end = 0;       // record frames from the list's start; end exclusive
  std::string recordIn, recordOut;  // the same as time codes
  std::string track, clip;          // the timeline's names; empty where it plays nothing
  std::string has;                  // what the timeline has there
  std::string plays;                // what the list plays instead
  std::string message;              // the whole line
};

using PlayedDifferences = std::vector<PlayedDifference>;

/// "3 differences (2 kinds)"; "the list plays the timeline" for none.
std::string DifferenceSummary(const PlayedDifferences& differences);
