/*
 * Reads a reel map, a text of two-column lines in CSV or tab form, into a list of sources and
 * reels. Each line is split, checked for shape, and its reel put in upper case and tested against
 * what the reel field can hold. The first bad line ends the reading with its path and line number.
 */
#include "app/import/ReelMap.h"

#include <optional>
#include <vector>

#include "app/text/Charset.h"
#include "app/text/ShownReel.h"

namespace {

/// The fields of one CSV line; nothing when a quote is left open.
std::optional<std::vector<std::string>> CsvFields(const std::string& line) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    // A doubled quote inside a quoted field is one literal quote, so "a ""b"", c",R1 gives the
    // fields a "b", c and R1.
    if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
      fields.back() += '"';
      // A quote opens a field only at its start; later in an unquoted field it is an ordinary
      // character.
      ++i;
    } else if (c == '"' && (quoted || fields.back().empty())) {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  if (quoted) return std::nullopt;
  return fields;
}

// Quotes have no meaning here, and an empty column is kept as an empty field.
std::vector<std::string> TabFields(const std::string& line) {
  std::vector<std::string> fields(1);
  for (char c : line) {
    if (c == '\t') {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

/// Why `reel` cannot stand in the reel field as it is; empty when it can.
std::string ReelProblem(const std::string& reel) {
  if (reel.empty()) return "the reel is empty";
  if (reel.size() > kShownReelWidth)
    return "the reel \"" + reel + "\" is longer than the 6 characters of the reel field";
  for (char c : reel) {
    if (!IsReelCharacter(c)) {
      return "the reel \"" + reel + "\" holds a blank or a character the list cannot hold";
    }
  }
  for (const char* own : {"BLK", "AUX", "B.REEL"}) {
    if (reel == own) return "the reel " + reel + " is the EDL's own (black, auxiliary source, B-reel)";
  }
  return "";
}

bool IsHeading(const std::vector<std::string>& fields) {
  auto lower = [](std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
  };
  return fields.size() == 2 && lower(fields[0]) == "source" && lower(fields[1]) == "reel";
}

}  // namespace

Result<ReelMap> ReadReelMap(const std::string& text, const std::string& path) {
  ReelMap map{path, {}};
  size_t start = 0;
  // Blank lines are counted too, so the number in a message is the line of the text.
  for (int number = 1; start < text.size(); ++number) {
    size_t end = text.find('\n', start);
    std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    start = end == std::string::npos ? text.size() : end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    std::string place = path + ":" + std::to_string(number) + ": ";
    std::optional<std::vector<std::string>> fields =
        line.find('\t') != std::string::npos ? TabFields(line) : CsvFields(line);
    if (!fields) return InputFailure(place + "a quoted field is not closed");
    // Only the first line can be a heading; the same words further down are an entry.
    if (number == 1 && IsHeading(*fields)) continue;
    if (fields->size() != 2 || (*fields)[0].empty()) {
      return InputFailure(place + "a line of the reel map is two columns: a source and its reel");
    }
    std::string reel = (*fields)[1];
    // Done before the check, so that "blk" is refused as BLK.
    UpperCase1252(reel.data(), reel.size());
    if (std::string problem = ReelProblem(reel); !problem.empty()) return InputFailure(place + problem);
    // A source listed twice keeps both entries, in order.
    map.lines.push_back({number, (*fields)[0], reel});
  }
  return map;
}
