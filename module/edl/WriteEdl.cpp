#include "module/edl/WriteEdl.h"

#include "module/edl/EventLines.h"
#include "module/edl/Notes.h"
#include "module/edl/ReelLetters.h"
#include "module/edl/SplitAtKeyStart.h"
#include "module/edl/SubEventRecords.h"
#include "module/edl/TextOutput.h"
#include "module/host/HostConstants.h"
#include "module/host/HostServices.h"

namespace {

constexpr int16_t kMessageList = 3999;
constexpr int16_t kEventsLeftOutMessage = 11;
constexpr int32_t kMessageBytes = 256 + 12;

/// Tells the user how many events of a section did not fit the numbering.
/// The box's icon makes the host report the run as incomplete.
void TellEventsLeftOut(int32_t count) {
  HostServices& host = Host();
  char text[kMessageBytes];
  host.GetListString(text, kMessageList, kEventsLeftOutMessage);
  host.NumberToText(count, text + host.lstrlen(text));
  host.MessageBox(nullptr, text, nullptr, MB_ICONEXCLAMATION);
}

/// True when event `number` was a section's last: the user is then told how
/// many events, from `next` to the end of `list`, are left out.
bool NumberingEnds(int32_t number, EventList* list, EditEvent* next) {
  if (number < kMaxEventNumber) return false;
  int32_t leftOut = 0;
  for (EditEvent* event = next; event != nullptr; event = NextEvent(list, event)) ++leftOut;
  if (leftOut != 0) TellEventsLeftOut(leftOut);
  return true;
}

/// A black event followed by a gap runs on to the gap's end; the gap goes.
void TakeOverGap(EditEvent* event, EventList* list, EdlContext* ctx) {
  if (event->clipRef >= 0) return;
  EditEvent* gap = NextEvent(list, event);
  if (gap == nullptr || gap->clipRef != 0) return;
  event->recordEnd = gap->recordEnd;
  ListUnlink(list, gap);
  ReleaseEvent(ctx, gap);
}

/// Every record of one main-list event, in order; false when a split found no memory.
bool WriteEventRecords(EditEvent* event, int16_t number, EventList* list, const ExportSettings* settings,
                       EdlContext* ctx, ReelLetterList letters) {
  const TimeRecord* start = &settings->startTime;
  FileRef file = settings->edlFile;
  if (event->transition != nullptr) {
    WriteOutgoingLine(event, number, start, file, list);
  } else if (event->keyEvent != nullptr && event->keyEvent->recordStart > event->recordStart) {
    if (!SplitAtKeyStart(event, ctx)) return false;
  }
  WriteEventLine(event, number, start, file);
  if (event->keyEvent != nullptr) WriteKeyLine(event->keyEvent, number, start, event->channels, file);
  if (!ListIsEmpty(&event->subEvents)) WriteSubEventLines(event, start, file);
  WritePegRecords(event, file, letters);
  if (WantsKeyLevelNotes(settings->levelNotes)) WriteKeyLevelNotes(event->keyEvent, start, file);
  if (WantsAudioLevelNotes(settings->levelNotes)) WriteAudioGainNotes(event, start, file);
  return true;
}

/// The main list's events, numbered from 1; false when writing had to stop.
bool WriteMainEvents(EventList* list, const ExportSettings* settings, EdlContext* ctx,
                     ReelLetterList letters) {
  int32_t number = 1;
  for (EditEvent* event = FirstEvent(list); event != nullptr; ++number) {
    TakeOverGap(event, list, ctx);
    if (!WriteEventRecords(event, static_cast<int16_t>(number), list, settings, ctx, letters)) return false;
    event = NextEvent(list, event);
    if (NumberingEnds(number, list, event)) break;
  }
  return true;
}

/// The B-reel section: its own heading and numbering, event lines only.
void WriteBReelSection(const ExportSettings* settings, EdlContext* ctx) {
  EventList* list = &ctx->bReel;
  if (settings->createBRoll == 0 || ListIsEmpty(list)) return;
  FileRef file = settings->edlFile;
  if (settings->bRollInSeparateFile != 0) {
    file = settings->bReelFile;
  } else {
    WriteLineEnd(file);
  }
  WriteHeading(file, settings->title, kBReelTitleLimit, kBReelSuffix);
  int32_t number = 1;
  for (EditEvent* event = FirstEvent(list); event != nullptr; ++number) {
    WriteEventLine(event, static_cast<int16_t>(number), &settings->startTime, file);
    event = NextEvent(list, event);
    if (NumberingEnds(number, list, event)) break;
  }
}

}  // namespace

void WriteEdl(EventList* mainList, ExportSettings* settings, EdlContext* ctx) {
  HostServices& host = Host();
  host.AnsiUpperBuff(settings->title, static_cast<uint32_t>(host.lstrlen(settings->title)));
  WriteHeading(settings->edlFile, settings->title, kEdlTitleLimit, "");
  ReelLetterList letters = BuildReelLetters(mainList);
  if (WriteMainEvents(mainList, settings, ctx, letters)) WriteBReelSection(settings, ctx);
  FreeReelLetters(letters);
}
