#pragma once
// Comment notes, each a line beginning with "* ": effect names, key types,
// key levels and audio gains. Their times never take ";".

#include "module/host/HostTypes.h"
#include "module/model/EdlContext.h"
#include "module/video/TransitionInfo.h"

/// "* EFFECTS NAME IS " and the menu name of the effect's module (its path
/// when the module gives none). Nothing for a transition without an effect
/// file, or whose file names no module.
void WriteEffectsNameNote(const TransitionInfo* transition, FileRef file);

/// "* KEY TYPE IS " and the key's type.
void WriteKeyTypeNote(const EditEvent* key, FileRef file);

/// One "* KEY LEVEL IS " line per point of the key's opacity curve; nothing
/// for a null key or an empty curve.
void WriteKeyLevelNotes(EditEvent* key, const TimeRecord* startTime, FileRef file);

/// One "* AUDIO GAIN IS " line per point of the event's level curve; nothing
/// for an event without audio channels or without a curve.
void WriteAudioGainNotes(EditEvent* event, const TimeRecord* startTime, FileRef file);
