/*
 * Holds the fixed table of difference kinds and answers from it: the whole table as a span, and
 * whether a word names one of its kinds. It also condenses a set of differences into one line.
 */
#include "app/verify/PlayedDifference.h"

#include <algorithm>
#include <set>

namespace {

// The order here is the order reports group by. A PlayedDifference stores its kind as the word, so
// the words used elsewhere, such as reel-shared, must match this column exactly.
constexpr DifferenceKind kKinds[] = {
    {"picture-missing", "picture missing"},
    {"sound-missing", "sound missing"},
    {"picture-added", "picture added"},
    {"sound-added", "sound added"},
    {"source-shifted", "source shifted"},
    {"reel-changed", "reel changed"},
    {"speed-lost", "speed lost"},
    {"transition-added", "transition added"},
    {"transition-dropped", "transition dropped"},
    {"transition-changed", "transition changed"},
    {"wipe-changed", "wipe pattern changed"},
    {"effect-changed", "effect changed"},
    {"key-not-carried", "key not carried"},
    {"key-added", "key added"},
    {"key-level-changed", "key level changed"},
    {"key-type-changed", "key type changed"},
    {"layer-not-carried", "layer not carried"},
    {"layer-added", "layer added"},
    {"b-reel-unknown", "B-reel source unknown"},
    {"reel-shared", "reel shared by two sources"},
};

}  // namespace

std::span<const DifferenceKind> DifferenceKinds() { return kKinds; }

bool IsDifferenceKind(const std::string& word) {
  return std::any_of(std::begin(kKinds), std::end(kKinds),
                     [&word](const DifferenceKind& kind) { return word == kind.word; });
}

std::string DifferenceSummary(const PlayedDifferences& differences) {
  if (differences.empty()) return "the list plays the timeline";
  // The set keeps each kind once, so two source-shifted and one reel-changed give 3 differences (2
  // kinds).
  std::set<std::string> kinds;
  for (const PlayedDifference& difference : differences) kinds.insert(difference.kind);
  auto counted = [](size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
  };
  return counted(differences.size(), "difference", "differences") + " (" +
         counted(kinds.size(), "kind", "kinds") + ")";
}
