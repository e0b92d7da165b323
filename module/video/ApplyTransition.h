#pragma once
// Transitions between video A and video B.

#include "module/model/EdlContext.h"
#include "module/video/TimelineSearch.h"

/// Attaches the dissolve or wipe of transition event `transition` to its
/// target event and blanks the other track for its duration; consumes the
/// transition event (it ends up in the other list as a gap, or back in the
/// pool when the pool or the host ran out; the run is then marked).
/// The cursors are over video A and the main list (still video B), for
/// transitions that come in time order.
void ApplyTransition(EditEvent* transition, TrackCursor* videoA, TrackCursor* mainList, EdlContext* ctx);
