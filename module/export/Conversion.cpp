#include "module/export/Conversion.h"

#include <cstdint>

#include "module/audio/AudioEdits.h"
#include "module/audio/BReel.h"
#include "module/audio/FoldAudioIntoVideo.h"
#include "module/audio/MergeEvent.h"
#include "module/edl/WriteEdl.h"
#include "module/host/HostServices.h"
#include "module/model/AttachedBlocks.h"
#include "module/model/ChunkTags.h"
#include "module/model/EditEvent.h"
#include "module/model/EdlContext.h"
#include "module/model/RunStatus.h"
#include "module/reader/ProjectReader.h"
#include "module/video/ApplyTransition.h"
#include "module/video/InsertEvent.h"
#include "module/video/Keys.h"
#include "module/video/Superimpose.h"
#include "module/video/TimelineSearch.h"

namespace {

/// The top chunks every project tree has under its root.
struct ProjectTop {
  ChunkRef trkb;
  ChunkRef clpb;
  ChunkRef filb;
  const ReelIndex* reels;  // the reel table's lookup, once the table is built
};

/// The top chunks, looked up in this order; false when one is missing.
bool FindProjectTop(ChunkRef root, ProjectTop* top) {
  HostServices& host = Host();
  if (!SameTag(host.ChunkTagOf(root), kTagBLOK)) return false;
  top->trkb = host.FindChunk(kTagTRKB, 0, -1, root);
  if (top->trkb == 0) return false;
  top->clpb = host.FindChunk(kTagCLPB, 0, -1, root);
  if (top->clpb == 0) return false;
  top->filb = host.FindChunk(kTagFILB, 0, -1, root);
  return top->filb != 0;
}

/// Makes `list` one gap event from 0 to the timeline end with `channels`;
/// false when the pool has no event for it.
bool SeedWithGap(EventList* list, int32_t timelineEnd, int16_t channels, EdlContext* ctx) {
  ListInit(list);
  EditEvent* gap = NewEvent(ctx);
  if (gap == nullptr) return false;
  gap->recordStart = 0;
  gap->recordEnd = timelineEnd;
  gap->clipRef = 0;
  gap->channels = channels;
  ListInsertAfter(gap, list);
  return true;
}

/// Seeds `list` and reads the track into it when the track exists.
bool ReadTrackInto(EventList* list, ChunkRef trak, int16_t channels, TrackKind kind, int32_t timelineEnd,
                   const ProjectTop& top, EdlContext* ctx) {
  if (!SeedWithGap(list, timelineEnd, channels, ctx)) return false;
  if (trak != 0 && channels != 0) ReadTrack(list, trak, channels, kind, top.clpb, ctx, top.reels);
  return !RunOutOfMemory();
}

/// Video A, video B and the transition track, by their track ids.
bool ReadVideoTracks(const ProjectTop& top, int32_t timelineEnd, EdlContext* ctx) {
  HostServices& host = Host();
  return ReadTrackInto(&ctx->videoA, host.FindChunk(kTagTRAK, 0, -1, top.trkb), kVideoChannel,
                       TrackKind::kVideo, timelineEnd, top, ctx) &&
         ReadTrackInto(&ctx->mainList, host.FindChunk(kTagTRAK, 1, -1, top.trkb), kVideoChannel,
                       TrackKind::kVideo, timelineEnd, top, ctx) &&
         ReadTrackInto(&ctx->transitions, host.FindChunk(kTagTRAK, 3, -1, top.trkb), kVideoChannel,
                       TrackKind::kTransition, timelineEnd, top, ctx);
}

bool ReadSuperimposeTracks(const ProjectTop& top, int16_t count, int32_t timelineEnd, EdlContext* ctx) {
  for (int16_t k = 0; k < count; ++k) {
    if (!ReadTrackInto(&ctx->superimpose[k], FindTrackWith(kTagFSUP, k, top.trkb), kVideoChannel,
                       TrackKind::kSuperimpose, timelineEnd, top, ctx)) {
      return false;
    }
  }
  return true;
}

bool ReadAudioTracks(const ProjectTop& top, int16_t count, int32_t timelineEnd, EdlContext* ctx) {
  for (int16_t k = 0; k < count; ++k) {
    ChunkRef trak = FindTrackWith(kTagFAUD, k, top.trkb);
    if (!ReadTrackInto(&ctx->audio[k], trak, AudioTrackChannels(trak), TrackKind::kAudio, timelineEnd, top,
                       ctx)) {
      return false;
    }
  }
  return true;
}

/// Each transition in time order; gaps of the transition track are released.
void ApplyTransitions(EdlContext* ctx) {
  TrackCursor videoA = OpenTrackCursor(&ctx->videoA);
  TrackCursor mainList = OpenTrackCursor(&ctx->mainList);
  while (ListNode* node = ListPopFirst(&ctx->transitions)) {
    EditEvent* event = AsEvent(node);
    if (event->clipRef != 0) {
      ApplyTransition(event, &videoA, &mainList, ctx);
      if (RunOutOfMemory()) return;
    } else {
      ReleaseEvent(ctx, event);
    }
  }
}

/// Lays every clip of video A over video B, which becomes the main list.
void LayVideoAOverB(EdlContext* ctx) {
  TrackCursor mainList = OpenTrackCursor(&ctx->mainList);
  while (ListNode* node = ListPopFirst(&ctx->videoA)) {
    EditEvent* event = AsEvent(node);
    if (event->clipRef == 0) {
      ReleaseEvent(ctx, event);
      continue;
    }
    // A split that finds no event leaves the event with us: it is lost to the
    // list, and the run stops for lack of memory.
    if (InsertEventNear(event, &mainList, ctx) != 0) return;
  }
}

void MergePendingEvents(EdlContext* ctx) {
  if (ListIsEmpty(&ctx->pendingEvents)) return;
  MergeTarget* mainList = OpenMergeTarget(&ctx->mainList);
  if (mainList == nullptr) return;
  while (ListNode* node = ListPopFirst(&ctx->pendingEvents)) {
    MergeEvent(AsEvent(node), mainList, ctx);
    if (RunOutOfMemory()) break;
  }
  CloseMergeTarget(mainList);
}

/// Every construction phase in its fixed order, from the read tracks to the
/// finished main list; false when the run ran out of memory on the way.
bool BuildEditLists(const ProjectTop& top, int32_t timelineEnd, const ExportSettings& settings,
                    EdlContext* ctx) {
  if (!ReadVideoTracks(top, timelineEnd, ctx)) return false;

  int16_t superimposeCount = CountTracksWith(kTagFSUP, top.trkb);
  if (superimposeCount > kMaxSuperimposeTracks) superimposeCount = kMaxSuperimposeTracks;
  if (!ReadSuperimposeTracks(top, superimposeCount, timelineEnd, ctx)) return false;
  if (superimposeCount != 0) MergeSuperimposeTracks(ctx->superimpose, superimposeCount, ctx);
  if (RunOutOfMemory()) return false;

  int16_t audioCount = CountTracksWith(kTagFAUD, top.trkb);
  if (audioCount > kMaxAudioTracks) audioCount = kMaxAudioTracks;
  if (!ReadAudioTracks(top, audioCount, timelineEnd, ctx)) return false;

  if (settings.audioProcessing == kAudioFollowsVideo) {
    for (int16_t k = 0; k < audioCount && !RunOutOfMemory(); ++k) {
      FoldAudioIntoVideo(&ctx->audio[k], &ctx->videoA, ctx);
      FoldAudioIntoVideo(&ctx->audio[k], &ctx->mainList, ctx);
    }
  }
  if (superimposeCount != 0 && !RunOutOfMemory())
    CutTransitionsUnderKeys(&ctx->superimpose[0], &ctx->transitions, ctx);
  if (RunOutOfMemory()) return false;

  ApplyTransitions(ctx);
  if (RunOutOfMemory()) return false;
  LayVideoAOverB(ctx);
  if (RunOutOfMemory()) return false;
  MergeGaps(&ctx->mainList, ctx);
  if (superimposeCount != 0) AttachKeys(&ctx->mainList, &ctx->superimpose[0], ctx);
  if (RunOutOfMemory()) return false;

  if (audioCount != 0) BuildAudioEdits(ctx->audio, &ctx->mainList, ctx, settings.audioProcessing, audioCount);
  if (RunOutOfMemory()) return false;
  MergePendingEvents(ctx);
  if (RunOutOfMemory()) return false;
  ApplyClipSpeeds(&ctx->mainList);
  return true;
}

/// Frees every block still attached to any event of the run, then the workspace.
void Teardown(EdlContext* ctx) {
  FreeAllAttachedBlocks();
  FreeWorkspace(ctx);
}

}  // namespace

void RunConversion(ChunkRef root, ExportSettings* settings) {
  ResetRunStatus();
  ProjectTop top{};
  if (!FindProjectTop(root, &top)) return;

  EdlContext* ctx = NewWorkspace();
  if (ctx == nullptr) {
    ReportOutOfMemory();
    return;
  }
  ListInit(&ctx->bReel);
  ListInit(&ctx->reels);
  BuildReelTable(ctx, top.filb);
  ReelIndex* reels = RunOutOfMemory() ? nullptr : OpenReelIndex(ctx);
  top.reels = reels;

  int32_t timelineEnd = 0;
  bool built = reels != nullptr && SurveyProject(ctx, root, top.trkb, &timelineEnd) &&
               BuildEditLists(top, timelineEnd, *settings, ctx);
  CloseReelIndex(reels);
  if (built && settings->createBRoll != 0) {
    BuildBReel(ctx, &settings->startTime);
    built = !RunOutOfMemory();
  }
  if (built) WriteEdl(&ctx->mainList, settings, ctx);
  if (RunOutOfMemory()) ReportOutOfMemory();
  Teardown(ctx);
}
