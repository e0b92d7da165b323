#include <cstdint>

#include "module/audio/MergeEvent.h"
#include "module/audio/SameChannelTracks.h"
#include "module/model/AttachedBlocks.h"
#include "module/video/LevelCurves.h"
#include "module/video/TransitionInfo.h"

TransitionInfo* NewDissolve(int32_t start, int32_t end, EditEvent* outgoing) {
  auto* dissolve = static_cast<TransitionInfo*>(NewAttachedBlock(sizeof(TransitionInfo), true));
  if (dissolve == nullptr) return nullptr;
  dissolve->start = start;
  dissolve->end = end;
  dissolve->code[0] = 'D';
  dissolve->code[1] = 'I';
  dissolve->code[2] = 'S';
  dissolve->code[3] = 'S';
  dissolve->outgoing = outgoing;
  return dissolve;
}

void MakeCrossfade(EditEvent* outgoing, EditEvent* incoming, EdlContext* ctx) {
  if (incoming->recordStart >= outgoing->recordEnd) return;
  // The copy shares the outgoing event's curve as it stood; it is never used
  // or freed through the copy.
  EditEvent* from = NewEventCopy(ctx, outgoing);
  if (from == nullptr) return;
  int32_t end = outgoing->recordEnd < incoming->recordEnd ? outgoing->recordEnd : incoming->recordEnd;
  TransitionInfo* dissolve = NewDissolve(incoming->recordStart, end, from);
  if (dissolve == nullptr || !DropBandAfter(outgoing, incoming->recordStart)) {
    FreeAttachedBlock(dissolve);  // made just above; `incoming` has not been given it
    ReleaseEvent(ctx, from);
    return;
  }
  dissolve->effectSourceOffset = incoming->sourceOffset;
  incoming->transition = dissolve;
  outgoing->recordEnd = incoming->recordStart;
}
