#pragma once
// Reads a GVG SUPER EDIT list back into the editorial timeline, the model
// every writer of gvedl starts from:
//   - the A/B roll (cuts; D and Wnnn with their outgoing lines) is video
//     track 1 with its transitions; BLK is black, AUX the auxiliary source;
//   - a K B event's key line is a clip on video track 2: a K line fades in
//     over its duration, a K O line fades out over its duration after its
//     record out, and joins the key that ends where it starts;
//   - audio events lie on audio tracks 1 to 4 by their channels, an audio
//     dissolve as a crossfade; where an event plays on several channels
//     (A12, A34, AA/V), each set of channels has a track of its own, which
//     names them, so that the event stays one clip;
//   - a PEG speed is its reel's clip speed; a B.REEL event takes the reel
//     and source of the B-reel event it was dubbed from.
//   - a key's type and level notes, and the audio gain notes, are the
//     clips' key types and level curves.
// What a timeline cannot take from the list (SLV sources, effect names) is
// said as a warning naming its line.

#include <optional>
#include <string>

#include "app/import/EditorialTimeline.h"
#include "app/lists/GvgList.h"
#include "app/text/Result.h"
#include "app/text/Warnings.h"

/// True when `text` opens as a GVG list does: a "GVG SUPER EDIT" heading
/// line among its first lines.
bool LooksLikeGvgList(const std::string& text);

/// The timeline of `list` (read at list.frameRate), or one message
/// "FILE:LINE: what cannot be read". `bReel` is the B-reel list the B.REEL
/// events were dubbed onto (may be null). `fileName` names the file in
/// messages; its stem is the title when the list has none.
Result<EditorialTimeline> TimelineOfGvgList(const GvgList& list, const GvgSection* bReel,
                                            const std::string& fileName, Warnings* warnings);

/// A list file's bytes and the name its messages give it.
struct GvgListFile {
  std::string text;
  std::string fileName;
};

/// Reads `list` (and the B-reel list `bReel`, when given, which wins over
/// one the list holds) at `frameRate`, else at 30 frames per second, and
/// makes its timeline. What the list's form and fit get wrong (what `gvedl
/// check` reports) is a warning naming its line; `*note` says what rate was
/// assumed, else it is left empty.
Result<EditorialTimeline> ReadGvgTimeline(const GvgListFile& list, const std::optional<GvgListFile>& bReel,
                                          std::optional<int> frameRate, Warnings* warnings,
                                          std::string* note);
