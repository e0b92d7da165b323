#pragma once
// What a channel records, frame run by frame run: the common form of what a
// timeline plays and of what a list plays, so that one comparison reads
// both. Runs never hold one record per frame: a 100,000-clip timeline is a
// few hundred thousand runs, however long it lasts.
//
//   record:  | TAPE01 from 10:00:00 | mix TAPE01 -> TAPE02 | TAPE02 ... |
//            ^ start                ^ run with a mix        ^ end (exclusive)

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/project/TimelineWords.h"
#include "app/text/OutOfLine.h"

/// The channels a list records on: video, the four audio channels, and the
/// key laid over the video.
enum class PlayedChannel : uint8_t { kVideo, kAudio1, kAudio2, kAudio3, kAudio4, kKey };
inline constexpr size_t kPlayedChannels = 6;

/// "V", "A1" ... "A4", "key".
const char* ChannelName(PlayedChannel channel);

/// Percent speed of a source that plays at its own rate.
inline constexpr int32_t kOwnSpeed = 100;

/// The wipe patterns a list has codes for: 0 to 17.
inline constexpr int kListedWipes = 18;

/// Percent of a key keyed whole.
inline constexpr int16_t kFullLevel = 100;

/// One source as a reel and where it runs on it: `frame` at record frame
/// `at`, and from there on at its speed.
struct PlayedSource {
  std::string reel;           // as the list's reel field shows it: "TAPE01", "BLK", "AUX", "B.REEL"
  int64_t at = 0;             // a record frame (from the list's start)
  int64_t frame = 0;          // the source time (frames) there
  int32_t speed = kOwnSpeed;  // percent: source frames per 100 record frames
  /// False for a reel without a time code of its own: a list counts its
  /// source from 00:00:00:00 at each line, so its frame says nothing.
  bool timed = true;
  bool dropFrame = false;  // its time code counts drop-frame (30 fps only)
  bool slave = false;  // an SLV sub-event: on which of its event's channels it plays the list does not say
  /// The source frame at record frame `record`, whole frames cut toward
  /// `at` as an edit controller counts them.
  int64_t FrameAt(int64_t record) const { return frame + (record - at) * speed / kOwnSpeed; }
};

enum class PlayedKind : uint8_t { kNothing, kBlack, kSource };

/// A transition or key fade into the run's source: both sources, the kind
/// and its span (absolute record frames), so that its progress at any frame
/// is (frame - start) / length.
struct PlayedMix {
  std::string_view
      kind;  // "dissolve", "wipe", "key fade in", "key fade out": a text that lives as long as the program
  int64_t start = 0;  // record frames from the list's start
  int64_t length = 0;
  std::optional<PlayedSource> from;  // what it mixes from at `start`; none for black
  int16_t wipe = -1;                 // a timeline's wipe: the pattern it asks for, 0 to 17; -1 for none
  std::array<char, 4> code{};        // a list's dissolve or wipe: its transition field as written
  /// The name of the effect that makes it: the timeline's as the run
  /// resolved its module, the list's as its note says; empty when not
  /// known. A text of the comparison's context or of the list read, which
  /// both outlive the runs.
  std::string_view effect{};
  bool Covers(int64_t frame) const { return frame >= start && frame < start + length; }
};

/// A key's level along a run, in percent: `from` at record frame `start`,
/// changing evenly to `to` over `length` frames, held before and after. A
/// key held whole is at 100% throughout.
struct PlayedLevel {
  int64_t start = 0;  // record frames from the list's start
  int64_t length = 0;
  int16_t from = kFullLevel, to = kFullLevel;
  /// The level at `frame`.
  double At(int64_t frame) const {
    if (length <= 0 || frame >= start + length) return to;
    if (frame <= start) return from;
    return from +
           static_cast<double>(to - from) * static_cast<double>(frame - start) / static_cast<double>(length);
  }
};

