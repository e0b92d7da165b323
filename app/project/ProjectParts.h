#pragma once
// A project document cut in record time: the places where it can be cut
// without cutting anything, and the part between two such places as a
// project of its own that starts at frame 0. Lists too long for one EDL are
// written as such parts.

#include <cstddef>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <vector>

class ProjectParts {
 public:
  /// `project` is a document the project loader accepts.
  explicit ProjectParts(nlohmann::json project);

  /// The frames, in order, where an item of a video track starts and no item
  /// of any track runs across: a cut there leaves every clip, transition,
  /// key and audio clip whole. Frame 0 is never one.
  const std::vector<int32_t>& CutPlaces() const { return places_; }

  /// The frame where the last item ends, or the timelineEnd when later.
  int32_t End() const { return end_; }

  /// The items from frame `from` to frame `to` (cut places, 0 or End()),
  /// moved `from` frames earlier, lasting to - from frames; every file kept,
  /// and the clips those items play. Its cost follows the part's size, not
  /// the project's.
  nlohmann::json Part(int32_t from, int32_t to) const;

 private:
  struct Placed {
    int32_t start = 0;
    int32_t end = 0;
    size_t index = 0;  // in its track's items
  };

  nlohmann::json project_;
  nlohmann::json skeleton_;                           // the project without items or clips
  std::vector<std::vector<Placed>> placed_;           // each track's items, by start
  std::map<int64_t, std::vector<size_t>> clipsById_;  // the places of each clip id in "clips"
  std::vector<int32_t> places_;
  int32_t end_ = 0;
};
