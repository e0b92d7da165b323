#pragma once
// An OTIO timeline as text, made in memory for the benchmarks: `clips`
// clips, half on video track 1, the other half the same material on audio
// track 1, with a dissolve at every tenth cut of the video. Each clip comes
// from one of 100 media starting at 01:00:00:00; with `metadataBytes`, each
// also carries about that much metadata of the kinds editing tools keep
// (notes, keywords, camera settings), which a reader passes over.

#include <cstddef>
#include <string>

std::string OtioTimelineText(int clips, size_t metadataBytes = 0);
