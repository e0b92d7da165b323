/*
 * Points a clip's use at the B-reel event, which gains its channels.
 */
#include "module/audio/BReel.h"
#include "module/host/HostServices.h"

//   own reel:  .... lo ..... x .....          B-reel:  B.recordStart ... x - lo + B.recordStart
void MoveToBReel(EditEvent* bReelEvent, int32_t lo, EditEvent* use, const TimeRecord* startTime) {
  bReelEvent->channels = static_cast<int16_t>(bReelEvent->channels | use->channels);
  Host().CopyBytes(kBReelName, use->reelName, sizeof kBReelName);
  // B-reel time plus the new offset equals own-reel time plus the old one.
  use->sourceOffset = use->sourceOffset + lo - bReelEvent->recordStart;
  Host().CopyBytes(startTime, &use->reelStart, kTimeRecordBytes);
}
