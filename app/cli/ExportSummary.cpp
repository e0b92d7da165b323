#include "app/cli/ExportSummary.h"

#include <optional>

#include "app/files/InputFile.h"
#include "app/files/StagedOutputs.h"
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

/// What the summary tells of one list file.
struct ListTally {
  SectionTally main, bReel;
  bool hasBReel = false;  // the file holds a B-reel section after its list
};

/// The tally of a list already read; nothing when it has no heading (an
/// empty B-reel file has none).
std::optional<ListTally> TallyOf(const GvgList& list) {
  if (list.main.titleLine == 0) return std::nullopt;
  ListTally tally;
  for (const GvgEvent& event : list.main.events) tally.main.Add(event);
  tally.hasBReel = list.bReel.has_value();
  if (list.bReel) {
    for (const GvgEvent& event : list.bReel->events) tally.bReel.Add(event);
  }
  return tally;
}

/// The tally of the list in `file` as read back, when it can be read and has a heading.
std::optional<ListTally> TallyOfFile(const FinishedFile* file, int frameRate, const ListReader& readList) {
  if (file == nullptr || file->path == kStandardOutputName) return std::nullopt;
  Result<std::string> bytes = readList(file->path);
  if (!Succeeded(bytes)) return std::nullopt;
  ListTally tally;
  // Read one event at a time: a list of 9999 events kept whole took more
  // time and memory than the export that wrote it.
  GvgList list = ReadGvgListEvents(std::get<std::string>(bytes), frameRate,
                                   [&tally](const GvgEvent& event, bool inBReel) {
                                     (inBReel ? tally.bReel : tally.main).Add(event);
                                   })
                     .list;
  if (list.main.titleLine == 0) return std::nullopt;
  tally.hasBReel = list.bReel.has_value();
  return tally;
}

/// The summary's line of the EDL at `edlPath` and of the separate B-reel
/// list at `bReelPath`, when there is one to tell of.
void PrintSummaryLine(const std::string& edlPath, const ListTally& edl, const std::string& bReelPath,
                      const std::optional<ListTally>& bReel, std::ostream& err) {
  std::string where;
  size_t bReelClips = 0;
  if (edl.hasBReel) {
    bReelClips = edl.bReel.events;
    where = ", after the main list";
  } else if (bReel) {
    bReelClips = bReel->main.events;
    where = ", in " + bReelPath;
  }
  err << "gvedl: " << EscapeForMessage(edlPath) << ": " << Counted(edl.main.events, "event", "events")
      << edl.main.RecordSpan() << "; "
      << (bReelClips == 0 ? "no clips" : Counted(bReelClips, "clip", "clips")) << " to the B-reel"
      << (bReelClips == 0 ? "" : where) << "\n";
}

}  // namespace

void PrintExportSummary(const FinishedFile* edlFile, const FinishedFile* bReelFile, int frameRate,
                        std::ostream& err, const ListReader& read) {
  std::optional<ListTally> edl = TallyOfFile(edlFile, frameRate, read);
  if (!edl) return;
  std::optional<ListTally> bReel = TallyOfFile(bReelFile, frameRate, read);
  PrintSummaryLine(edlFile->path, *edl, bReel ? bReelFile->path : "", bReel, err);
}

void PrintExportSummary(const ListsReadBack& lists, const ListFound& found, std::ostream& err) {
  if (!found(lists.edlPath)) return;
  std::optional<ListTally> edl = TallyOf(lists.edl.list);
  if (!edl) return;
  std::optional<ListTally> bReel;
  if (lists.bReel && found(*lists.bReelPath)) bReel = TallyOf(lists.bReel->list);
  PrintSummaryLine(lists.edlPath, *edl, bReel ? *lists.bReelPath : "", bReel, err);
}