/// Whose a timeline's run is: its track and its clip, kept as numbers and
/// spelt out only for a message.
struct PlayedName {
  const char* track = nullptr;  // "video A", "superimpose track", "audio track"; null for a list's run
  int16_t number = 0;           // a superimpose or audio track's number from 1; 0 for video A and B
  int32_t trackId = 0;          // the project's id of the track
  std::optional<int32_t> clip;  // the clip id; none for black
  /// "video A", "superimpose track 2"; empty for none. With `words` (an
  /// imported timeline's), the timeline's own name of the track: "V2".
  std::string Track(const TimelineWords* words) const;
  /// "clip 12"; empty for none. With `words`, the timeline's own: `clip "A"`.
  std::string Clip(const TimelineWords* words) const;
};

/// One stretch of a channel: start inclusive, end exclusive, in record
/// frames counted from the list's start.
struct PlayedRun {
  int64_t start = 0;
  int64_t end = 0;
  PlayedKind kind = PlayedKind::kNothing;
  bool unknownSource = false;  // a B-reel dub that no B-reel list maps back
  int16_t keyType = -1;        // a key's type (0 none, 1 chroma ... 14 non-red); -1 when not known
  PlayedSource source;
  OutOfLine<PlayedMix> mix;        // most runs have none: a pointer's room, not a whole mix's
  PlayedLevel level;               // a key's: how much of it is keyed
  std::vector<PlayedSource> also;  // further sources on the channel: layers beneath, SLV sub-events
  PlayedName name;                 // the timeline's names of what plays
  /// The same run from `frame` on.
  PlayedRun From(int64_t frame) const;
};

using ChannelRuns = std::vector<PlayedRun>;

/// Every channel's runs, each in record order without overlaps.
struct PlayedChannels {
  std::array<ChannelRuns, kPlayedChannels> channels;
  ChannelRuns& operator[](PlayedChannel c) { return channels[static_cast<size_t>(c)]; }
  const ChannelRuns& operator[](PlayedChannel c) const { return channels[static_cast<size_t>(c)]; }
};

/// `top` laid over `bottom` (both in record order without overlaps): the
/// runs of `top` whole, those of `bottom` where no run of `top` is, cut
/// around them. Linear in the runs.
ChannelRuns LaidOver(ChannelRuns top, ChannelRuns bottom);

/// Lays runs over a channel as an edit controller records: the run laid
/// last wins where runs overlap, and what it covers of earlier runs is cut
/// back or split.
///
///   Paint, split case:   | Y ........ |   ->   | Y | E | Y2 |
///
/// A track's items mostly come in record order, each after all laid before
/// it: those runs are kept in one vector, in order, and move into a map by
/// start only when a run is laid over others.
class RunPainter {
 public:
  /// Room for `runs` runs laid in record order.
  void Reserve(size_t runs);
  /// Lays `run` over whatever lies in its span.
  void Paint(PlayedRun run);
  /// Lays `run` over its span, keeping each source it covers as one of its `also`.
  void Overlay(PlayedRun run);
  /// Clears [start, end).
  void Blank(int64_t start, int64_t end);
  /// The run that holds `frame`; null when nothing does. Valid until the next change.
  const PlayedRun* At(int64_t frame) const;
  /// The runs that meet [start, end), in order. Valid until the next change.
  std::vector<const PlayedRun*> Within(int64_t start, int64_t end) const;
  /// The runs, in order; the painter is left empty.
  ChannelRuns Take();

 private:
  /// True when `run` starts where or after every run laid ends.
  bool AfterAll(const PlayedRun& run) const;
  /// Moves the runs kept in order into the map, for a change among them.
  void Unfold();
  /// Cuts the run that holds `frame` inside it in two there.
  void SplitAt(int64_t frame);
  ChannelRuns ordered_;                // every run, while each came after all before it
  std::map<int64_t, PlayedRun> runs_;  // by start, once one did not
  bool unfolded_ = false;
};
