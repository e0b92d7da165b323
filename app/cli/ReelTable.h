#pragma once
// The reel table (--reel-table FILE.csv): the dubbing sheet of one export,
// read back from the EDL written. One row a reel the list shows, in the
// order it first plays: the reel, the sources it stands for, the first and
// last record time where it plays, and the source range used:
//   reel,sources,first record in,last record out,source in,source out
//   NORMAL,file:///cards/Normal%20Clip%201.mov (Normal Clip 1),01:00:00:00,...

#include <cstddef>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/chunks/ChunkStore.h"
#include "app/import/TimelineLayout.h"
#include "app/lists/GvgList.h"
#include "app/project/ProjectOutline.h"

/// The reel texts an EDL shows, each with the sources it stands for.
using ReelSources = std::map<std::string, std::vector<std::string>>;

/// The sources of an imported timeline's reels: media URL or list reel, with
/// the names of its clips.
ReelSources SourcesOfImport(const ImportedReels& reels);

/// The sources of a project's reels: its files and their reel texts.
ReelSources SourcesOfProject(const ProjectOutline& outline);

/// Writes the table of the EDL at `edlPath` to `tablePath` ("-": `out`),
/// from `read`, the EDL's list as read back, else read from the file;
/// nothing, or the message that says why it could not.
std::optional<std::string> WriteReelTable(const std::string& tablePath, const std::string& edlPath,
                                          int frameRate, const ReelSources& sources, std::ostream& out,
                                          const GvgSection* read = nullptr);

/// The line after the summary: how many reels (black aside) `list`, the EDL
/// at `edlPath` as read back, shows, and for an import how many of them are
/// not a tape name of the timeline as it stands.
void PrintReelSummary(const std::string& edlPath, const GvgSection& list, const ImportedReels* imported,
                      std::ostream& err);
