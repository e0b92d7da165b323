#pragma once
// The audio phase: audio lists become audio edit events placed by the
// audio-processing choice `mode` (kAudioFollowsVideo, kAudioSeparately or
// kAudioAtEnd of module/settings/ExportSettings.h).

#include <cstdint>

#include "module/model/EdlContext.h"

void BuildAudioEdits(EventList* audio, EventList* mainList, EdlContext* ctx, int16_t mode, int16_t count);
