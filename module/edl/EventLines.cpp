#include "module/edl/EventLines.h"

#include "module/edl/EventLineLayout.h"
#include "module/edl/FixedColumns.h"
#include "module/edl/NodeTexts.h"
#include "module/edl/Notes.h"
#include "module/edl/TextOutput.h"
#include "module/edl/TimeTexts.h"
#include "module/edl/TransitionField.h"
#include "module/host/HostServices.h"
#include "module/video/RubberBand.h"
#include "module/video/TransitionInfo.h"

namespace {

/// The source and record times of one line; the base rebases a source without
/// its own reel time code to 00:00:00:00.
struct LineTimes {
  const EditEvent* source;
  int32_t sourceIn, sourceOut, base;
  int32_t recordIn, recordOut;
};

/// A blank line with its line end and the event number.
void StartLine(char* line, int16_t number) {
  Host().FillBytes(line, kLineColumns, ' ');
  line[kLineColumns] = '\r';
  line[kLineColumns + 1] = '\n';
  PutDigits(line, kNumberColumn, kNumberDigits, number);
}

void PutReel(char* line, const EditEvent* node, bool black) {
  char reel[kReelTextBytes];
  if (black) {
    PutText(line, kReelColumn, "BLK", kReelColumns);
    return;
  }
  ReelText(node, reel);
  PutText(line, kReelColumn, reel, kReelColumns);
}

void PutChannels(char* line, int16_t channels) {
  char text[kChannelTextBytes];
  ChannelText(channels, text);
  PutText(line, kChannelColumn, text, kChannelColumns);
}

void PutTime(char* line, int32_t column, const char* text) { PutText(line, column, text, kTimeColumns); }

void PutTimes(char* line, const LineTimes& times, const TimeRecord* startTime) {
  char text[kTimeTextBytes];
  SourceTimeText(times.source, startTime, times.sourceIn, times.base, text);
  PutTime(line, kSourceInColumn, text);
  SourceTimeText(times.source, startTime, times.sourceOut, times.base, text);
  PutTime(line, kSourceOutColumn, text);
  RecordTimeText(startTime, times.recordIn, text);
  PutTime(line, kRecordInColumn, text);
  RecordTimeText(startTime, times.recordOut, text);
  PutTime(line, kRecordOutColumn, text);
}

/// How a key's opacity curve shapes its line.
struct KeyShape {
  bool fadesOut;     // "O": opaque at first, invisible at the end
  int32_t duration;  // of the fade-in, else of the fade-out, else 0
  int32_t keyOut;    // where the key's line ends
};

/// The shape of key K. Fades need two points; a band with fewer (which no
/// key has) is read as a key without fades, so no point outside it is read.
KeyShape ShapeOf(const EditEvent* key) {
  KeyShape shape{false, 0, key->recordEnd};
  RubberBand* band = key->keyBand;
  if (band == nullptr || band->count < 2) return shape;
  int32_t n = band->count;
  int16_t first = BandPoint(band, 0)->level;
  int16_t last = BandPoint(band, n - 1)->level;
  shape.fadesOut = first != 0 && last == 0;
  if (first == 0) {
    shape.duration = BandPoint(band, 1)->time - BandPoint(band, 0)->time;
  } else if (last == 0) {
    shape.duration = BandPoint(band, n - 1)->time - BandPoint(band, n - 2)->time;
  }
  // A fade-out is cut short: the line ends where it begins, at most 255 frames early.
  if (last == 0) shape.keyOut = key->recordStart + BandPoint(band, n - 2)->time;
  if (key->recordEnd - shape.keyOut > kMaxDuration) shape.keyOut = key->recordEnd - kMaxDuration;
  return shape;
}

}  // namespace

void WriteEventLine(EditEvent* event, int16_t number, const TimeRecord* startTime, FileRef file) {
  char line[kEventLineBytes];
  StartLine(line, number);
  PutReel(line, event, event->clipRef <= 0);
  PutChannels(line, event->channels);
  PutTransitionField(line, event);
  PutTimes(
      line,
      {event, event->recordStart, event->recordEnd, event->recordStart, event->recordStart, event->recordEnd},
      startTime);
  WriteText(file, kEventLineBytes, line);
  if (event->transition != nullptr) WriteEffectsNameNote(event->transition, file);
}

void WriteOutgoingLine(EditEvent* event, int16_t number, const TimeRecord* startTime, FileRef file,
                       EventList* list) {
  // A transition always has its outgoing copy; without one the line is from black.
  EditEvent black{};
  black.reelStart.frames = -1;
  const EditEvent* outgoing = event->transition->outgoing != nullptr ? event->transition->outgoing : &black;
  int32_t at = event->recordStart;
  // A source without its own time code counts from where the clip began,
  // when the event before is that clip.
  const EditEvent* before = PrevEvent(list, event);
  int32_t base = before != nullptr && before->clipRef == outgoing->clipRef ? before->recordStart : at;

  char line[kEventLineBytes];
  StartLine(line, number);
  PutReel(line, outgoing, outgoing->clipRef <= 0);
  PutChannels(line, event->channels);
  line[kCodeColumn - 1] = 'C';
  PutTimes(line, {outgoing, at, at, base, at, at}, startTime);
  WriteText(file, kEventLineBytes, line);
}

void WriteKeyLine(EditEvent* key, int16_t number, const TimeRecord* startTime, int16_t channels,
                  FileRef file) {
  KeyShape shape = ShapeOf(key);
  char line[kEventLineBytes];
  StartLine(line, number);
  PutReel(line, key, key->clipRef == 0);
  PutChannels(line, channels);
  line[kCodeColumn - 1] = 'K';
  if (shape.fadesOut) line[kKeyMarkColumn - 1] = 'O';
  PutDigits(line, kDurationColumn, kDurationDigits, LimitedDuration(shape.duration));
  PutTimes(line, {key, key->recordStart, shape.keyOut, key->recordStart, key->recordStart, shape.keyOut},
           startTime);
  WriteText(file, kEventLineBytes, line);
  WriteKeyTypeNote(key, file);
}
