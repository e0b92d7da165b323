#pragma once
// Audio follows video: audio clips that match a video clip join its event.

#include "module/model/EdlContext.h"

void FoldAudioIntoVideo(EventList* audio, EventList* video, EdlContext* ctx);
