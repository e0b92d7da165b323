#include "app/cli/ExportSummary.h"

#include <optional>

#include "app/cli/InputText.h"
#include "app/lists/ReadGvgList.h"

namespace {

/// The title of a B-reel section ends so, in a separate file as in the EDL.
constexpr std::string_view kBReelSuffix = "  B-REEL";

bool IsBReelList(const GvgList& list) {
  const std::string& title = list.main.title;
  return title.size() >= kBReelSuffix.size() &&
         std::string_view(title).substr(title.size() - kBReelSuffix.size()) == kBReelSuffix;
}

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

std::optional<ReadBack> ReadBackList(const std::string& path, int frameRate) {
  if (path == "-") return std::nullopt;
  std::string why;
  std::optional<std::string> bytes = ReadListFile(path, why);
  if (!bytes) return std::nullopt;
  ReadBack read{path, {}, {}, {}};
  // Read one event at a time: a list of 9999 events kept whole took more
  // time and memory than the export that wrote it.
  read.list = ReadGvgListEvents(*bytes, frameRate, [&read](const GvgEvent& event, bool inBReel) {
                (inBReel ? read.bReel : read.main).Add(event);
              }).list;
  return read;
}

}  // namespace

void PrintExportSummary(const std::vector<std::string>& written, int frameRate, std::ostream& err) {
  std::optional<ReadBack> edl, bReel;
  for (const std::string& path : written) {
    std::optional<ReadBack> read = ReadBackList(path, frameRate);
    if (!read || read->list.main.titleLine == 0) continue;  // an empty B-reel file has no heading
    (IsBReelList(read->list) ? bReel : edl) = std::move(read);
  }
  if (!edl) return;
  std::string where;
  size_t bReelClips = 0;
  if (edl->list.bReel) {
    bReelClips = edl->bReel.events;
    where = ", after the main list";
  } else if (bReel) {
    bReelClips = bReel->main.events;
    where = ", in " + bReel->path;
  }
  err << "gvedl: " << edl->path << ": " << Counted(edl->main.events, "event", "events")
      << edl->main.RecordSpan() << "; "
      << (bReelClips == 0 ? "no clips" : Counted(bReelClips, "clip", "clips")) << " to the B-reel"
      << (bReelClips == 0 ? "" : where) << "\n";
}

std::optional<std::string> WrittenEdl(const std::vector<std::string>& written, int frameRate) {
  for (const std::string& path : written) {
    std::optional<ReadBack> read = ReadBackList(path, frameRate);
    if (read && read->list.main.titleLine != 0 && !IsBReelList(read->list)) return path;
  }
  return std::nullopt;
}
