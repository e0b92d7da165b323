#include "module/edl/TimeTexts.h"

#include "module/host/HostServices.h"

namespace {

// Frame counts add and subtract in signed 32 bits, wrapping as the host's
// time codes do rather than overflowing.
int32_t Plus(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
int32_t Minus(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

/// `time` moved on by `frames`.
TimeRecord Shifted(const TimeRecord* time, int32_t frames) {
  TimeRecord copy = *time;
  copy.frames = Plus(copy.frames, frames);
  return copy;
}

/// A record of `frames` with the given drop-frame byte and the start time's time base.
TimeRecord Bare(int32_t frames, uint8_t dropFrame, const TimeRecord* startTime) {
  return TimeRecord{frames, dropFrame, startTime->timebase};
}

bool HasReelTime(const EditEvent* node) { return node->reelStart.frames >= 0; }

}  // namespace

void TimeText(const TimeRecord* time, char* text) {
  Host().FormatTimecode(time, text);
  if (time->dropFrame == 1) text[8] = ';';
}

void RecordTimeText(const TimeRecord* startTime, int32_t t, char* text) {
  TimeRecord time = Shifted(startTime, t);
  TimeText(&time, text);
}

void SourceTimeText(const EditEvent* node, const TimeRecord* startTime, int32_t t, int32_t base, char* text) {
  TimeRecord time = HasReelTime(node) ? Shifted(&node->reelStart, Minus(t, node->sourceOffset))
                                      : Bare(Minus(t, base), startTime->dropFrame, startTime);
  TimeText(&time, text);
}

void SubEventTimeText(const EditEvent* sub, int32_t eventStart, const TimeRecord* startTime, char* text) {
  int32_t source = Minus(eventStart, sub->sourceOffset);
  TimeRecord time = HasReelTime(sub) ? Shifted(&sub->reelStart, source) : Bare(source, 0, startTime);
  TimeText(&time, text);
}

void NoteTimeText(const TimeRecord* startTime, int32_t t, char* text) {
  TimeRecord time = Shifted(startTime, t);
  Host().FormatTimecode(&time, text);
}
