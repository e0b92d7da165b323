#pragma once
// Comment notes: effect names, key types, key levels, audio gains.

#include "module/host/HostTypes.h"
#include "module/model/EdlContext.h"
#include "module/video/TransitionInfo.h"

void WriteEffectsNameNote(const TransitionInfo* transition, FileRef file);
void WriteKeyTypeNote(const EditEvent* key, FileRef file);
void WriteKeyLevelNotes(EditEvent* key, const TimeRecord* startTime, FileRef file);
void WriteAudioGainNotes(EditEvent* event, const TimeRecord* startTime, FileRef file);
