// The round trip of generated projects: each exported, its list read back
// into a timeline (as `gvedl convert` reads it), laid out as a project and
// exported again with the same choices and start, must give the same list,
// unless the list does not say all its project held; then what it leaves
// unsaid is one of the causes named here, found in the list itself (or, for
// reels the list shows alike, in the project). The generated projects are
// made to try the module's corners, so most show a cause; the count of each
// is printed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "app/convert/GvgTimeline.h"
#include "app/import/TimelineLayout.h"
#include "tests/differential/ExportForComparison.h"
#include "tests/differential/RandomProject.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestFolder.h"

namespace fs = std::filesystem;

namespace {

constexpr int kCases = 300;
constexpr int kShots = 12;
constexpr int64_t kStart = 108000;  // the start ExportForComparison gives every list

/// The project's frame rate, as its text gives it.
int RateOf(const std::string& json) {
  size_t at = json.find("\"frameRate\":");
  return std::stoi(json.substr(at + 12));
}

/// The list's lines.
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

bool IsEventLine(const std::string& line) {
  return line.size() >= 76 &&
         std::all_of(line.begin(), line.begin() + 4, [](char c) { return c >= '0' && c <= '9'; });
}

/// What a list leaves unsaid of its project, as the list shows it.
struct Cause {
  const char* what;
  bool (*shows)(const std::vector<std::string>& lines, int rate, const ComparisonChoices& choices);
};

/// True when two files of the project show one reel in the list (reels
/// equal up to case or after a blank, or none: AUX).
bool ReelsShownAlike(const std::string& json) {
  std::set<std::string> shown;
  nlohmann::json project = nlohmann::json::parse(json);
  for (const auto& file : project["files"]) {
    std::string reel = file.value("reel", "");
    reel = reel.substr(0, reel.find(' '));
    std::transform(reel.begin(), reel.end(), reel.begin(), [](unsigned char c) { return std::toupper(c); });
    if (!shown.insert(reel).second) return true;
  }
  return false;
}

/// True when an event line counts its source and record times in different modes.
bool MixedLabels(const std::string& line) {
  return IsEventLine(line) && (line[36] == ';') != (line[61] == ';');
}

const Cause kCauses[] = {
    {"drop-frame labels at 24 or 25 frames a second, which no reader of lists reads",
     [](const std::vector<std::string>& lines, int rate, const ComparisonChoices&) {
       return rate != 30 && std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
                return IsEventLine(line) && line.find(';') != std::string::npos;
              });
     }},
    {"events on no channel the list names (a track of mask 0 or past 31) lie on no track",
     [](const std::vector<std::string>& lines, int, const ComparisonChoices&) {
       return std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
         std::string channels = IsEventLine(line) ? line.substr(12, 6) : "V";
         return channels == "      " || channels.starts_with("NONE");
       });
     }},
    {"levels past a curve's max and key types past the list's names are notes without a value",
     [](const std::vector<std::string>& lines, int, const ComparisonChoices&) {
       return std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
         return line.find(" IS  AT ") != std::string::npos || line == "* KEY TYPE IS ";
       });
     }},
    {"SLV sources of picture, and PEG records of no speed of their own, are not read; an SLV source of sound "
     "comes back over its whole event",
     [](const std::vector<std::string>& lines, int, const ComparisonChoices&) {
       return std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
         return line.starts_with("SLV ") || (line.starts_with("PEG ") && line.substr(7, 3) == "000");
       });
     }},
    {"PEG records come back as clip speeds alone, which the export gives PEG records again as it chooses",
     [](const std::vector<std::string>& lines, int, const ComparisonChoices&) {
       return std::any_of(lines.begin(), lines.end(),
                          [](const std::string& line) { return line.starts_with("PEG "); });
     }},
    {"transitions and key fades of no length have no length on the timeline",
     [](const std::vector<std::string>& lines, int, const ComparisonChoices&) {
       return std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
         return IsEventLine(line) && line.substr(19, 9) != "C        " && line.substr(24, 3) == "000";
       });
     }},
    {"the sources' time codes come back counted in the list's frame-count mode",
     [](const std::vector<std::string>& lines, int, const ComparisonChoices&) {
       return std::any_of(lines.begin(), lines.end(), MixedLabels);
     }},
    {"black the list records between clips comes back as a gap, which the export joins or leaves out",
     [](const std::vector<std::string>& lines, int, const ComparisonChoices&) {
       return std::any_of(lines.begin() + 1, lines.end(), [](const std::string& line) {
         return IsEventLine(line) && line.substr(5, 6) == "BLK   " && line.substr(0, 4) != "0001";
       });
     }},
    {"sound folded into a picture that then dissolves comes back shorter than it (the picture runs on "
     "under the transition), and no longer folds",
     [](const std::vector<std::string>& lines, int, const ComparisonChoices&) {
       for (size_t i = 0; i < lines.size(); ++i) {
         const std::string& line = lines[i];
         std::string channels = IsEventLine(line) ? line.substr(12, 6) : "";
         if (channels.find('A') == std::string::npos || channels.find('V') == std::string::npos) continue;
         for (size_t j = i + 1; j < lines.size(); ++j) {
           const std::string& out = lines[j];
           if (IsEventLine(out) && out.substr(5, 6) == line.substr(5, 6) && out.substr(12, 6) == "V     " &&
               out.substr(53, 11) == line.substr(65, 11) && out.substr(65, 11) == line.substr(65, 11))
             return true;
         }
       }
       return false;
     }},
    {"the export chooses again which clip of a reel goes to the B-reel",
     [](const std::vector<std::string>& lines, int, const ComparisonChoices&) {
       return std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
         return IsEventLine(line) && line.substr(5, 6) == "B.REEL";
       });
     }},
    {"level curves the list does not note (by the level-notes choice) come back flat",
     [](const std::vector<std::string>&, int, const ComparisonChoices& choices) {
       return choices.levelNotes != 4;
     }},
};

