#pragma once
// Splitting one event of a list in two at a time.

#include <cstdint>

#include "module/model/EdlContext.h"

//   SplitOffFront(E, t):   E [ ..t.... )   ->   D [ .. )  E [ t.... )
/// A full copy of `event`, linked in front of it, takes the part before `t`
/// with the level curve up to t; `event` keeps the rest from t on. The copy,
/// or null (nothing changed) without memory.
EditEvent* SplitOffFront(EditEvent* event, int32_t t, EdlContext* ctx);
