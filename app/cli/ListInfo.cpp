/*
 * Reads a GVG list, checks it and boils it down to one JSON document, which the printing half
 * turns into lines. SectionFacts gathers reels, channels and span line by line, and SectionJson
 * makes an object of them for the main list and for a B-reel list if there is one. The printer
 * sees nothing but that document, so a key renamed or retyped on the one side must change on the
 * other too.
 */
#include "app/cli/ListInfo.h"

#include <set>
#include <vector>

#include "app/lists/CheckGvgList.h"
#include "app/lists/ReadGvgList.h"

using nlohmann::json;

namespace {

/// The reels and channel texts of a section, in the order they first play,
/// and its record span: the earliest record in and latest record out.
struct SectionFacts {
  // The vectors keep the order of first appearance, which the sets would lose by sorting; the sets
  // only tell whether a text is new.
  std::vector<std::string> reels, channels;
  std::set<std::string> seenReels, seenChannels;
  GvgTime first, last;

  void AddLine(const GvgEventLine& line) {
    if (seenReels.insert(line.reel).second) reels.push_back(line.reel);
    if (seenChannels.insert(line.channels).second) channels.push_back(line.channels);
    // Invalid times are passed over, and the first valid one is taken whatever its value. Lines of
    // frames 100 to 200 and 50 to 150 give a span of 50 to 200.
    if (line.recordIn.Valid() && (!first.Valid() || line.recordIn.frames < first.frames))
      first = line.recordIn;
    if (line.recordOut.Valid() && (!last.Valid() || line.recordOut.frames > last.frames))
      last = line.recordOut;
  }
};

json SectionJson(const GvgSection& section) {
  SectionFacts facts;
  for (const GvgEvent& event : section.events) {
    // Outgoing, edit, key: this order settles which reel of one event is listed first.
    if (event.outgoing) facts.AddLine(*event.outgoing);
    facts.AddLine(event.edit);
    if (event.key) facts.AddLine(*event.key);
  }
  json span = facts.first.Valid() && facts.last.Valid()
                  ? json{{"from", facts.first.text}, {"to", facts.last.text}}
                  : json(nullptr);
  return {{"title", section.title},
          {"events", section.events.size()},
          {"recordSpan", span},
          {"reels", facts.reels},
          {"channels", facts.channels}};
}

/// "TAPE01, TAPE02"
std::string Joined(const json& words) {
  std::string joined;
  for (const json& word : words) joined += (joined.empty() ? "" : ", ") + word.get<std::string>();
  return joined.empty() ? "none" : joined;
}

void PrintSection(const char* what, const json& section, std::ostream& out) {
  out << what << ": " << section["title"].get<std::string>() << "\n";
  out << "  events: " << section["events"].get<size_t>();
  if (!section["recordSpan"].is_null()) {
    out << ", " << section["recordSpan"]["from"].get<std::string>() << " to "
        << section["recordSpan"]["to"].get<std::string>();
  }
  out << "\n  reels: " << Joined(section["reels"]) << "\n";
  out << "  channels: " << Joined(section["channels"]) << "\n";
}

}  // namespace

json DescribeGvgList(const std::string& bytes, int frameRate, const std::string& shownPath) {
  GvgRead read = ReadGvgList(bytes, frameRate);
  GvgProblems fitting = CheckGvgList(read.list);
  GvgProblems all = std::move(read.problems);
  all.insert(all.end(), fitting.begin(), fitting.end());
  // Reading and checking each bring their own problems, so the joined list must be sorted before
  // its front can be told as the first.
  SortByPlace(all);
  json first = all.empty() ? json(nullptr)
                           : json(shownPath + ":" + std::to_string(all.front().place.line) + ":" +
                                  std::to_string(all.front().place.column) + ": " + all.front().text);
  return {{"format", "gvg"},
          {"frameRate", read.list.frameRate},
          {"list", SectionJson(read.list.main)},
          {"bReel", read.list.bReel ? SectionJson(*read.list.bReel) : json(nullptr)},
          {"check", {{"problems", all.size()}, {"first", first}}}};
}

void PrintGvgListLines(const json& info, std::ostream& out) {
  out << "format: gvg\n";
  out << "frame rate: " << info["frameRate"].get<int>() << "\n";
  PrintSection("list", info["list"], out);
  if (!info["bReel"].is_null()) PrintSection("B-reel list", info["bReel"], out);
  size_t problems = info["check"]["problems"].get<size_t>();
  out << "check: ";
  if (problems == 0) {
    out << "no problems\n";
  } else {
    out << problems << (problems == 1 ? " problem" : " problems") << ", the first "
        << info["check"]["first"].get<std::string>() << "\n";
  }
}
