#pragma once
// The editorial timeline: what every importer (OTIO JSON, CMX 3600 lists)
// reads a cut into, before one layout step (TimelineLayout.h) turns it into
// our project. It keeps the source's own times and names untouched; choosing
// a frame rate, rounding to frames, mapping names to the 8-bit set and
// warning about what the EDL cannot show are the layout's work, so that all
// importers behave alike.
//
// A track is a sequence of clips and gaps, in record order, with transitions
// standing between the two items they join:
//
//   | clip X | transition | clip Y | gap | transition | clip Z |
//                  ^ cut between X and Y      ^ fade from black into Z
//
// A transition before the first item, after the last, or next to a gap is a
// dissolve from or to black.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/text/OutOfLine.h"
#include "app/text/Warnings.h"

/// A time on the source's own clock: `value` units of 1/`rate` seconds.
/// Rates 23.976 (24000/1001) and 29.97 (30000/1001) count as 24 and 30, so
/// a time at 29.97 holds the same frame count at 30. A value need not be a
/// whole frame; the layout rounds it and warns.
struct EditorialTime {
  double value = 0;
  double rate = 0;  // frames per second; > 0 for any time the layout reads
};

/// A stretch of source time: start inclusive, start + duration exclusive.
struct EditorialRange {
  EditorialTime start;
  EditorialTime duration;
};

/// The media a clip plays from. Clips whose media share `identity` share one
/// file (and so one reel and one time-code origin) in the project. The
/// layout chooses its reel (ReelNames.h) from the tape name where there is
/// one, else from `name`.
struct EditorialMedia {
  std::string identity;          // target URL, else media name, else clip name; CMX: the reel or AX's file
  std::string tape;              // UTF-8: the tape name the source gives; empty when none
  std::string name;              // UTF-8: a name to derive a reel from (media, file or clip name)
  bool auxiliary = false;        // the auxiliary source (CMX AX with no name): reel AUX
  EditorialTime timecodeOrigin;  // the media time of its first frame (0 when unknown)
  /// The media's stretch as the clip's reference gives it (OTIO available_range); none when unknown.
  OutOfLine<EditorialRange> available;
};

enum class EditorialClipKind {
  kClip,   // plays `media`
  kBlack,  // black (CMX: reel BL); no media
  kAux,    // an auxiliary source (CMX: reel AX; colour bars, other generators)
};

/// A point of a clip's own level curve.
struct EditorialLevelPoint {
  EditorialTime time;  // from the clip's record start
  int level = 0;       // 0 to its curve's max
};

/// A clip's own level curve, where the source gives one (a GVG list's level
/// notes): the layout then takes it in place of the fades its transitions
/// make, fading only where the curve does not reach.
struct EditorialLevels {
  int max = 0;                              // 10: a key's opacity (10 opaque); 20: audio gain (10 is 0 dB)
  std::vector<EditorialLevelPoint> points;  // in time order
};

/// What few clips have, kept out of line (EditorialClip::details).
struct EditorialClipDetails {
  std::optional<EditorialLevels> levels;  // none: flat but for the fades of its transitions
  std::optional<int> keyType;             // a key's type, 0 to 14, where the source names one
  std::vector<std::string> notes;         // UTF-8: the source's notes on the clip that nothing else holds
  /// The word the source uses for this kind of clip where it has its own
  /// (an XML element: "clipitem", "asset-clip", "title"); warnings then name
  /// the clip as a step of its track's path, `track / clipitem "A"`. Empty:
  /// `track clip "A"`, as OTIO's and CMX's warnings say.
  std::string element;
  /// What the reader could not carry of the clip (kind, what), which the
  /// layout says naming the clip's track and record time.
  std::vector<Warning> notCarried;
};

struct EditorialClip {
  EditorialClipKind kind = EditorialClipKind::kClip;
  std::string name;      // UTF-8, the source's name for the clip, for warnings
  EditorialMedia media;  // kClip only
  /// start: the media time of the first frame shown, on the media's own clock
  /// (a CMX source in point; not relative to the origin). kAux: 0 at its start.
  EditorialTime sourceStart;
  double speed = 1.0;  // media frames per record frame; 2 is 200 %, negative plays backwards
  /// None where the clip has no details: most clips of most sources.
  OutOfLine<EditorialClipDetails> details;

  /// The clip's details; all empty where it has none.
  const EditorialClipDetails& Details() const { return details.OrEmpty(); }
  /// The details to fill in, made empty on first use.
  EditorialClipDetails& EditDetails() { return details.Made(); }
};

enum class EditorialTransitionKind {
  kDissolve,
  kWipe,   // `wipeNumber` is the wipe's code
  kOther,  // the layout makes it a dissolve, with a warning naming `name`
};

/// A transition over the cut between its two neighbours. The outgoing item
/// runs on for `outOffset` past the cut, the incoming one starts `inOffset`
/// before it; both offsets are >= 0 and one may be 0 (a CMX dissolve is
/// inOffset 0, outOffset its length).
struct EditorialTransition {
  EditorialTransitionKind kind = EditorialTransitionKind::kDissolve;
  int wipeNumber = 0;       // kWipe: 0 to 999
  std::string name;         // UTF-8, as the source names the kind, for warnings
  EditorialTime inOffset;   // before the cut
  EditorialTime outOffset;  // after the cut
};

enum class EditorialItemKind { kClip, kGap, kTransition };

struct EditorialItem {
  EditorialItemKind kind = EditorialItemKind::kGap;
  /// Clips and gaps: where the source places the item on the record side.
  /// Without it the item follows the one before (the first starts at the
  /// timeline's start). A later start than the end of the item before leaves
  /// a gap; an earlier one is refused by the layout.
  std::optional<EditorialTime> recordStart;
  EditorialTime duration;  // clips and gaps: the length on the record side
  EditorialClip clip;      // kClip
  /// kTransition: takes no time of its own. Out of line, as most items are
  /// clips and gaps.
  OutOfLine<EditorialTransition> transition;

  /// The transition; a plain dissolve without length where there is none.
  const EditorialTransition& Transition() const { return transition.OrEmpty(); }
  /// The transition to fill in, made on first use.
  EditorialTransition& EditTransition() { return transition.Made(); }
};

struct EditorialTrack {
  std::string name;                  // UTF-8, for warnings ("V1", "A2", the source's name)
  std::vector<EditorialItem> items;  // record order
  /// Audio tracks: the channels the track plays on, bit 0 audio 1 to bit 3
  /// audio 4 (3 is audio 1 and 2 together). 0: one channel, chosen by the
  /// track's place. Once a track of a timeline has channels, the layout
  /// gives every track its own and carries all that hold clips.
  int channels = 0;
};

struct EditorialTimeline {
  std::string name;  // UTF-8: the default title of the EDL
  /// The source's own frame rate where it states one (a CMX list's rate);
  /// else the layout takes the global start's rate, then the first duration's.
  std::optional<double> rate;
  /// The record time of the timeline's first frame (OTIO global start, CMX
  /// first record in); the default start of the EDL. Times of items count
  /// from here: a recordStart equal to it is frame 0 of the project.
  std::optional<EditorialTime> globalStart;
  std::optional<bool> dropFrame;  // the source's frame-count mode, where it says (CMX FCM)
  /// The source itself records black on video where it has no picture (a
  /// GVG list's BLK events): its sound alone is written over black as it is.
  bool recordsBlack = false;
  std::vector<EditorialTrack> videoTracks;  // bottom to top: [0] is the A/B roll
  std::vector<EditorialTrack> audioTracks;  // [0] is audio 1
};