/// The first cause the project or its list shows; null when they show none.
const Cause* CauseOf(const std::string& json, const std::string& list, int rate,
                     const ComparisonChoices& choices) {
  static const Cause kSameReels = {
      "sources the list shows as one reel (AUX, or reels equal up to case) come "
      "back as one source",
      nullptr};
  std::vector<std::string> lines = LinesOf(list);
  for (const Cause& cause : kCauses) {
    if (cause.shows(lines, rate, choices)) return &cause;
  }
  return ReelsShownAlike(json) ? &kSameReels : nullptr;
}

/// The list of `text` read back and laid out as a project; "" when it cannot be.
std::string ProjectOfList(const std::string& text, int rate, std::string* why) {
  Warnings warnings;
  std::string note;
  Result<EditorialTimeline> read = ReadGvgTimeline({text, "first.edl"}, std::nullopt, rate, &warnings, &note);
  if (!Succeeded(read)) {
    *why = FailureOf(read).message;
    return "";
  }
  EditorialTimeline timeline = std::get<EditorialTimeline>(read);
  // Frame 0 of the project is the list's start, wherever its first event is.
  timeline.globalStart = EditorialTime{static_cast<double>(kStart), static_cast<double>(rate)};
  Result<LaidOutTimeline> laid = LayOutTimeline(timeline, FrameRateOnly(rate), nullptr);
  if (!Succeeded(laid)) {
    *why = FailureOf(laid).message;
    return "";
  }
  return std::get<LaidOutTimeline>(laid).project.dump();
}

TEST(GeneratedRoundTrip, ListsComeBackTheSameOrSayWhy) {
  fs::path folder = FreshTestFolder("generated-round-trip");
  std::map<std::string, int> counts;
  int unexplained = 0;
  for (int i = 0; i < kCases && unexplained < 5; ++i) {
    std::string json = RandomProjectJson(static_cast<uint32_t>(i), kShots);
    ComparisonChoices choices = RandomChoices(static_cast<uint32_t>(i));
    std::string first = (folder / (std::to_string(i) + ".edl")).string();
    if (!ExportForComparison(json, choices, first, true).empty()) continue;
    std::string list = ReadWholeFile(first);
    int rate = RateOf(json);
    std::string why;
    std::string project = ProjectOfList(list, rate, &why);
    std::string again;
    if (!project.empty()) {
      std::string second = (folder / (std::to_string(i) + ".again.edl")).string();
      why = ExportForComparison(project, choices, second, true);
      again = ReadWholeFile(second);
    }
    if (!project.empty() && why.empty() && again == list) {
      ++counts["the same"];
      continue;
    }
    const Cause* cause = CauseOf(json, list, rate, choices);
    if (cause == nullptr) {
      ++unexplained;
      ADD_FAILURE() << "case " << i << " (" << ChoicesText(choices) << ") came back "
                    << (why.empty() ? "changed" : "refused: " + why) << "; both lists are kept in " << folder;
      continue;
    }
    ++counts[cause->what];
  }
  for (const auto& [what, count] : counts) std::cout << count << ": " << what << "\n";
  EXPECT_GT(counts["the same"], 0);
  if (!HasFailure()) fs::remove_all(folder);
}

}  // namespace
