#pragma once
// Splitting an event where its key begins, so that the key's event line
// starts with the key.

#include "module/model/EdlContext.h"

//   SplitAtKeyStart(E):   E [ ...... t====key===== ]  ->  E [ ...... ) N [ t====key===== ]
/// Splits `event` (no transition; its key starts at t, after the event's
/// start) in two: `event` keeps the part before t without the key, and a new
/// event linked after it takes the part from t on with the key, the audio
/// curve from t and the sub-events that reach past t. False when the pool or
/// the host has no memory (the run is then marked out of memory); the list
/// is consistent either way.
bool SplitAtKeyStart(EditEvent* event, EdlContext* ctx);
