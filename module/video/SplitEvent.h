#pragma once
// Splitting one event of a list in two at a time.

#include <cstdint>

#include "module/model/EdlContext.h"
#include "module/video/RubberBand.h"

//   SplitOffFront(E, t):   E [ ..t.... )   ->   D [ .. )  E [ t.... )
/// A full copy of `event`, linked in front of it, takes the part before `t`
/// with the level curve up to t; `event` keeps the rest from t on. The copy,
/// or null (nothing changed) without memory.
EditEvent* SplitOffFront(EditEvent* event, int32_t t, EdlContext* ctx);

//   SplitOffFrontAtPoint(E, j):   E [ .. j .... )   ->   D [ .. j )  E [ j .... )
/// A full copy of `event`, linked in front of it, takes the part up to point
/// `j` of `band` (E's curve, kept apart or in `field`), with points 0 to j in
/// its `field`; `event` starts at that point and `band` keeps the rest,
/// rebased. False (nothing changed) without memory.
bool SplitOffFrontAtPoint(EditEvent* event, RubberBand* band, BandField field, int32_t j, EdlContext* ctx);
