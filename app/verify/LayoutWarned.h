#pragma once
// The differences an imported timeline's layout has warned of already, in
// the timeline's words: an export says each stretch once.

#include "app/project/TimelineWords.h"
#include "app/verify/PlayedDifference.h"

/// True when the layout's warnings (`words`) say `difference` already: a
/// layer not carried on the key where, over the whole of its stretch, the
/// layout warned that keys lie under others.
bool LayoutWarned(const PlayedDifference& difference, const TimelineWords& words);
