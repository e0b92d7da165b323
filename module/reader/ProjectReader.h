#pragma once
// Reading the project's chunk tree into the workspace.

#include <cstdint>

#include "module/host/HostTypes.h"
#include "module/model/EdlContext.h"
#include "module/reader/ReelIndex.h"

/// What a track's clips become as they are read.
enum class TrackKind { kVideo, kTransition, kSuperimpose, kAudio };

/// The three fields of a TREC payload.
struct TrackItemFields {
  int16_t clipId;  // CLIP header id, sign-extended for the lookup
  int32_t start;   // timeline frames, inclusive
  int32_t end;     // timeline frames, exclusive
};

/// The timeline end (the largest of 0, every clip end and the root's value)
/// in *timelineEnd, and ctx->eventsPerBlock sized from the project. False when
/// a counted TREC cannot be found.
bool SurveyProject(EdlContext* ctx, ChunkRef root, ChunkRef trkb, int32_t* timelineEnd);

/// One reel entry per FILE chunk, in FILE order, appended to ctx->reels (an
/// initialised list). Without memory for an entry the run is marked out of
/// memory and the table ends there.
void BuildReelTable(EdlContext* ctx, ChunkRef filb);

/// Writes the default reel name of running number `number` into the 16-byte
/// `name`: "UND000" with the digits right-aligned over its end (1 gives
/// UND001, 1234 gives UN1234); only the last six digits fit.
void DefaultReelName(char* name, int32_t number);

/// Reads TREC `index` of `trak` into a new event (*event); 1 when there is no
/// such TREC, 0 otherwise (*event null when the pool had none).
/// The clip's reel is looked up in `reels`, the index of ctx->reels.
int16_t ReadTrackItem(int32_t index, int16_t channels, ChunkRef trak, ChunkRef clpb, EdlContext* ctx,
                      const ReelIndex* reels, EditEvent** event);

/// Number of TRAK chunks with a child `tag` at index 0.
int16_t CountTracksWith(ChunkTag tag, ChunkRef trkb);

/// The n-th (from 0) TRAK chunk with a child `tag` at index 0, or 0.
ChunkRef FindTrackWith(ChunkTag tag, int16_t n, ChunkRef trkb);

/// Reads every TREC of `trak` into `list`, which holds its gap event already.
/// Stops at a transition item without FXOP or FXDF (that event is dropped),
/// when InsertEvent fails, and when the pool has no event left.
void ReadTrack(EventList* list, ChunkRef trak, int16_t channels, TrackKind kind, ChunkRef clpb,
               EdlContext* ctx, const ReelIndex* reels);

/// An audio track's channel mask: its AMAP, else 3 (channels 1 and 2).
int16_t AudioTrackChannels(ChunkRef trak);

/// Recomputes the source offsets of clips that have a speed: the events of
/// `list`, their key events, their transitions' outgoing copies and their
/// sub-events.
void ApplyClipSpeeds(EventList* list);

/// Copies at most `size` payload bytes of `chunk` into `bytes`; the number
/// delivered (bytes beyond it are left as they were).
int32_t ReadPayload(ChunkRef chunk, uint8_t* bytes, int32_t size);

/// The clip id, start and end of a TREC (a short payload reads as zeros).
TrackItemFields ReadTrackItemFields(ChunkRef trec);
