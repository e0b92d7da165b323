/*
 * Declares the options of the list check and runs it. The problems met while reading are joined
 * with those CheckGvgList finds, sorted by place and printed as text lines or as one JSON
 * document. That document is built from the inside out, from lines to events to sections. The exit
 * status depends on the problems alone, not on the output format.
 */
#include "app/cli/CheckCommand.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/cli/ExitStatus.h"
#include "app/cli/ListToCheck.h"
#include "app/lists/CheckGvgList.h"

namespace {

using nlohmann::json;

json LineJson(const GvgEventLine& line) {
  // A negative duration means the line has none and becomes null; 0 is kept as a real duration.
  json duration = line.duration < 0 ? json(nullptr) : json(line.duration);
  return {{"line", line.line},
          {"reel", line.reel},
          {"channels", line.channels},
          {"code", line.code},
          {"duration", duration},
          {"sourceIn", line.sourceIn.text},
          {"sourceOut", line.sourceOut.text},
          {"recordIn", line.recordIn.text},
          {"recordOut", line.recordOut.text}};
}

// Parts an event lacks are left out rather than written as null or an empty array, because each
// array comes into being with its first push_back. Readers of the JSON must allow for missing
// keys.
json EventJson(const GvgEvent& event) {
  json e = LineJson(event.edit);
  e["number"] = event.number;
  if (event.outgoing) e["outgoing"] = LineJson(*event.outgoing);
  if (event.key) e["key"] = LineJson(*event.key);
  for (const GvgSubEvent& sub : event.subEvents) {
    e["subEvents"].push_back({{"line", sub.line}, {"reel", sub.reel}, {"source", sub.source.text}});
  }
  // The letter is wrapped in a string because the JSON library would write a bare char as a
  // number.
  for (const GvgPeg& peg : event.pegs) {
    e["pegs"].push_back({{"line", peg.line},
                         {"letter", std::string(1, peg.letter)},
                         {"speed", peg.speed},
                         {"reel", peg.reel}});
  }
  for (const GvgNote& note : event.notes) e["notes"].push_back(note.text);
  return e;
}

json SectionJson(const GvgSection& section) {
  // Starts as an explicit array so that a section without events gives [] and not null.
  json events = json::array();
  for (const GvgEvent& event : section.events) events.push_back(EventJson(event));
  return {{"title", section.title}, {"events", events}};
}

json ListJson(const std::string& file, const ListToCheck& read, const GvgProblems& problems) {
  const GvgList& list = read.read.list;
  json document = {{"file", file},
                   {"frameRate", list.frameRate},
                   {"frameRateFrom", read.rateFrom},
                   {"list", SectionJson(list.main)}};
  // Unlike an event's optional parts, this key is always present, with null when the list has no
  // such section.
  document["bReel"] = list.bReel ? SectionJson(*list.bReel) : json(nullptr);
  json listed = json::array();
  for (const GvgProblem& p : problems) {
    listed.push_back({{"line", p.place.line}, {"column", p.place.column}, {"problem", p.text}});
  }
  document["problems"] = listed;
  return document;
}

size_t EventCount(const GvgList& list) {
  return list.main.events.size() + (list.bReel ? list.bReel->events.size() : 0);
}

}  // namespace

void AddCheckOptions(CLI::App& command, CheckOptions& o) {
  command.add_option("LIST", o.list, "the GVG list; - reads standard input")
      ->required()
      ->type_name("FILE.EDL");
  // The check's own description is emptied because the type name already lists the values allowed.
  command
      .add_option("--frame-rate", o.frameRate, "frames per second of its times (default: as the list shows)")
      ->check(CLI::IsMember({24, 25, 30}).description(""))
      ->type_name("24|25|30");
  command.add_flag("--json", o.json, "the events read and the problems, as JSON");
}

int RunCheck(const CheckOptions& options, std::ostream& out, std::ostream& err) {
  Result<ListToCheck> file = ReadListToCheck(options.list, options.frameRate);
  if (!Succeeded(file)) {
    err << "gvedl: " << FailureOf(file).message << "\n";
    return kListUnreadable;
  }
  ListToCheck& read = std::get<ListToCheck>(file);
  // Only the problems are moved out; the list beside them is still needed for the check and the
  // output.
  GvgProblems problems = std::move(read.read.problems);
  GvgProblems fitting = CheckGvgList(read.read.list);
  problems.insert(problems.end(), fitting.begin(), fitting.end());
  // Sorting has to follow the joining, so that both kinds of problem appear together in the order
  // of the list.
  SortByPlace(problems);
  if (options.json) {
    // Text from the list may not be valid UTF-8. The replace handler substitutes such bytes, where
    // the default would throw.
    out << ListJson(options.list, read, problems).dump(2, ' ', false, json::error_handler_t::replace) << "\n";
  } else {
    for (const GvgProblem& p : problems) {
      out << options.list << ":" << p.place.line << ":" << p.place.column << ": " << p.text << "\n";
    }
    size_t events = EventCount(read.read.list);
    // The wording follows the count: "no problems", "1 problem", "2 problems".
    out << options.list << ": " << (problems.empty() ? "no" : std::to_string(problems.size()))
        << (problems.size() == 1 ? " problem" : " problems") << " in " << events
        << (events == 1 ? " event" : " events") << " at " << read.rate << " frames per second ("
        << read.rateFrom << ")\n";
  }
  return problems.empty() ? kListClean : kListProblems;
}
