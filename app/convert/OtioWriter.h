#pragma once
// Writes an editorial timeline as an OpenTimelineIO JSON document: a
// Timeline of one Stack, a Track for each video and audio track, each item a
// Clip (its media an ExternalReference, named after the media, with the
// reel in metadata.cmx_3600.reel; the auxiliary source a
// GeneratorReference), a Gap (black too) or a Transition with its in and
// out offsets. A clip's speed is a LinearTimeWarp effect. Items placed
// later than the one before them have a gap written before them.

#include <string>

#include "app/import/EditorialTimeline.h"

/// The document of `timeline`, indented, one line end at the end; times the
/// source gave no rate count at `frameRate`, a drop-frame timeline's at 29.97.
std::string WriteOtio(const EditorialTimeline& timeline, int frameRate);
