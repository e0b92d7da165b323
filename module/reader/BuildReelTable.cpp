#include "module/host/HostServices.h"
#include "module/model/ChunkTags.h"
#include "module/model/LittleEndian.h"
#include "module/model/ReelEntry.h"
#include "module/model/RunStatus.h"
#include "module/reader/ProjectReader.h"

namespace {

constexpr int32_t kReelNameBytes = sizeof(ReelEntry::name);
constexpr char kDefaultReelName[] = "UND000";
constexpr int32_t kDefaultDigits = sizeof(kDefaultReelName) - 1;

/// The FILE's REEL up to its first blank, upper-cased; empty without a REEL.
/// A full 16-byte name keeps 15 characters, so that the NUL fits.
void ReadReelName(ReelEntry* entry, ChunkRef file) {
  entry->name[0] = '\0';
  ChunkRef reel = Host().FindChunk(kTagREEL, 0, -1, file);
  if (reel == 0) return;
  int32_t delivered = ReadPayload(reel, reinterpret_cast<uint8_t*>(entry->name), kReelNameBytes);
  int32_t length = 0;
  while (length < delivered && length < kReelNameBytes - 1 && entry->name[length] != ' ') ++length;
  entry->name[length] = '\0';
  Host().AnsiUpperBuff(entry->name, static_cast<uint32_t>(length));
}

/// The FILE's TIMB, or frames -1 (and zeros) when it has none.
void ReadReelTime(ReelEntry* entry, ChunkRef file) {
  uint8_t timb[kTimeRecordBytes] = {};
  ChunkRef time = Host().FindChunk(kTagTIMB, 0, -1, file);
  if (time != 0) ReadPayload(time, timb, sizeof timb);
  entry->reelTime = ReadTimeRecord(timb);
  if (time == 0) entry->reelTime.frames = -1;
}

}  // namespace

void DefaultReelName(char* name, int32_t number) {
  char digits[12];
  Host().lstrcpy(name, kDefaultReelName);
  Host().NumberToText(number, digits);
  int32_t count = Host().lstrlen(digits);
  // A seventh digit would land in front of the name: keep the last six.
  int32_t skipped = count > kDefaultDigits ? count - kDefaultDigits : 0;
  Host().CopyBytes(digits + skipped, name + kDefaultDigits - (count - skipped), count - skipped);
}

void BuildReelTable(EdlContext* ctx, ChunkRef filb) {
  int32_t number = 1;
  int32_t count = Host().CountChunks(kTagFILE, filb);
  for (int32_t i = 0; i < count; ++i) {
    ChunkRef file = Host().FindChunk(kTagFILE, -1, i, filb);
    if (file == 0) continue;
    auto* entry = static_cast<ReelEntry*>(Host().NewBlock(sizeof(ReelEntry)));
    if (entry == nullptr) {
      MarkOutOfMemory();
      return;
    }
    ListInsertAfter(entry, ctx->reels.prev);
    entry->fileId = static_cast<int16_t>(Host().ChunkIdOf(file));
    entry->file = file;
    ReadReelName(entry, file);
    if (entry->name[0] == '\0') DefaultReelName(entry->name, number++);
    ReadReelTime(entry, file);
  }
}
