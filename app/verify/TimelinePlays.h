#pragma once
// What a project's timeline plays, channel by channel: video A over video
// B, each transition mixing from the track it leaves into the track it goes
// to, the highest superimpose clip keyed over the picture, and each audio
// channel the clips of the tracks whose mask holds it (those of later
// tracks above those of earlier ones, all heard). Names are the project's:
// "video A", "clip 12".

#include "app/project/ProjectOutline.h"
#include "app/verify/PlayedRuns.h"

/// The runs of the timeline in `project`, in record frames from its start.
PlayedChannels TimelinePlays(const ProjectOutline& project);

/// The source an item plays: its file's reel as the list shows it (AUX when
/// no file has the clip's file id) and its first frame.
PlayedSource SourceOfItem(const ProjectOutline& project, const OutlineItem& item);
