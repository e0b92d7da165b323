#pragma once
// Where a timeline too long for one EDL is cut into numbered lists: each
// list as long as it can be within the limit, cut only at a place that
// leaves everything whole.

#include <cstdint>
#include <functional>
#include <vector>

#include "app/project/ProjectParts.h"
#include "app/text/Result.h"

/// The events the list of a span holds (more than can be numbered, when it
/// says so), or why it could not be told.
using EventCounter = std::function<Result<int>(const RecordSpan&)>;

/// Cuts [0, end) at some of `places` (in order, each inside it) into
/// consecutive spans of at most `maxEvents` events each, as `count` says;
/// each cut at the latest place that keeps its part within the limit. Every
/// span between two places holds an event at least, so a part never ends
/// past its maxEvents-th place, and a part counted too long tells how far
/// back its end must go. A span between two neighbouring places that alone
/// holds too many is refused.
Result<std::vector<RecordSpan>> PlanParts(const std::vector<int32_t>& places, int32_t end, int maxEvents,
                                          const EventCounter& count);
