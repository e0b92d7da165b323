#include "module/reader/ProjectReader.h"
#include "module/video/TransitionInfo.h"

namespace {

/// base + ((t - base - clipIn) * speed) / 100 in signed 32-bit arithmetic,
/// where t is the start of the event's TREC. Each step is done wide and cut
/// back to 32 bits, so that a product that overflows wraps as it would in
/// 32 bits instead of being undefined.
int32_t SpeedOffset(const EditEvent* event, int32_t base) {
  int32_t t = ReadTrackItemFields(event->clipRef).start;
  auto distance = static_cast<int32_t>(int64_t{t} - base - event->clipIn);
  auto product = static_cast<int32_t>(int64_t{distance} * event->speed);
  return static_cast<int32_t>(int64_t{base} + product / 100);
}

bool HasSpeed(const EditEvent* event) { return event->speed != 0 && event->clipRef != 0; }

/// The offset of an event that has a speed, counted from its own recordStart.
void ApplySpeed(EditEvent* event) {
  if (HasSpeed(event)) event->sourceOffset = SpeedOffset(event, event->recordStart);
}

/// The outgoing side of a transition, counted from the transition's start.
void ApplyOutgoingSpeed(TransitionInfo* transition) {
  EditEvent* outgoing = transition->outgoing;
  if (outgoing != nullptr && HasSpeed(outgoing)) {
    outgoing->sourceOffset = SpeedOffset(outgoing, transition->start);
  }
}

}  // namespace

void ApplyClipSpeeds(EventList* list) {
  for (EditEvent* event = FirstEvent(list); event != nullptr; event = NextEvent(list, event)) {
    ApplySpeed(event);
    if (event->keyEvent != nullptr) ApplySpeed(event->keyEvent);
    if (event->transition != nullptr) ApplyOutgoingSpeed(event->transition);
    for (EditEvent* sub = FirstEvent(&event->subEvents); sub != nullptr;
         sub = NextEvent(&event->subEvents, sub)) {
      ApplySpeed(sub);
    }
  }
}
