#include "module/edl/Notes.h"
#include "module/edl/TextOutput.h"
#include "module/edl/TimeTexts.h"
#include "module/host/HostServices.h"
#include "module/video/RubberBand.h"

namespace {

constexpr char kKeyLevelPrefix[] = "* KEY LEVEL IS ";
constexpr char kAudioGainPrefix[] = "* AUDIO GAIN IS ";
constexpr int16_t kKeyLevelList = 4001;   // entry level + 1, levels 0 to 10
constexpr int16_t kAudioGainList = 4000;  // entry level + 1, levels 0 to 20
constexpr int32_t kNoteBytes = 128;
constexpr int32_t kListStringBytes = 256;

/// A note line under construction; appends stop at the buffer's end.
struct NoteLine {
  char bytes[kNoteBytes];
  int32_t length;
};

void Append(NoteLine* note, const char* text) {
  for (int32_t i = 0; text[i] != '\0' && note->length < kNoteBytes; ++i)
    note->bytes[note->length++] = text[i];
}

/// One line per point of `band`: prefix, the level's text, " AT ", the time
/// of the point (from `eventStart`), CR LF; one write each.
void WriteLevelLines(const char* prefix, int16_t list, RubberBand* band, int32_t eventStart,
                     const TimeRecord* startTime, FileRef file) {
  HostServices& host = Host();
  for (int32_t i = 0; i < band->count; ++i) {
    const RubberPoint* point = BandPoint(band, i);
    char level[kListStringBytes];
    host.GetListString(level, list, static_cast<int16_t>(point->level + 1));
    char time[kTimeTextBytes];
    NoteTimeText(startTime, eventStart + point->time, time);
    NoteLine note{{}, 0};
    Append(&note, prefix);
    Append(&note, level);
    Append(&note, " AT ");
    Append(&note, time);
    Append(&note, "\r\n");
    WriteText(file, note.length, note.bytes);
  }
}

}  // namespace

void WriteKeyLevelNotes(EditEvent* key, const TimeRecord* startTime, FileRef file) {
  if (key == nullptr || key->keyBand == nullptr || key->keyBand->count <= 0) return;
  WriteLevelLines(kKeyLevelPrefix, kKeyLevelList, key->keyBand, key->recordStart, startTime, file);
}

void WriteAudioGainNotes(EditEvent* event, const TimeRecord* startTime, FileRef file) {
  if ((event->channels & kAudioChannels) == 0) return;
  if (event->rubberBand == nullptr || event->rubberBand->count <= 0) return;
  WriteLevelLines(kAudioGainPrefix, kAudioGainList, event->rubberBand, event->recordStart, startTime, file);
}
