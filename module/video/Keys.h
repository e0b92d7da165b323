#pragma once
// Key events on the main list.

#include "module/model/EdlContext.h"

/// Turns the parts of dissolves and wipes that lie under a key into cuts.
void CutTransitionsUnderKeys(EventList* keys, EventList* transitions, EdlContext* ctx);

/// Gives every main event under a key its part of the key; empties `keys`.
void AttachKeys(EventList* mainList, EventList* keys, EdlContext* ctx);
