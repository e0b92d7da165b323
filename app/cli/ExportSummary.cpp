#include "app/cli/ExportSummary.h"

#include <optional>

#include "app/files/InputFile.h"
#include "app/host/AppHost.h"
#include "app/lists/ReadGvgList.h"
#include "app/text/MessageText.h"

namespace {

std::string Counted(size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

/// What the summary tells of one section of a list, tallied as its events are read.
struct SectionTally {
  size_t events = 0;
  // The earliest record in and the latest record out of its events (audio
  // written after the video starts again); no time code before the first.
  GvgTime first, last;

  void Add(const GvgEvent& event) {
    ++events;
    const GvgEventLine& line = event.edit;
    if (line.recordIn.Valid() && (!first.Valid() || line.recordIn.frames < first.frames))
      first = line.recordIn;
    if (line.recordOut.Valid() && (!last.Valid() || line.recordOut.frames > last.frames))
      last = line.recordOut;
  }

  /// "01:00:00:00 to 01:00:33:10", after a comma; empty without both.
  std::string RecordSpan() const {
    if (!first.Valid() || !last.Valid()) return "";
    return ", " + first.text + " to " + last.text;
  }
};

struct ReadBack {
  std::string path;
  GvgList list;  // without its events, which the tallies hold
  SectionTally main, bReel;
};

/// The list in `file` as read back, when it can be and has a heading (an
/// empty B-reel file has none).
std::optional<ReadBack> ReadBackList(const FinishedFile* file, int frameRate, const ListReader& readList) {
  if (file == nullptr || file->path == kStandardOutputName) return std::nullopt;
  const std::string& path = file->path;
  Result<std::string> bytes = readList(path);
  if (!Succeeded(bytes)) return std::nullopt;
  ReadBack read{path, {}, {}, {}};
  // Read one event at a time: a list of 9999 events kept whole took more
  // time and memory than the export that wrote it.
  read.list = ReadGvgListEvents(std::get<std::string>(bytes), frameRate,
                                [&read](const GvgEvent& event, bool inBReel) {
                                  (inBReel ? read.bReel : read.main).Add(event);
                                })
                  .list;
  if (read.list.main.titleLine == 0) return std::nullopt;
  return read;
}

}  // namespace

void PrintExportSummary(const FinishedFile* edlFile, const FinishedFile* bReelFile, int frameRate,
                        std::ostream& err, const ListReader& read) {
  std::optional<ReadBack> edl = ReadBackList(edlFile, frameRate, read);
  if (!edl) return;
  std::optional<ReadBack> bReel = ReadBackList(bReelFile, frameRate, read);
  std::string where;
  size_t bReelClips = 0;
  if (edl->list.bReel) {
    bReelClips = edl->bReel.events;
    where = ", after the main list";
  } else if (bReel) {
    bReelClips = bReel->main.events;
    where = ", in " + bReel->path;
  }
  err << "gvedl: " << EscapeForMessage(edl->path) << ": " << Counted(edl->main.events, "event", "events")
      << edl->main.RecordSpan() << "; "
      << (bReelClips == 0 ? "no clips" : Counted(bReelClips, "clip", "clips")) << " to the B-reel"
      << (bReelClips == 0 ? "" : where) << "\n";
}
