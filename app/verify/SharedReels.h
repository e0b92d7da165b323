#pragma once
// Sources a list cannot tell apart: files of a timeline whose reels differ
// but which the list's six-character reel field shows alike.

#include "app/project/ProjectOutline.h"
#include "app/verify/PlayedDifference.h"

/// One reel-shared difference for each reel the list shows for more than
/// one source that a read track plays.
PlayedDifferences SharedReels(const ProjectOutline& project);
