#pragma once
// Writes an editorial timeline as a CMX 3600 list, the list every editing
// application imports:
//   - video track 1 as cuts, dissolves (D) and wipes (Wnnn), each
//     transition an outgoing line of no length and the incoming line;
//   - a clip of video track 2 as a key over what plays under it (K B, then
//     K with its fade-in, KO with its fade-out);
//   - audio tracks 1 to 4 as A, A2, A3, A4 events (a track that names its
//     channels on those), audio 1 and 2 together as AA and with the same
//     video as A/V or AA/V, audio 3 and 4 that play as an event does as its
//     AUD line;
//   - speeds as M2 lines, clip names as "* FROM CLIP NAME:" notes.
// Record times count from the timeline's start (01:00:00:00 when it has
// none); reels are the tape names (else the media names), at most eight
// characters, each source's its own: a source whose shortened reel another
// took already gets a numbered form (LONGTAPE, LONGTAP2, ...). What the list
// cannot hold is said.

#include <string>

#include "app/import/EditorialTimeline.h"
#include "app/text/Warnings.h"

/// A list and the table of its reels.
struct Cmx3600Text {
  std::string text;
  /// CSV, one row a reel the list shows (black aside) in the order it first
  /// plays: the reel, the source it stands for (its tape or media name, and
  /// the media's identity where that differs), the first record in and last
  /// record out where it plays, and the source range used:
  ///   reel,sources,first record in,last record out,source in,source out
  std::string reelTable;
};

/// The list of `timeline` with its times at `frameRate` (24, 25 or 30),
/// drop frame when `dropFrame` (at 30). Warnings go to `*warnings` (may be null).
Cmx3600Text WriteCmx3600List(const EditorialTimeline& timeline, int frameRate, bool dropFrame,
                             Warnings* warnings);

/// The list's text alone.
std::string WriteCmx3600(const EditorialTimeline& timeline, int frameRate, bool dropFrame,
                         Warnings* warnings);
