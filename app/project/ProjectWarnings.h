#pragma once
// What a loaded project holds that its EDL will not show as it stands, found
// before the conversion so that the user hears of it (or, with --strict, the
// command refuses). None of it changes what the module writes.

#include "app/chunks/ChunkStore.h"
#include "app/project/ProjectOutline.h"
#include "app/text/Warnings.h"

/// The warnings of the project in `store`, each naming its
/// place (reels, clip and item, track id) and what the EDL shows instead.
/// Kinds:
///   reel-collision      different reels shown alike (cut at a blank, 6 characters, capitals)
///   no-file             clips whose file is no file of the project: they play from AUX
///   no-clip             items whose clip is no clip of the project
///   ignored-track       tracks the module never reads
///   transitions-cut-off a transition without its effect ends the reading of the transition track
///   transition-cut      transition codes that are neither a dissolve nor a wipe: a cut
///   wipe-as-dissolve    wipe numbers without a wipe code: written with the dissolve code
///   audio-mask-0        audio tracks of channel mask 0
///   empty-timeline      nothing on the timeline: one black event
///   too-many-events     more events than one EDL can number
Warnings ProjectWarnings(const ChunkStore& store);

/// The same of a project's outline read already.
Warnings ProjectWarnings(const ProjectOutline& outline);
