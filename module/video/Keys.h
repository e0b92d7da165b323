#pragma once
// Key events on the main list.

#include "module/model/EdlContext.h"

/// Turns the parts of dissolves and wipes that lie under a key into cuts
/// ("TAKE"), splitting transition events at the keys' ends. Stops early (run
/// marked out of memory) without memory.
void CutTransitionsUnderKeys(EventList* keys, EventList* transitions, EdlContext* ctx);

/// Gives every main event under a key its part of the key (in keyEvent; a gap
/// becomes black) and splits main events so that fades begin and end with
/// events and no event carries both a transition and a key; empties `keys`.
/// Superimposed events without a curve are no keys: they are released. Stops
/// early without memory, leaving the keys not yet attached on `keys`.
void AttachKeys(EventList* mainList, EventList* keys, EdlContext* ctx);
