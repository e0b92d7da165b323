#include "bench/ProjectGenerator.h"

#include <string>

#include "module/model/ChunkTags.h"

namespace {

constexpr int kClipLength = 150;
constexpr int kOverlap = 30;
constexpr int kReels = 8;

ChunkRef AddItem(ChunkStore& store, ChunkRef track, int clip, int start, int end) {
  return store.Add(track, kTagTREC, 0, PayloadWriter().Int16(clip).Int32(start).Int32(end).Take());
}

void AddCurve(ChunkStore& store, ChunkRef item, int ceiling, int length, int level) {
  ChunkRef band = store.Add(item, kTagRBND, 0, PayloadWriter().Int16(ceiling).Take());
  const int points[4][2] = {{0, 0}, {kOverlap, level}, {length - kOverlap, level}, {length, 0}};
  for (const auto& p : points) store.Add(band, kTagRPNT, 0, PayloadWriter().Int32(p[0]).Int16(p[1]).Take());
}

void AddFiles(ChunkStore& store, ChunkRef root) {
  ChunkRef filb = store.Add(root, kTagFILB, 0);
  for (int reel = 1; reel <= kReels; ++reel) {
    ChunkRef file = store.Add(filb, kTagFILE, reel);
    store.Add(file, kTagREEL, 0, PayloadWriter().Bytes("TAPE0" + std::to_string(reel)).Take());
    store.Add(file, kTagTIMB, 0, PayloadWriter().Int32(reel * 18000).Byte(0).Byte(30).Take());
  }
}

void AddClips(ChunkStore& store, ChunkRef root, int clips) {
  ChunkRef clpb = store.Add(root, kTagCLPB, 0);
  for (int clip = 1; clip <= clips; ++clip) {
    store.Add(clpb, kTagCLIP, clip,
              PayloadWriter().Int16(1 + clip % kReels).Int32(clip * 10).Int32(0).Take());
  }
}

}  // namespace

std::unique_ptr<ChunkStore> GenerateProject(int clips) {
  auto store = std::make_unique<ChunkStore>();
  ChunkRef root = store->Add(0, kTagBLOK, 0, PayloadWriter().Int32(0).Int32(0).Take());
  store->SetRoot(root);
  AddFiles(*store, root);
  AddClips(*store, root, clips);
  ChunkRef trkb = store->Add(root, kTagTRKB, 0);
  ChunkRef tracks[2] = {store->Add(trkb, kTagTRAK, 0), store->Add(trkb, kTagTRAK, 1)};
  ChunkRef transitions = store->Add(trkb, kTagTRAK, 3);
  ChunkRef keys = store->Add(trkb, kTagTRAK, 4);
  store->Add(keys, kTagFSUP, 0);
  ChunkRef audio[2] = {store->Add(trkb, kTagTRAK, 6), store->Add(trkb, kTagTRAK, 7)};
  for (ChunkRef track : audio) store->Add(track, kTagFAUD, 0);

  int step = kClipLength - kOverlap;
  for (int i = 0; i < clips; ++i) {
    int start = i * step;
    int end = start + kClipLength;
    int clip = 1 + i % clips;
    AddItem(*store, tracks[i % 2], clip, start, end);
    AddCurve(*store, AddItem(*store, audio[i % 2], clip, start, end), 20, kClipLength, 10);
    if (i > 0) {
      ChunkRef item = AddItem(*store, transitions, clip, start, start + kOverlap);
      ChunkRef options =
          store->Add(item, kTagFXOP, 0, PayloadWriter().Byte(0).Byte(i % 2 == 0).Int32(0).Take());
      store->Add(options, kTagFXDF, 0, PayloadWriter().Bytes("DISS").Take());
    }
    if (i % 4 == 1) AddCurve(*store, AddItem(*store, keys, clip, start + 40, start + 110), 10, 70, 10);
  }
  return store;
}
