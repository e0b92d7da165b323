#include "module/host/HostServices.h"
#include "module/model/ChunkTags.h"
#include "module/model/LittleEndian.h"
#include "module/reader/ProjectReader.h"

namespace {

/// Raises *timelineEnd to the end of every TREC of `trak`; adds their number
/// to *total. False when a counted TREC cannot be found.
bool SurveyTrack(ChunkRef trak, int32_t* timelineEnd, int64_t* total) {
  int32_t m = Host().CountChunks(kTagTREC, trak);
  *total += m;
  for (int32_t j = 0; j < m; ++j) {
    ChunkRef trec = Host().FindChunk(kTagTREC, -1, j, trak);
    if (trec == 0) return false;
    int32_t end = ReadTrackItemFields(trec).end;
    if (end > *timelineEnd) *timelineEnd = end;
  }
  return true;
}

}  // namespace

bool SurveyProject(EdlContext* ctx, ChunkRef root, ChunkRef trkb, int32_t* timelineEnd) {
  int32_t end = 0;
  int64_t total = 0;
  auto n = static_cast<int16_t>(Host().CountChunks(kTagTRAK, trkb));
  for (int16_t i = 0; i < n; ++i) {
    ChunkRef trak = Host().FindChunk(kTagTRAK, -1, i, trkb);
    if (trak != 0 && !SurveyTrack(trak, &end, &total)) return false;
  }
  // Two events per clip instance (a split leaves two halves), ten spare, one gap per track.
  ctx->eventsPerBlock = static_cast<int32_t>(2 * (total + 5) + n);
  uint8_t blok[8] = {};
  ReadPayload(root, blok, sizeof blok);
  int32_t rootEnd = ReadInt32(blok + 4);
  if (rootEnd > end) end = rootEnd;
  *timelineEnd = end;
  return true;
}
