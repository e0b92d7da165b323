#include "module/host/HostServices.h"
#include "module/model/ChunkTags.h"
#include "module/model/LittleEndian.h"
#include "module/model/ReelEntry.h"
#include "module/reader/ProjectReader.h"
#include "module/video/InsertEvent.h"
#include "module/video/TimelineSearch.h"

namespace {

constexpr int16_t kDefaultAudioChannels = 3;  // channels 1 and 2

/// Source offset, speed and reel of `event` from its clip; the reel time
/// stays -1 when the clip or its reel is missing.
void ReadClip(EditEvent* event, ChunkRef clpb, const ReelIndex* reels) {
  ChunkRef clip = Host().FindChunk(kTagCLIP, event->clipId, -1, clpb);
  if (clip == 0) {
    event->reelStart.frames = -1;
    return;
  }
  uint8_t bytes[10] = {};
  ReadPayload(clip, bytes, sizeof bytes);
  int16_t fileId = ReadInt16(bytes);
  int32_t inPoint = ReadInt32(bytes + 2);
  event->sourceOffset = static_cast<int32_t>(int64_t{event->recordStart} - inPoint);
  if (ChunkRef rate = Host().FindChunk(kTagRATE, 0, -1, clip)) {
    uint8_t speed[2] = {};
    ReadPayload(rate, speed, sizeof speed);
    event->speed = ReadInt16(speed);
    event->clipIn = inPoint;
  }
  ReelEntry* reel = FindReel(reels, fileId);
  if (reel == nullptr) {
    event->reelStart.frames = -1;
    return;
  }
  event->sourceFile = reel->file;
  Host().lstrcpy(event->reelName, reel->name);
  event->reelStart = reel->reelTime;
}

/// The FXOP and FXDF payloads of a transition event; false when either is missing.
bool ReadEffect(EditEvent* event) {
  ChunkRef options = Host().FindChunk(kTagFXOP, 0, -1, event->clipRef);
  if (options == 0) return false;
  ReadPayload(options, event->effectOptions, sizeof event->effectOptions);
  ChunkRef code = Host().FindChunk(kTagFXDF, 0, -1, options);
  if (code == 0) return false;
  ReadPayload(code, reinterpret_cast<uint8_t*>(event->effectCode), sizeof event->effectCode);
  return true;
}

/// The OVER payload of a superimpose event, when it has one.
void ReadKeyType(EditEvent* event) {
  ChunkRef over = Host().FindChunk(kTagOVER, 0, -1, event->clipRef);
  if (over == 0) return;
  uint8_t bytes[2] = {};
  ReadPayload(over, bytes, sizeof bytes);
  event->keyType = ReadInt16(bytes);
}

/// The TRAK chunks of `trkb` by index: the low 16 bits of their count.
int16_t TrackCount(ChunkRef trkb) { return static_cast<int16_t>(Host().CountChunks(kTagTRAK, trkb)); }

/// The TRAK by index `i` when it has a child `tag` at index 0, else 0.
ChunkRef TrackWith(ChunkTag tag, int16_t i, ChunkRef trkb) {
  ChunkRef trak = Host().FindChunk(kTagTRAK, -1, i, trkb);
  if (trak == 0 || Host().FindChunk(tag, -1, 0, trak) == 0) return 0;
  return trak;
}

}  // namespace

int32_t ReadPayload(ChunkRef chunk, uint8_t* bytes, int32_t size) {
  int32_t length = size;
  Host().ReadChunkData(chunk, bytes, &length);
  return length;
}

TrackItemFields ReadTrackItemFields(ChunkRef trec) {
  uint8_t bytes[10] = {};
  ReadPayload(trec, bytes, sizeof bytes);
  return TrackItemFields{ReadInt16(bytes), ReadInt32(bytes + 2), ReadInt32(bytes + 6)};
}

int16_t ReadTrackItem(int32_t index, int16_t channels, ChunkRef trak, ChunkRef clpb, EdlContext* ctx,
                      const ReelIndex* reels, EditEvent** event) {
  *event = nullptr;
  ChunkRef trec = Host().FindChunk(kTagTREC, -1, index, trak);
  if (trec == 0) return 1;
  TrackItemFields item = ReadTrackItemFields(trec);
  EditEvent* e = NewEvent(ctx);
  if (e == nullptr) return 0;  // the pool has marked the run out of memory
  e->recordStart = item.start;
  e->recordEnd = item.end;
  e->clipRef = trec;
  e->channels = channels;
  e->trackId = Host().ChunkIdOf(trak);
  e->clipId = item.clipId;
  ReadClip(e, clpb, reels);
  *event = e;
  return 0;
}

int16_t CountTracksWith(ChunkTag tag, ChunkRef trkb) {
  int16_t n = TrackCount(trkb);
  int16_t count = 0;
  for (int16_t i = 0; i < n; ++i) {
    if (TrackWith(tag, i, trkb) != 0) ++count;
  }
  return count;
}

ChunkRef FindTrackWith(ChunkTag tag, int16_t n, ChunkRef trkb) {
  int16_t m = TrackCount(trkb);
  int16_t before = 0;
  for (int16_t i = 0; i < m; ++i) {
    ChunkRef trak = TrackWith(tag, i, trkb);
    if (trak == 0) continue;
    if (before == n) return trak;
    ++before;
  }
  return 0;
}

int16_t AudioTrackChannels(ChunkRef trak) {
  ChunkRef faud = Host().FindChunk(kTagFAUD, -1, 0, trak);
  ChunkRef amap = faud == 0 ? 0 : Host().FindChunk(kTagAMAP, -1, 0, faud);
  if (amap == 0) return kDefaultAudioChannels;
  uint8_t bytes[2] = {};
  ReadPayload(amap, bytes, sizeof bytes);
  return ReadInt16(bytes);
}

void ReadTrack(EventList* list, ChunkRef trak, int16_t channels, TrackKind kind, ChunkRef clpb,
               EdlContext* ctx, const ReelIndex* reels) {
  int16_t stop = 0;
  TrackCursor cursor = OpenTrackCursor(list);
  int32_t m = Host().CountChunks(kTagTREC, trak);
  for (int32_t j = 0; j < m && stop == 0; ++j) {
    EditEvent* event = nullptr;
    if (ReadTrackItem(j, channels, trak, clpb, ctx, reels, &event) == 1) continue;
    if (event == nullptr) return;
    // A transition without its effect ends the track; its event goes to no list.
    if (kind == TrackKind::kTransition && !ReadEffect(event)) return;
    if (kind == TrackKind::kSuperimpose) ReadKeyType(event);
    stop = InsertEventNear(event, &cursor, ctx);
  }
}
