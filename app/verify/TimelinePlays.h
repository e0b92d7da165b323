#pragma once
// What a project's timeline plays, channel by channel: video A over video
// B, each transition mixing from the track it leaves into the track it goes
// to, the highest superimpose clip keyed over the picture, and each audio
// channel the clips of the tracks whose mask holds it (those of later
// tracks above those of earlier ones, all heard). Names are the project's:
// "video A", "clip 12".

#include <map>
#include <string>

#include "app/project/ProjectOutline.h"
#include "app/verify/PlayedRuns.h"

/// The names of the effects of a project's transitions, by the place of
/// the file naming the module in the outline's files.
using EffectNames = std::map<size_t, std::string>;

/// The runs of the timeline in `project`, in record frames from its start;
/// each dissolve or wipe made by the effect `effectNames` names (which
/// outlives the runs) carries its name.
PlayedChannels TimelinePlays(const ProjectOutline& project, const EffectNames& effectNames = {});

/// The source an item plays: its file's reel as the list shows it (AUX when
/// no file has the clip's file id) and its first frame.
PlayedSource SourceOfItem(const ProjectOutline& project, const OutlineItem& item);
