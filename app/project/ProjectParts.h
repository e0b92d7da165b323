#pragma once
// A project document cut in record time: the places where it can be cut
// without cutting anything, and the part between two frames as a project of
// its own that starts at frame 0. Lists too long for one EDL are written as
// parts between such places; a range of the timeline is a part between any
// two frames, whose items at its ends are cut.

#include <simdjson.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

/// A part of the timeline: record frames [from, to).
struct RecordSpan {
  int32_t from = 0;
  int32_t to = 0;
};

/// A transition item that a part cut short: its code (empty when it has none) and its frames in the whole
/// project, before and after.
struct ShortenedItem {
  std::string code;
  int32_t start = 0, end = 0;
  int32_t keptStart = 0, keptEnd = 0;
};

class ProjectParts {
 public:
  /// `project` is a document the project loader accepts.
  explicit ProjectParts(const nlohmann::json& project);
  /// The same as the JSON text the loader accepted (a project file as read);
  /// nothing when it is no JSON.
  static std::unique_ptr<ProjectParts> OfText(const std::string& text);
  ProjectParts(const ProjectParts&) = delete;
  ProjectParts& operator=(const ProjectParts&) = delete;

  /// The frames, in order, where an item of a video track starts and no item
  /// of any track runs across: a cut there leaves every clip, transition,
  /// key and audio clip whole. Frame 0 is never one.
  const std::vector<int32_t>& CutPlaces() const { return places_; }

  /// The frame where the last item ends, or the timelineEnd when later.
  int32_t End() const { return end_; }

  /// The items from frame `from` to frame `to`, moved `from` frames earlier,
  /// lasting to - from frames; every file kept, and the clips those items
  /// play, as JSON text. An item running across `from` or `to` is cut there:
  /// one across `from` plays from a clip of its own whose source is advanced
  /// as far as the item had played, a curve keeps its levels between the
  /// ends, and a transition cut short is added to `*shortened` (none between
  /// cut places). Its cost follows the part's size, not the project's: the
  /// items are written from the project's text as they are.
  std::string PartText(int32_t from, int32_t to, std::vector<ShortenedItem>* shortened = nullptr) const;
  /// The same as a document.
  nlohmann::json Part(int32_t from, int32_t to, std::vector<ShortenedItem>* shortened = nullptr) const;

 private:
  explicit ProjectParts(simdjson::padded_string text);

  /// A clip id no clip of the project has, past `*next` (which moves on).
  int64_t FreeClipId(int64_t* next) const;

  struct Placed {
    int32_t start = 0;
    int32_t end = 0;
    size_t index = 0;  // in its track's items
  };

  simdjson::padded_string text_;
  simdjson::dom::parser parser_;
  bool parsed_ = false;
  std::string head_;                     // "{" and every field but tracks, clips, timelineEnd
  std::vector<std::string> trackHeads_;  // "{" and every field of a track but its items
  std::vector<bool> transitionTracks_;   // each track: a transition track
  std::vector<std::vector<simdjson::dom::element>> items_;  // each track's items, in its order
  std::vector<std::vector<Placed>> placed_;                 // each track's items, by start
  std::vector<simdjson::dom::element> clips_;
  std::map<int64_t, std::vector<size_t>> clipsById_;  // the places of each clip id in clips_
  std::vector<int32_t> places_;
  int32_t end_ = 0;
};
