/*
 * Checks how a project's chunks become the workspace's reel table and event lists. A test writes a
 * small project as JSON, loads it through ReaderRun, runs a reading step and compares the result,
 * often rendered as short strings. The steps build on one another: clips find their reel through
 * the table, tracks are laid over a seeded gap, and speeds are applied to events already read.
 * Failures are injected by request or lookup number, counted from the current total, so they are
 * armed shortly before the call under test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "module/model/ChunkTags.h"
#include "module/model/ReelEntry.h"
#include "module/model/RunStatus.h"
#include "module/reader/ProjectReader.h"
#include "module/video/TransitionInfo.h"
#include "tests/support/ProjectFixture.h"

namespace {

/// A loaded project with a workspace over it, as the pipeline sets one up.
struct ReaderRun {
  TestHost host;
  LoadedProject project;
  EdlContext* ctx = nullptr;
  ReelIndex* reels = nullptr;  // the reel table's lookup, as the pipeline opens it
  ChunkRef root = 0, trkb = 0, clpb = 0, filb = 0;

  // The lookup is opened over a still empty reel table, so tests that skip BuildReels have a
  // `reels` to pass on. Track lists are left to Seed.
  explicit ReaderRun(const std::string& json) : project(LoadTestProject(json)) {
    AttachProject(host, project);
    root = project.store->Root();
    trkb = host.FindChunk(kTagTRKB, 0, -1, root);
    clpb = host.FindChunk(kTagCLPB, 0, -1, root);
    filb = host.FindChunk(kTagFILB, 0, -1, root);
    ctx = NewWorkspace();
    ctx->eventsPerBlock = 20;  // as a survey would size it, roomy
    ListInit(&ctx->reels);
    ListInit(&ctx->bReel);
    reels = OpenReelIndex(ctx);
  }
  // Each ReaderRun ends with a leak check. Events from Item are often in no workspace list and the
  // tests do not release them, so FreeWorkspace has to give back their memory too.
  ~ReaderRun() {
    CloseReelIndex(reels);
    FreeWorkspace(ctx);
    EXPECT_EQ(host.Memory().LiveBlocks(), 0);
  }

  ChunkRef Track(int32_t id) { return host.FindChunk(kTagTRAK, id, -1, trkb); }

  /// The reel table, and its lookup over it.
  void BuildReels() {
    BuildReelTable(ctx, filb);
    // The lookup opened earlier was made over the table as it stood then, so it is replaced by one
    // over the filled table.
    CloseReelIndex(reels);
    reels = OpenReelIndex(ctx);
  }

  /// `list` seeded with the gap from 0 to `end`, as the pipeline seeds a track list.
  void Seed(EventList* list, int32_t end, int16_t channels = kVideoChannel) {
    // The gap uses up an event of the pool, which counts when a test limits the pool. Its start is
    // not set, as a new event is expected to begin at 0. A failed ASSERT leaves Seed, not the
    // calling test.
    ListInit(list);
    EditEvent* gap = NewEvent(ctx);
    ASSERT_NE(gap, nullptr);
    gap->recordEnd = end;
    gap->channels = channels;
    ListInsertAfter(gap, list);
  }

  /// The event of TREC `index` of the track with `trackId`.
  EditEvent* Item(int32_t trackId, int32_t index, int16_t channels = kVideoChannel) {
    // A return of 0 does not promise an event: with an empty pool the reader also returns 0 and
    // leaves null, so callers check the pointer first.
    EditEvent* event = nullptr;
    EXPECT_EQ(ReadTrackItem(index, channels, Track(trackId), clpb, ctx, reels, &event), 0);
    return event;
  }
};

std::vector<std::string> ReelNames(EdlContext* ctx) {
  std::vector<std::string> names;
  for (ListNode* node = ctx->reels.next; node != &ctx->reels; node = node->next) {
    names.push_back(static_cast<ReelEntry*>(node)->name);
  }
  return names;
}

/// "start-end:clipId" of every event of `list`, gaps as "start-end".
std::vector<std::string> Spans(EventList* list) {
  std::vector<std::string> spans;
  for (EditEvent* e = FirstEvent(list); e != nullptr; e = NextEvent(list, e)) {
    std::string span = std::to_string(e->recordStart) + "-" + std::to_string(e->recordEnd);
    spans.push_back(e->clipRef == 0 ? span : span + ":" + std::to_string(e->clipId));
  }
  return spans;
}

// The files have ids from 0 and no reel names, so the table must number them all: file id 0 gets
// default number 1.
std::string FilesProject(int count) {
  std::string files;
  for (int i = 0; i < count; ++i)
    files += (i == 0 ? "" : ",") + std::string(R"({"id": )") + std::to_string(i) + "}";
  return R"({"frameRate": 30, "files": [)" + files + "]}";
}

}  // namespace

TEST(BuildReelTable, NamesEveryFileInOrder) {
  // A name ends at its first space: "ab c" gives AB, while " X" leaves nothing and takes the third
  // default number. Files 7 and 8 come out with the same 15 characters, and the table keeps both
  // entries.
  ReaderRun run(R"({"frameRate": 30, "files": [
      {"id": 1}, {"id": 2, "reel": "tape01"}, {"id": 3}, {"id": 4, "reel": " X"},
      {"id": 5, "reel": "ab c"}, {"id": 6, "reel": ""}, {"id": 7, "reel": "ABCDEFGHIJKLMNOP"},
      {"id": 8, "reel": "abcdefghijklmno "}, {"id": 9, "reel": "bobiné"}]})");
  BuildReelTable(run.ctx, run.filb);
  // Default numbers go to files without a usable name only, in FILE order; a
  // full 16-byte name keeps 15 characters; upper-casing covers the 8-bit set.
  EXPECT_EQ(ReelNames(run.ctx),
            (std::vector<std::string>{"UND001", "TAPE01", "UND002", "UND003", "AB", "UND004",
                                      "ABCDEFGHIJKLMNO", "ABCDEFGHIJKLMNO", "BOBIN\xC9"}));
  auto* first = static_cast<ReelEntry*>(run.ctx->reels.next);
  EXPECT_EQ(first->fileId, 1);
  EXPECT_EQ(first->file, run.host.FindChunk(kTagFILE, -1, 0, run.filb));
  EXPECT_FALSE(RunOutOfMemory());
}

TEST(BuildReelTable, KeepsTheFileIdsLow16BitsAndTheTimeCode) {
  ReaderRun run(R"({"frameRate": 25, "files": [
      {"id": 65535, "timecode": {"frames": 36000, "dropFrame": true}}, {"id": -32768}, {"id": 2, "timecode": "00:00:01:05"}]})");
  BuildReelTable(run.ctx, run.filb);
  auto* a = static_cast<ReelEntry*>(run.ctx->reels.next);
  auto* b = static_cast<ReelEntry*>(a->next);
  auto* c = static_cast<ReelEntry*>(b->next);
  // 65535 is FFFF in 16 bits, which reads as -1 when signed; -32768 fits as it is.
  EXPECT_EQ(a->fileId, -1);
  EXPECT_EQ(a->reelTime.frames, 36000);
  EXPECT_EQ(a->reelTime.dropFrame, 1);
  EXPECT_EQ(a->reelTime.timebase, 25);
  EXPECT_EQ(b->fileId, -32768);
  EXPECT_EQ(b->reelTime.frames, -1);
  // One second and five frames at the project's rate: 1 * 25 + 5.
  EXPECT_EQ(c->reelTime.frames, 30);
  EXPECT_EQ(c->reelTime.dropFrame, 0);
}

// With no named files, the default number is the list index plus one. From 1000 on, the digits
// take over the end of the prefix and the length stays at six.
TEST(BuildReelTable, GivesThe1234thDefaultNameFourDigits) {
  ReaderRun run(FilesProject(1234));
  BuildReelTable(run.ctx, run.filb);
  std::vector<std::string> names = ReelNames(run.ctx);
  ASSERT_EQ(names.size(), 1234u);
  EXPECT_EQ(names[11], "UND012");
  EXPECT_EQ(names[999], "UN1000");
  EXPECT_EQ(names[1233], "UN1234");
}

// The number is padded to three digits behind UND, and longer ones push into the prefix from the
// right. Beyond six digits the leading ones are lost, so 1234567 gives the same name as 234567.
TEST(DefaultReelName, RightAlignsTheNumber) {
  TestHost host;
  const struct {
    int32_t number;
    const char* name;
  } kCases[] = {{1, "UND001"},    {12, "UND012"},     {999, "UND999"},
                {1234, "UN1234"}, {123456, "123456"}, {1234567, "234567"}};
  for (const auto& c : kCases) {
    char name[16];
    name[7] = 'Z';
    DefaultReelName(name, c.number);
    EXPECT_STREQ(name, c.name) << c.number;
    EXPECT_EQ(name[7], 'Z') << c.number;  // nothing written past the NUL
  }
}

TEST(BuildReelTable, StopsWithoutMemoryForAnEntry) {
  ReaderRun run(FilesProject(3));
  // The second request from here fails: the first entry gets its memory, the next does not, and
  // the table ends there instead of going on to the third file.
  run.host.Allocator().FailRequest(run.host.Allocator().Requests() + 2);
  BuildReelTable(run.ctx, run.filb);
  EXPECT_EQ(ReelNames(run.ctx), (std::vector<std::string>{"UND001"}));
  EXPECT_TRUE(RunOutOfMemory());
}

TEST(SurveyProject, FindsTheTimelineEndAndSizesTheBlocks) {
  // The end is the largest of 0, the root value and the clip ends. The block size is 2 * (items +
  // 5) + tracks: the third case has four items on three tracks, the empty one included, so 2 * 9 +
  // 3 = 21.
  const struct {
    const char* what;
    std::string json;
    int32_t end;
    int32_t eventsPerBlock;
  } kCases[] = {
      {"no tracks, root value", R"({"frameRate": 30, "timelineEnd": 500})", 500, 10},
      {"no tracks, negative root value", R"({"frameRate": 30, "timelineEnd": -5})", 0, 10},
      {"clips end last",
       R"({"frameRate": 30, "timelineEnd": 100, "tracks": [
           {"id": 0, "type": "video", "items": [{"clip": 1, "start": 0, "end": 50}, {"clip": 1, "start": 300, "end": 400}]},
           {"id": 7, "type": "audio", "items": [{"clip": 1, "start": 0, "end": 420}, {"clip": 1, "start": 420, "end": 430}]},
           {"id": 1, "type": "video"}]})",
       430, 2 * (4 + 5) + 3},
      {"root value last",
       R"({"frameRate": 30, "timelineEnd": 1000, "tracks": [
           {"id": 0, "type": "video", "items": [{"clip": 1, "start": 0, "end": 50}]}]})",
       1000, 2 * (1 + 5) + 1},
  };
  for (const auto& c : kCases) {
    ReaderRun run(c.json);
    int32_t end = -1;
    EXPECT_TRUE(SurveyProject(run.ctx, run.root, run.trkb, &end)) << c.what;
    EXPECT_EQ(end, c.end) << c.what;
    EXPECT_EQ(run.ctx->eventsPerBlock, c.eventsPerBlock) << c.what;
  }
}

TEST(SurveyProject, FailsWhenACountedItemCannotBeFound) {
  ReaderRun run(R"({"frameRate": 30, "tracks": [
      {"id": 0, "type": "video", "items": [{"clip": 1, "start": 0, "end": 50}, {"clip": 1, "start": 50, "end": 60}]}]})");
  // Lookups from here: the TRAK, then TREC 0, then TREC 1.
  run.host.FailLookup(run.host.Lookups() + 3);
  int32_t end = 0;
  EXPECT_FALSE(SurveyProject(run.ctx, run.root, run.trkb, &end));
}

// The items cover the ways a clip can resolve: clip 1 has two files with its file id, clip 2 a
// file without a reel name, clip 9 no CLIP, clip 3 an unknown file id, and clip -2 a negative id.
// The track id 70000 needs more than 16 bits.
constexpr char kClipsProject[] = R"({"frameRate": 30,
  "files": [{"id": 1, "reel": "FIRST", "timecode": "00:10:00:00"}, {"id": 1, "reel": "SECOND"}, {"id": 2}],
  "clips": [{"id": 1, "file": 1, "in": 300}, {"id": 2, "file": 2, "in": 0, "speed": 50},
            {"id": 3, "file": 44, "in": 10}, {"id": -2, "file": 1, "in": 5}],
  "tracks": [{"id": 70000, "type": "video", "items": [
      {"clip": 1, "start": 100, "end": 200}, {"clip": 2, "start": 200, "end": 250},
      {"clip": 9, "start": 250, "end": 260}, {"clip": 3, "start": 260, "end": 270},
      {"clip": -2, "start": 270, "end": 280}]}]})";

TEST(ReadTrackItem, ReadsTheClipAndItsReel) {
  ReaderRun run(kClipsProject);
  run.BuildReels();
  ChunkRef trak = run.Track(70000);

  EditEvent* e = run.Item(70000, 0, 3);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->recordStart, 100);
  EXPECT_EQ(e->recordEnd, 200);
  EXPECT_EQ(e->clipRef, run.host.FindChunk(kTagTREC, -1, 0, trak));
  EXPECT_EQ(e->channels, 3);
  EXPECT_EQ(e->trackId, 70000);
  EXPECT_EQ(e->clipId, 1);
  // The offset is the record start less the in point, so it may be negative, and record start
  // minus offset gives back the in point: 100 - (-200) = 300.
  EXPECT_EQ(e->sourceOffset, 100 - 300);
  EXPECT_EQ(e->speed, 0);
  EXPECT_EQ(e->clipIn, 0);  // only a clip with a speed keeps its in point
  // Two FILE chunks with id 1: the first one's reel.
  EXPECT_STREQ(e->reelName, "FIRST");
  EXPECT_EQ(e->sourceFile, run.host.FindChunk(kTagFILE, -1, 0, run.filb));
  EXPECT_EQ(e->reelStart.frames, 18000);
  EXPECT_EQ(e->reelStart.timebase, 30);

  EditEvent* fast = run.Item(70000, 1);
  ASSERT_NE(fast, nullptr);
  EXPECT_EQ(fast->speed, 50);
  EXPECT_EQ(fast->clipIn, 0);
  EXPECT_STREQ(fast->reelName, "UND001");
  EXPECT_EQ(fast->reelStart.frames, -1);  // the reel has no time code

  // A clip id that matches no CLIP: no source, no reel.
  EditEvent* lost = run.Item(70000, 2);
  ASSERT_NE(lost, nullptr);
  EXPECT_EQ(lost->clipId, 9);
  // Without a CLIP there is no in point to subtract, and the offset stays 0 instead of becoming
  // the record start.
  EXPECT_EQ(lost->sourceOffset, 0);
  EXPECT_EQ(lost->reelStart.frames, -1);
  EXPECT_EQ(lost->sourceFile, 0);
  EXPECT_STREQ(lost->reelName, "");

  // A file id that matches no reel entry: the offset, but no reel.
  EditEvent* orphan = run.Item(70000, 3);
  ASSERT_NE(orphan, nullptr);
  EXPECT_EQ(orphan->sourceOffset, 250);
  EXPECT_EQ(orphan->reelStart.frames, -1);
  EXPECT_EQ(orphan->sourceFile, 0);
  EXPECT_STREQ(orphan->reelName, "");

  EditEvent* negative = run.Item(70000, 4);  // a negative clip id is looked up sign-extended
  ASSERT_NE(negative, nullptr);
  EXPECT_EQ(negative->clipId, -2);
  EXPECT_EQ(negative->sourceOffset, 265);

  // The pointer starts out non-null to show that a read past the end clears it. The track has
  // items 0 to 4, so index 5 returns 1.
  EditEvent* none = e;
  EXPECT_EQ(ReadTrackItem(5, 16, trak, run.clpb, run.ctx, run.reels, &none), 1);
  EXPECT_EQ(none, nullptr);
}

TEST(ReadTrackItem, GivesNoEventWhenThePoolIsEmpty) {
  ReaderRun run(kClipsProject);
  run.ctx->eventsPerBlock = 4;
  // Two requests in a row are made to fail, so a second try for a block would get nothing either.
  // The return value is still 0, because the item exists: the shortage shows in the null event and
  // in RunOutOfMemory.
  run.host.Allocator().FailRequest(run.host.Allocator().Requests() + 1);
  run.host.Allocator().FailRequest(run.host.Allocator().Requests() + 2);
  EditEvent* event = nullptr;
  EXPECT_EQ(ReadTrackItem(0, 16, run.Track(70000), run.clpb, run.ctx, run.reels, &event), 0);
  EXPECT_EQ(event, nullptr);
  EXPECT_TRUE(RunOutOfMemory());
}

TEST(ReadTrack, LaysEveryClipOverTheGap) {
  ReaderRun run(kClipsProject);
  run.BuildReels();
  run.Seed(&run.ctx->mainList, 300);
  ReadTrack(&run.ctx->mainList, run.Track(70000), kVideoChannel, TrackKind::kVideo, run.clpb, run.ctx,
            run.reels);
  // The gap from 0 to 300 is cut down to what no clip covers. Clips 9 and 3 are laid although they
  // have no reel, and touching clips leave no empty gap between them.
  EXPECT_EQ(Spans(&run.ctx->mainList),
            (std::vector<std::string>{"0-100", "100-200:1", "200-250:2", "250-260:9", "260-270:3",
                                      "270-280:-2", "280-300"}));
}

/// A transition track of three items; the second one's effect is `effect` (JSON, or "" for none).
std::string TransitionTrack(const std::string& effect) {
  // `effect` is spliced in right behind the "end" value, so a non-empty one has to bring its own
  // leading comma.
  return R"({"frameRate": 30, "tracks": [{"id": 3, "type": "transition", "items": [
      {"clip": 5, "start": 10, "end": 20, "effect": {"code": "WI01", "toVideoA": true}},
      {"clip": 5, "start": 30, "end": 40)" +
         effect + R"(}, {"clip": 5, "start": 50, "end": 60, "effect": {"code": "DISS"}}]}]})";
}

TEST(ReadTrack, EndsATransitionTrackAtAnItemWithoutItsEffect) {
  // Both cases must stop at the second item: it gets no event, and the third is not laid although
  // its effect is complete. So 20 to 100 stays one gap.
  const struct {
    const char* what;
    const char* secondEffect;
  } kCases[] = {{"no FXOP", ""}, {"FXOP without FXDF", R"(, "effect": {"toVideoA": true})"}};
  for (const auto& c : kCases) {
    ReaderRun run(TransitionTrack(c.secondEffect));
    run.Seed(&run.ctx->transitions, 100);
    ReadTrack(&run.ctx->transitions, run.Track(3), kVideoChannel, TrackKind::kTransition, run.clpb, run.ctx,
              run.reels);
    EXPECT_EQ(Spans(&run.ctx->transitions), (std::vector<std::string>{"0-10", "10-20:5", "20-100"}))
        << c.what;
    EditEvent* wipe = NextEvent(&run.ctx->transitions, FirstEvent(&run.ctx->transitions));
    EXPECT_EQ(std::string(wipe->effectCode, 4), "WI01") << c.what;
    EXPECT_EQ(wipe->effectOptions[1], 1) << c.what;
  }
}

TEST(ReadTrack, ReadsKeyTypesOfSuperimposeItems) {
  ReaderRun run(R"({"frameRate": 30, "tracks": [{"id": 9, "type": "superimpose", "items": [
      {"clip": 1, "start": 0, "end": 10, "keyType": 4}, {"clip": 1, "start": 10, "end": 20}]}]})");
  // The seed ends where the last item ends, so the clips use up the gap and the first event is
  // already a clip.
  run.Seed(&run.ctx->superimpose[0], 20);
  ReadTrack(&run.ctx->superimpose[0], run.Track(9), kVideoChannel, TrackKind::kSuperimpose, run.clpb, run.ctx,
            run.reels);
  EditEvent* first = FirstEvent(&run.ctx->superimpose[0]);
  ASSERT_EQ(Spans(&run.ctx->superimpose[0]), (std::vector<std::string>{"0-10:1", "10-20:1"}));
  EXPECT_EQ(first->keyType, 4);
  EXPECT_EQ(NextEvent(&run.ctx->superimpose[0], first)->keyType, 0);
}

TEST(ReadTrack, StopsWhenThePoolHasNoEventLeft) {
  ReaderRun run(R"({"frameRate": 30, "tracks": [{"id": 0, "type": "video", "items": [
      {"clip": 1, "start": 0, "end": 10}, {"clip": 1, "start": 10, "end": 20}, {"clip": 1, "start": 20, "end": 30}]}]})");
  // This has to be set before Seed, which takes the first event. Three events are enough for two
  // clips because each clip starts where the gap does: the gap shrinks from 0-30 to 10-30 and then
  // 20-30 instead of splitting in two.
  run.ctx->eventsPerBlock = 3;  // the gap and two clips
  run.Seed(&run.ctx->videoA, 30);
  run.host.Allocator().FailRequest(run.host.Allocator().Requests() + 1);
  run.host.Allocator().FailRequest(run.host.Allocator().Requests() + 2);
  ReadTrack(&run.ctx->videoA, run.Track(0), kVideoChannel, TrackKind::kVideo, run.clpb, run.ctx, run.reels);
  EXPECT_EQ(Spans(&run.ctx->videoA), (std::vector<std::string>{"0-10:1", "10-20:1", "20-30"}));
  EXPECT_TRUE(RunOutOfMemory());
  EXPECT_EQ(run.host.calls, (std::vector<std::string>{"MessageBox Out of Memory"}));
}

TEST(CountTracksWith, CountsAndFindsTracksByKind) {
  ReaderRun run(R"({"frameRate": 30, "tracks": [
      {"id": 0, "type": "video"}, {"id": 10, "type": "superimpose"}, {"id": 11, "type": "audio"},
      {"id": 12, "type": "superimpose"}, {"id": 1, "type": "video"}]})");
  // The index of FindTrackWith counts matching tracks only: index 1 for kTagFSUP passes over the
  // audio track between tracks 10 and 12. An index past the last match gives 0.
  EXPECT_EQ(CountTracksWith(kTagFSUP, run.trkb), 2);
  EXPECT_EQ(CountTracksWith(kTagFAUD, run.trkb), 1);
  EXPECT_EQ(CountTracksWith(kTagAMAP, run.trkb), 0);
  EXPECT_EQ(FindTrackWith(kTagFSUP, 0, run.trkb), run.Track(10));
  EXPECT_EQ(FindTrackWith(kTagFSUP, 1, run.trkb), run.Track(12));
  EXPECT_EQ(FindTrackWith(kTagFSUP, 2, run.trkb), 0);
  EXPECT_EQ(FindTrackWith(kTagFAUD, 0, run.trkb), run.Track(11));
}

TEST(AudioTrackChannels, TakesTheMaskOrChannelsOneAndTwo) {
  ReaderRun run(R"({"frameRate": 30, "tracks": [
      {"id": 5, "type": "audio"}, {"id": 6, "type": "audio", "channels": 0}, {"id": 7, "type": "audio", "channels": 12}]})");
  // The mask has one bit per channel: 3 is channels 1 and 2, 12 is channels 3 and 4. The default
  // replaces a missing mask, not an empty one, so an explicit 0 stays 0.
  EXPECT_EQ(AudioTrackChannels(run.Track(5)), 3);
  EXPECT_EQ(AudioTrackChannels(run.Track(6)), 0);
  EXPECT_EQ(AudioTrackChannels(run.Track(7)), 12);
}

constexpr char kSpeedsProject[] = R"({"frameRate": 30,
    "clips": [{"id": 1, "file": 1, "in": 100, "speed": 50}, {"id": 2, "file": 1, "in": 100, "speed": 100},
              {"id": 3, "file": 1, "in": 100, "speed": 33}, {"id": 4, "file": 1, "in": 100},
              {"id": 5, "file": 1, "in": 0, "speed": 32767}],
    "tracks": [{"id": 0, "type": "video", "items": [
        {"clip": 1, "start": 1000, "end": 1200}, {"clip": 2, "start": 1200, "end": 1300},
        {"clip": 3, "start": 1300, "end": 1400}, {"clip": 4, "start": 1400, "end": 1500},
        {"clip": 5, "start": 65536000, "end": 65536100}]}]})";

// The recount is recordStart + ((TREC start - recordStart - in point) * speed) / 100 in 32-bit
// integers. In the first case recordStart less the new offset is 1010 - 955 = 55, half of 110,
// which is the in point of 100 plus the ten frames trimmed off.
TEST(ApplyClipSpeeds, RecountsSourceOffsetsOfClipsWithASpeed) {
  ReaderRun run(kSpeedsProject);
  EventList list;
  ListInit(&list);
  const struct {
    int32_t item;
    int32_t recordStart;  // as trimmed by the phases
    int32_t sourceOffset;
  } kCases[] = {
      {0, 1010, 955},   // 1010 + ((1000 - 1010 - 100) * 50) / 100
      {1, 1500, 1100},  // at 100 percent: the TREC start less the in point, whatever recordStart is
      {2, 1410, 1341},  // 1410 + (-210 * 33) / 100: -69.3 truncates toward zero
      {3, 1410, 1300},  // no speed: the offset as read, 1400 - 100
      {4, 0, -655360},  // 65536000 * 32767 = 1000 * 2^31 - 65536000, which is -65536000 in 32 bits
  };
  std::vector<EditEvent*> events;
  for (const auto& c : kCases) {
    EditEvent* e = run.Item(0, c.item);
    ASSERT_NE(e, nullptr);
    // Trimming moves recordStart while the event still refers to its TREC chunk, which keeps the
    // original start the recount needs.
    e->recordStart = c.recordStart;
    ListInsertAfter(e, list.prev);
    events.push_back(e);
  }
  ApplyClipSpeeds(&list);
  for (size_t i = 0; i < events.size(); ++i) EXPECT_EQ(events[i]->sourceOffset, kCases[i].sourceOffset) << i;
}

// Events hanging from another event are recounted even though the carrier has no speed. Those made
// from item 0 have a TREC start of 1000, an in point of 100 and 50 percent, and their different
// starts tell the results apart.
TEST(ApplyClipSpeeds, ReachesKeysOutgoingCopiesAndSubEvents) {
  ReaderRun run(kSpeedsProject);
  EventList list;
  ListInit(&list);
  EditEvent* event = run.Item(0, 3);  // no speed of its own
  EditEvent* key = run.Item(0, 0);
  EditEvent* outgoing = run.Item(0, 0);
  EditEvent* sub = run.Item(0, 0);
  EditEvent* gap = run.Item(0, 0);
  EditEvent* plain = run.Item(0, 3);
  ASSERT_TRUE(event && key && outgoing && sub && gap && plain);
  ListInsertAfter(event, &list);
  ListInsertAfter(gap, list.prev);
  ListInsertAfter(plain, list.prev);
  key->recordStart = 1010;
  event->keyEvent = key;
  TransitionInfo transition{};
  transition.start = 1020;
  transition.outgoing = outgoing;
  outgoing->recordStart = 5000;  // the transition's start counts, not the copy's own
  event->transition = &transition;
  sub->recordStart = 1100;
  // No ListInit comes first: the event is expected to arrive from the reader with `subEvents`
  // already an empty list.
  ListInsertAfter(sub, &event->subEvents);
  gap->clipRef = 0;  // a speed without a clip is left alone
  gap->sourceOffset = 12;
  // The empty braces leave `outgoing` null, so the recount has to test that pointer before
  // following it.
  TransitionInfo fromNothing{};  // a transition whose copy could not be made
  plain->transition = &fromNothing;

  ApplyClipSpeeds(&list);
  EXPECT_EQ(key->sourceOffset, 955);       // 1010 + (-110 * 50) / 100
  EXPECT_EQ(outgoing->sourceOffset, 960);  // 1020 + (-120 * 50) / 100
  EXPECT_EQ(sub->sourceOffset, 1000);      // 1100 + (-200 * 50) / 100
  EXPECT_EQ(gap->sourceOffset, 12);
  EXPECT_EQ(event->sourceOffset, 1400 - 100);
}
