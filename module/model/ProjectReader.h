#pragma once
// Reading the project's chunk tree into the workspace.

#include <cstdint>

#include "module/host/HostTypes.h"
#include "module/model/EdlContext.h"

/// What a track's clips become as they are read.
enum class TrackKind { kVideo, kTransition, kSuperimpose, kAudio };

/// The timeline end (the largest of 0, every clip end and the root's value)
/// in *timelineEnd, and ctx->eventsPerBlock sized from the project. False when
/// a counted TREC cannot be found.
bool SurveyProject(EdlContext* ctx, ChunkRef root, ChunkRef trkb, int32_t* timelineEnd);

/// One reel entry per FILE chunk, in FILE order.
void BuildReelTable(EdlContext* ctx, ChunkRef filb);

/// Reads TREC `index` of `trak` into a new event (*event); 1 when there is no
/// such TREC, 0 otherwise (*event null when the pool had none).
int16_t ReadTrackItem(int32_t index, int16_t channels, ChunkRef trak, ChunkRef clpb, EdlContext* ctx,
                      EditEvent** event);

/// Number of TRAK chunks with a child `tag` at index 0.
int16_t CountTracksWith(ChunkTag tag, ChunkRef trkb);

/// The n-th (from 0) TRAK chunk with a child `tag` at index 0, or 0.
ChunkRef FindTrackWith(ChunkTag tag, int16_t n, ChunkRef trkb);

/// Reads every TREC of `trak` into `list`, which holds its gap event already.
void ReadTrack(EventList* list, ChunkRef trak, int16_t channels, TrackKind kind, ChunkRef clpb, EdlContext* ctx);

/// An audio track's channel mask: its AMAP, else 3.
int16_t AudioTrackChannels(ChunkRef trak);

/// Recomputes the source offsets of clips that have a speed.
void ApplyClipSpeeds(EventList* list);
