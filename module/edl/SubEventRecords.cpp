/*
 * Lays out the fixed-column records that follow an event's own lines. Each line is built in a
 * local array, blank-filled or copied from a template, its fields are put at columns counted from
 * 1, and WriteText sends it out. The caller's letter list can grow while PEG lines are written, so
 * their order matters.
 */
#include "module/edl/SubEventRecords.h"

#include <initializer_list>

#include "module/edl/FixedColumns.h"
#include "module/edl/NodeTexts.h"
#include "module/edl/TextOutput.h"
#include "module/edl/TimeTexts.h"
#include "module/host/HostServices.h"
#include "module/video/TransitionInfo.h"

namespace {

constexpr int32_t kSubEventLineBytes = 25;
constexpr int32_t kSubEventReelColumn = 5;
constexpr int32_t kSubEventTimeColumn = 12;
constexpr int32_t kSubEventTimeColumns = 11;
constexpr int32_t kSubEventMarkColumn = 24;

// The reel's six columns, 22 to 27, end right before the template's own CR LF, so no WriteLineEnd
// follows a PEG line.
constexpr char kPegTemplate[] = "PEG    000 00:00:00        \r\n";
constexpr int32_t kPegLineBytes = sizeof kPegTemplate - 1;
static_assert(kPegLineBytes == 29, "a PEG line is 27 columns and CR LF");
constexpr int32_t kPegLetterColumn = 5;
constexpr int32_t kPegSpeedColumn = 8;
constexpr int32_t kPegSpeedDigits = 3;
constexpr int32_t kPegReelColumn = 22;
constexpr int16_t kMaxPegSpeed = 300;

constexpr char kCountTemplate[] = "* 000 PEGS, 000 SLVS\r\n";
constexpr int32_t kCountLineBytes = sizeof kCountTemplate - 1;
constexpr int32_t kPegCountColumn = 3;
constexpr int32_t kSubEventCountColumn = 13;
constexpr int32_t kCountDigits = 3;

/// A reel text cut to the records' 6 columns, from `column`.
void PutReelText(char* line, int32_t column, const EditEvent* node) {
  char reel[kReelTextBytes];
  ReelText(node, reel);
  // Reels that differ only after the sixth character look alike here, though their letters, found
  // by the full text, can differ.
  PutText(line, column, reel, kReelColumns);
}

void WriteSubEventLine(const EditEvent* sub, int32_t eventStart, const TimeRecord* startTime, FileRef file) {
  char line[kSubEventLineBytes];
  Host().FillBytes(line, kSubEventLineBytes, ' ');
  PutText(line, 1, "SLV", 3);
  PutReelText(line, kSubEventReelColumn, sub);
  char time[kTimeTextBytes];
  SubEventTimeText(sub, eventStart, startTime, time);
  PutText(line, kSubEventTimeColumn, time, kSubEventTimeColumns);
  line[kSubEventMarkColumn - 1] = '0';
  WriteText(file, kSubEventLineBytes, line);
  WriteLineEnd(file);
}

void WritePegLine(const EditEvent* node, FileRef file, ReelLetterList letters) {
  char line[kPegLineBytes];
  Host().CopyBytes(kPegTemplate, line, kPegLineBytes);
  // A reel missing from the list, such as one only an outgoing clip uses, is appended here and
  // takes the next letter in turn.
  line[kPegLetterColumn - 1] = ReelLetterOf(letters, node);
  // The field has three digits; a speed of 450 goes out as 300.
  PutDigits(line, kPegSpeedColumn, kPegSpeedDigits, node->speed > kMaxPegSpeed ? kMaxPegSpeed : node->speed);
  PutReelText(line, kPegReelColumn, node);
  WriteText(file, kPegLineBytes, line);
}

void WriteCountLine(int32_t pegs, int32_t subEvents, FileRef file) {
  char line[kCountLineBytes];
  Host().CopyBytes(kCountTemplate, line, kCountLineBytes);
  PutDigits(line, kPegCountColumn, kCountDigits, pegs);
  PutDigits(line, kSubEventCountColumn, kCountDigits, subEvents);
  WriteText(file, kCountLineBytes, line);
}

/// A source with a speed of its own (0 means the clip has none) that is not a gap.
bool PlaysAtSpeed(const EditEvent* node) { return node != nullptr && node->speed != 0 && node->clipRef != 0; }

}  // namespace

void WriteSubEventLines(EditEvent* event, const TimeRecord* startTime, FileRef file) {
  for (ListNode* node = event->subEvents.next; node != &event->subEvents; node = node->next) {
    WriteSubEventLine(AsEvent(node), event->recordStart, startTime, file);
  }
}

void WritePegRecords(EditEvent* event, FileRef file, ReelLetterList letters) {
  int32_t pegs = 0;
  int32_t subEvents = 0;
  const EditEvent* outgoing = event->transition != nullptr ? event->transition->outgoing : nullptr;
  // The casts give the three pointers one type, without which the braced list could not be
  // deduced. An absent transition or key is null and fails PlaysAtSpeed.
  for (const EditEvent* node :
       {outgoing, static_cast<const EditEvent*>(event), static_cast<const EditEvent*>(event->keyEvent)}) {
    if (!PlaysAtSpeed(node)) continue;
    WritePegLine(node, file, letters);
    ++pegs;
  }
  // Sub-events skip the speed test and raise both counts: one source at a speed and two sub-events
  // give 003 PEGS, 002 SLVS.
  for (ListNode* node = event->subEvents.next; node != &event->subEvents; node = node->next) {
    WritePegLine(AsEvent(node), file, letters);
    ++pegs;
    ++subEvents;
  }
  if (pegs != 0 || subEvents != 0) WriteCountLine(pegs, subEvents, file);
}
