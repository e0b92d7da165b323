#include "app/project/ProjectWarnings.h"

#include <algorithm>
#include <map>
#include <set>

#include "app/project/ProjectOutline.h"
#include "app/text/Charset.h"
#include "app/text/ShownReel.h"

namespace {

constexpr int64_t kMaxEvents = 9999;
constexpr int32_t kLastWipe = 17;

std::string Frames(const OutlineItem& item) {
  return "frames " + std::to_string(item.start) + " to " + std::to_string(item.end);
}

std::string Quoted1252(const std::string& text) { return "\"" + Utf8From1252(text) + "\""; }

/// "A", "A and B", "A, B and C".
std::string Joined(const std::vector<std::string>& names) {
  std::string text;
  for (size_t i = 0; i < names.size(); ++i) {
    // The first name is tested before the last, so a lone name, which is both, gets nothing in
    // front. For three names the pieces are "A", ", B" and " and C".
    text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
  }
  return text;
}

/// How a file's reel is named in a warning: its whole text in capitals, so
/// that two reels the EDL cuts alike are told apart (quoted when it holds a
/// blank, which the EDL cuts at); files whose texts are alike are one tape.
std::string ReelLabel(const OutlineFile& file) {
  // A file without a reel name has a default one of its own.
  if (ModuleReelName(file.source).empty()) {
    return "file " + std::to_string(file.id) + " (no reel name: " + file.reel + ")";
  }
  std::string text = file.source;
  while (!text.empty() && text.back() == ' ') text.pop_back();
  UpperCase1252(text.data(), text.size());
  std::string utf8 = Utf8From1252(text);
  return "reel " + (text.find(' ') == std::string::npos ? utf8 : "\"" + utf8 + "\"");
}

/// True when the module's name of the reel `source` ends at a blank that
/// has more of the name after it.
bool EndsAtABlank(const std::string& source) {
  size_t last = source.find_last_not_of(' ');
  size_t blank = source.find(' ');
  return last != std::string::npos && blank < last && blank < kModuleReelBytes;
}

// Whether the items of a track reach the EDL as clips. An audio track with mask 0 counts as
// silent, so its items get the audio-mask-0 warning alone and do not keep the timeline from
// counting as empty.
bool PlaysClips(const OutlineTrack& track) {
  switch (track.role) {
    case OutlineTrackRole::kVideoA:
    case OutlineTrackRole::kVideoB:
    case OutlineTrackRole::kSuperimpose:
      return true;
    case OutlineTrackRole::kAudio:
      return track.channels != 0;
    case OutlineTrackRole::kTransitions:
    case OutlineTrackRole::kIgnored:
      return false;
  }
  return false;
}

class ProjectChecks {
 public:
  explicit ProjectChecks(const ProjectOutline& outline) : outline_(outline) {}

  Warnings Run() {
    for (const OutlineTrack& track : outline_.tracks) {
      CheckTrack(track);
      if (PlaysClips(track)) CheckClips(track);
      if (track.role == OutlineTrackRole::kTransitions) CheckTransitions(track);
    }
    CheckReelTexts();
    CheckTimeline();
    return warnings_;
  }

 private:
  void Add(const char* kind, std::string text) { warnings_.push_back({kind, std::move(text)}); }

  void CheckTrack(const OutlineTrack& track) {
    // An unread track without items takes nothing away from the EDL, so it earns no warning.
    if (track.items.empty()) return;
    std::string items =
        std::to_string(track.items.size()) + (track.items.size() == 1 ? " item is" : " items are");
    std::string id = std::to_string(track.id);
    if (track.role == OutlineTrackRole::kIgnored) {
      // The first track with one of these ids takes the matching role, so an ignored track that
      // carries one comes after it.
      bool duplicate = track.id == 0 || track.id == 1 || track.id == 3;
      Add("ignored-track", duplicate ? "track " + id + " is a second track with id " + id +
                                           ", and only the first is read: its " + items + " not in the EDL"
                                     : "track " + id +
                                           " is neither video A (id 0), video B (id 1), the transition "
                                           "track (id 3), a superimpose nor an audio track: its " +
                                           items + " not in the EDL");
    } else if (track.role == OutlineTrackRole::kAudio && track.channels == 0) {
      Add("audio-mask-0", "audio track " + id + " has channel mask 0: its " + items + " not in the EDL");
    }
  }

  /// Items whose clip or file is missing: the module still lays them, from reel AUX.
  void CheckClips(const OutlineTrack& track) {
    for (const OutlineItem& item : track.items) {
      if (!item.clipFound) {
        Add("no-clip",
            "the item at " + Frames(item) + " on track " + std::to_string(track.id) + " names clip " +
                std::to_string(item.clip) +
                ", which is no clip of the project: the EDL lays it as a clip of nothing, from reel "
                "AUX at 00:00:00:00");
      } else if (!item.fileIndex) {
        playsFromAux_ = true;
        // A clip is reported once, at the first item met, however many items or tracks use it.
        // Missing clips above are reported item by item instead.
        if (!auxClips_.insert(item.clip).second) continue;
        Add("no-file", "clip " + std::to_string(item.clip) + " names file " + std::to_string(item.file) +
                           ", which is no file of the project: it plays from reel AUX (first at " +
                           Frames(item) + " on track " + std::to_string(track.id) + ")");
      }
    }
  }

