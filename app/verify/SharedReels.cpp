/*
 * Groups the reels of the used files by how the list would show them, then reports each shown reel
 * that stands for several different ones.
 */
#include "app/verify/SharedReels.h"

#include <map>
#include <set>

#include "app/text/Charset.h"
#include "app/text/MessageText.h"
#include "app/text/ShownReel.h"

PlayedDifferences SharedReels(const ProjectOutline& project) {
  // Sets count a reel once however many files carry it, and the sorted order keeps the reports and
  // their names in a fixed sequence.
  std::map<std::string, std::set<std::string>> sourcesOf;  // by the reel shown
  for (const OutlineFile& file : project.files) {
    if (file.used) sourcesOf[ShownReel(file.reel)].insert(file.reel);
  }
  PlayedDifferences shared;
  for (const auto& [shown, sources] : sourcesOf) {
    if (sources.size() < 2) continue;
    // Channel and frames keep their defaults, as this difference belongs to no single stretch.
    PlayedDifference difference;
    difference.kind = "reel-shared";
    std::string names;
    for (const std::string& source : sources)
      names += (names.empty() ? "" : ", ") + QuoteForMessage(Utf8From1252(source));
    difference.has = std::to_string(sources.size()) + " sources: " + names;
    difference.plays = "one reel " + QuoteForMessage(shown);
    difference.message = "reel shared by two sources: the timeline has " + difference.has +
                         ", the list plays them all as " + difference.plays;
    shared.push_back(std::move(difference));
  }
  return shared;
}
