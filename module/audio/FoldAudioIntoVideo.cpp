#include "module/audio/FoldAudioIntoVideo.h"

#include "module/audio/AudioLevelCurves.h"
#include "module/model/RunStatus.h"
#include "module/video/TimelineSearch.h"

namespace {

/// True when `video` is a clip playing the same source material as `audio`
/// over the same interval.
bool Matches(const EditEvent* video, const EditEvent* audio) {
  return video->clipRef > 0 && video->recordStart == audio->recordStart &&
         video->recordEnd == audio->recordEnd && video->sourceOffset == audio->sourceOffset &&
         video->sourceFile == audio->sourceFile;
}

/// The video event starting with `audio` that it matches, or null.
EditEvent* MatchingVideo(StartSearch* search, const EditEvent* audio) {
  EventList* video = search->list;
  for (EditEvent* event = FirstStartingFrom(search, audio->recordStart);
       event != nullptr && event->recordStart == audio->recordStart; event = NextEvent(video, event)) {
    if (Matches(event, audio)) return event;
  }
  return nullptr;
}

/// Gives `video` the channels of `audio`, and its curve when it has none yet;
/// false without memory for the curve (nothing changed).
bool TakeOver(EditEvent* video, EditEvent* audio) {
  if (video->rubberBand == nullptr) {
    ReadLevelCurve(audio);
    if (RunOutOfMemory()) return false;
    video->rubberBand = audio->rubberBand;
  }
  video->channels = static_cast<int16_t>(video->channels | audio->channels);
  return true;
}

}  // namespace

void FoldAudioIntoVideo(EventList* audio, EventList* video, EdlContext* ctx) {
  // Folding changes no video event's place or times.
  StartSearch search = OpenStartSearch(video);
  EditEvent* next = nullptr;
  for (EditEvent* clip = FirstEvent(audio); clip != nullptr; clip = next) {
    next = NextEvent(audio, clip);
    if (clip->clipRef == 0) continue;
    EditEvent* match = MatchingVideo(&search, clip);
    if (match == nullptr) continue;
    if (!TakeOver(match, clip)) return;
    ListUnlink(audio, clip);
    ReleaseEvent(ctx, clip);
  }
}