  /// What the module makes of each transition code, in the order it reads them.
  void CheckTransitions(const OutlineTrack& track) {
    for (size_t i = 0; i < track.items.size(); ++i) {
      const OutlineItem& item = track.items[i];
      if (!item.hasEffect || !item.code) {
        // Counts this transition and those after it: with 5 items and the first gap at index 3, 2
        // are lost. Returning here leaves the later codes unchecked, since they are not read
        // anyway.
        size_t lost = track.items.size() - i;
        Add("transitions-cut-off",
            "the transition at " + Frames(item) + " on track " + std::to_string(track.id) +
                " has no effect code: the transition track is read no further, and " + std::to_string(lost) +
                (lost == 1 ? " transition is" : " transitions are") + " not in the EDL");
        return;
      }
      CheckCode(item);
    }
  }

  void CheckCode(const OutlineItem& item) {
    const std::string& code = *item.code;
    if (code == "DISS") return;
    // The length test comes first so that the four characters indexed here and below exist.
    if (code.size() < 4 || code[0] != 'W' || code[1] != 'I') {
      Add("transition-cut", "the transition at " + Frames(item) + " has the code " + Quoted1252(code) +
                                ", neither DISS nor a wipe WI..: the EDL shows a cut");
      return;
    }
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (!digit(code[2]) || !digit(code[3])) {
      // WI07 gives 7 and passes without a warning, WI18 gives 18 and is past the last wipe, and
      // WIX1 fails the digit test before any number is made of it.
      Add("wipe-as-dissolve", "the wipe at " + Frames(item) + " has the code " + Quoted1252(code) +
                                  ", whose number is not two digits: the EDL shows the dissolve code");
    } else if ((code[2] - '0') * 10 + (code[3] - '0') > kLastWipe) {
      Add("wipe-as-dissolve",
          "the wipe at " + Frames(item) + " has the code " + Quoted1252(code) +
              ": there are wipe codes for wipes 00 to 17 only, the EDL shows the dissolve code");
    }
  }

  /// Reels of the clips played whose texts in the EDL coincide, with the
  /// texts the EDL itself uses for black, clips without a file and the B-reel.
  /// Files of one reel text (ignoring case) are one tape; files whose texts
  /// differ only past a blank or past six characters are not.
  void CheckReelTexts() {
    std::map<std::string, std::vector<std::string>> byText;
    std::set<std::string> blankCut;  // texts that some reel reaches by ending at a blank
    std::set<std::string> seen;
    for (const OutlineFile& file : outline_.files) {
      std::string label = ReelLabel(file);
      if (!file.used || !seen.insert(label).second) continue;
      std::string shown = ShownReel(file.reel);
      byText[shown].push_back(label);
      if (EndsAtABlank(file.source)) blankCut.insert(shown);
    }
    auto addOwn = [&](const char* text, const char* what) {
      auto found = byText.find(text);
      if (found != byText.end()) found->second.push_back(what);
    };
    addOwn("BLK", "black");
    addOwn("B.REEL", "the B-reel's clips");
    if (playsFromAux_) addOwn("AUX", "the clips without a file");
    for (const auto& [text, names] : byText) {
      if (names.size() < 2) continue;
      const char* why =
          blankCut.count(text) != 0
              ? " (a reel ends at its first blank, and the reel field holds 6 characters, in capitals)"
              : " (its reel field holds 6 characters, in capitals)";
      Add("reel-collision", Joined(names) + (names.size() == 2 ? " are both" : " are all") + " written " +
                                Utf8From1252(text) + " in the EDL" + why +
                                ": the edit controller cannot tell them apart");
    }
  }

  /// An empty timeline, and a list that is sure to need more than 9999
  /// numbers: a single video track gives at least one event a clip, and one
  /// for each gap between clips.
  void CheckTimeline() {
    const OutlineTrack* video = nullptr;
    size_t videoTracks = 0;
    bool anything = false;
    for (const OutlineTrack& track : outline_.tracks) {
      bool isVideo = track.role == OutlineTrackRole::kVideoA || track.role == OutlineTrackRole::kVideoB;
      if (isVideo && !track.items.empty()) {
        // Holds the last video track with items, which is the sole one whenever the count below is
        // 1. With none it stays null, and the return on videoTracks keeps it from being
        // dereferenced.
        video = &track;
        ++videoTracks;
      }
      anything = anything || (PlaysClips(track) && !track.items.empty());
    }
    if (!anything)
      Add("empty-timeline", "the timeline has nothing on it: the EDL holds one black event (BLK)");
    if (videoTracks != 1) return;
    int64_t events = LeastEvents(*video);
    if (events <= kMaxEvents) return;
    Add("too-many-events", "video track " + std::to_string(video->id) + " alone gives at least " +
                               std::to_string(events) +
                               " events, more than the 9999 one EDL can number: the EDL stops at event 9999");
  }

  // Spans 0-10, 10-20 and 25-30 give 1 + 1 + 2 = 4: the third also pays for the gap before it. As
  // end starts at 0, a first clip that begins later counts its leading gap too.
  static int64_t LeastEvents(const OutlineTrack& track) {
    std::vector<std::pair<int32_t, int32_t>> spans;
    for (const OutlineItem& item : track.items) spans.emplace_back(item.start, item.end);
    // Items need not be stored in time order, and the gap test compares neighbours, so a copy is
    // sorted and the outline stays as it was.
    std::sort(spans.begin(), spans.end());
    int64_t events = 0;
    int32_t end = 0;
    for (const auto& [start, stop] : spans) {
      events += start > end ? 2 : 1;
      end = stop;
    }
    return events;
  }

  // Borrowed, so the outline must outlive this object.
  const ProjectOutline& outline_;
  Warnings warnings_;
  // Clip ids already reported as having no file, shared by all tracks.
  std::set<int16_t> auxClips_;
  bool playsFromAux_ = false;
};

}  // namespace

Warnings ProjectWarnings(const ChunkStore& store) { return ProjectWarnings(ReadProjectOutline(store)); }

Warnings ProjectWarnings(const ProjectOutline& outline) { return ProjectChecks(outline).Run(); }
