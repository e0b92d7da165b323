#include "app/cli/ExportSummary.h"

#include <optional>

#include "app/cli/ListFile.h"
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

/// "01:00:00:00 to 01:00:33:10": the earliest record in and the latest record
/// out of the list's events (audio written after the video starts again).
std::string RecordSpan(const GvgSection& section) {
  const GvgTime* first = nullptr;
  const GvgTime* last = nullptr;
  for (const GvgEvent& event : section.events) {
    const GvgEventLine& line = event.edit;
    if (line.recordIn.Valid() && (first == nullptr || line.recordIn.frames < first->frames)) {
      first = &line.recordIn;
    }
    if (line.recordOut.Valid() && (last == nullptr || line.recordOut.frames > last->frames)) {
      last = &line.recordOut;
    }
  }
  if (first == nullptr || last == nullptr) return "";
  return ", " + first->text + " to " + last->text;
}

struct ReadBack {
  std::string path;
  GvgList list;
};

std::optional<ReadBack> ReadBackList(const std::string& path, int frameRate) {
  if (path == "-") return std::nullopt;
  std::string why;
  std::optional<std::string> bytes = ReadListFile(path, why);
  if (!bytes) return std::nullopt;
  return ReadBack{path, ReadGvgList(*bytes, frameRate).list};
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
  const GvgSection& main = edl->list.main;
  std::string where;
  size_t bReelClips = 0;
  if (edl->list.bReel) {
    bReelClips = edl->list.bReel->events.size();
    where = ", after the main list";
  } else if (bReel) {
    bReelClips = bReel->list.main.events.size();
    where = ", in " + bReel->path;
  }
  err << "gvedl: " << edl->path << ": " << Counted(main.events.size(), "event", "events") << RecordSpan(main)
      << "; " << (bReelClips == 0 ? "no clips" : Counted(bReelClips, "clip", "clips")) << " to the B-reel"
      << (bReelClips == 0 ? "" : where) << "\n";
}
