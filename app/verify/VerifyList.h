#pragma once
// A list read back against the timeline it should play.

#include "app/lists/GvgList.h"
#include "app/project/ProjectOutline.h"
#include "app/verify/ComparePlays.h"

/// Every difference between what `project` plays and what `list` (its
/// B.REEL dubs mapped back through `bReel`, which may be null) plays.
PlayedDifferences VerifyList(const ProjectOutline& project, const GvgSection& list, const GvgSection* bReel,
                             const CompareContext& context);
