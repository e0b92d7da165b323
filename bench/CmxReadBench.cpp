// How reading a CMX 3600 list grows with its events: laying each event on
// its track finds the few placements it overlaps in an ordered index (a
// sorted vector while events come at or near the end of what is laid, a
// tree once one comes further back), so twice the events cost about twice
// the time, not four times.
//
// Two figures: the whole reader on lists of 5,000 to 30,000 events (a list
// of more clips than a project holds is refused), and the track alone,
// whose placements are where the time went, for 10,000 to 80,000 events,
// its items made too. Every fourth event overlaps the one before it, so
// that cutting is timed too. The figure to read: t(80k)/t(10k) of
// BM_LayEvents, at most 9; BM_LayEventsCold is the same with every cache
// emptied before each iteration, as a run of the command starts.
//
// Release, median of 7, on a machine shared with other work (load 6 to 10
// on 15 cores as these were taken; it moves figures by up to 15 %, so
// changes smaller than that do not show):
//   BM_ReadCmxList   5k 12.0 ms, 10k 22.9, 20k 45.5, 30k 70.9 (linear)
//   BM_LayEvents     10k 4.1 ms, 20k 9.9, 40k 22.4, 80k 75.5: t(80k)/t(10k) = 18
//   BM_LayEventsCold 10k 5.4 ms, 20k 10.5, 40k 22.4, 80k 82.0: 15
// (other runs: 16.7 and 17; the build before the tree kept each
// placement's end and the clips were moved gave 10k 4.2 ms, 80k 78.3: the
// two do not differ beyond the load.) Up to 40k the time grows with the
// events (each costs 0.4 to 0.55 us); the step to 80k is the allocator's.
// An item was then 472 bytes (368 when the figure was 11), so the 80,000
// items were one block of 37.8 MB, past the largest that malloc keeps on
// its heap (32 MB): each run mapped it afresh and faulted in every page of
// it (perf stat page-faults: 80k some 11,400 a run, 9,200 of them the
// items' pages; 10k a few). With GLIBC_TUNABLES=glibc.malloc.hugetlb=1,
// which maps large blocks in huge pages: 10k 4.1 ms, 80k 49.0 (12).
//
// What few clips have (levels, key type, notes, element word, what was not
// carried), a media's available range, an item's transition and a
// placement's transition in are now kept out of line (app/text/OutOfLine.h): an
// item is 256 bytes (from 472), a clip 200 (from 352), a placement 296
// (from 520). The 80,000 items are 20.5 MB, on the heap again, and some
// 140 page faults a run are left. Before and after, interleaved, median
// of 7 (load 11 to 15 on 15 cores):
//   before BM_LayEvents     10k 5.52 ms, 80k 86.9: 15.7; cold 4.98, 78.8: 15.8
//   after  BM_LayEvents     10k 3.42 ms, 20k 7.22, 40k 16.3, 80k 39.9: 11.7
//   after  BM_LayEventsCold 10k 4.09 ms, 20k 8.71, 40k 19.1, 80k 40.8: 10.0
// (the item at 320 bytes; at 256, 80k 41 ms where 320 gave 42, within the
// noise; a later pair: before 15.0, after 13.1, cold 10.3). So the figure
// is about 12, short of 9. What is left past 40k is memory: the
// placements, items and tree of 80k (some 50 MB) do not fit the 32 MB of
// last-level cache that those of 10k fit in, and walking the tree (its
// nodes among the other allocations) grows from a tenth of the time at
// 10k to a sixth at 80k. Keeping the nodes side by side did not help:
// std::pmr pools made 80k two to three times slower (their large chunks
// are mapped afresh each run).
//
// The index of each track is now a sorted vector, changed only within its
// last 32 entries, while the events come in record order or overlap the
// last few laid: no tree node per placement, walked as one block. The first
// event laid further back moves the index into the tree for good, so a list
// in any other order stays n log n (BM_LayEventsReversed: 30,000 events,
// each before all laid so far). The reader reserves each track from the
// count of lines that record on it.
//
// The iterations now run with malloc's thresholds fixed (main below): with
// them left to malloc, whether the heap an iteration freed is given back to
// the system, so that the next faults it all in again, turned on the order
// of the last frees. The vector's one free at the end tipped it: the new
// build gave BM_LayEvents 10k 7.2 to 9.9 ms, 80k 68 (some 10,000 page faults
// an iteration), the old one 3.3 and 37 to 46, though the work had shrunk.
// A run of the command frees nothing before it ends. Before (the old
// binary, the same thresholds set through GLIBC_TUNABLES) and after,
// interleaved, 5 rounds of the median of 3, medians (load 6 to 12 on 15
// cores):
//   before BM_LayEvents     10k 3.51 ms, 20k 7.18, 40k 16.8, 80k 36.7: 10.5
//   before BM_LayEventsCold 10k 3.89 ms, 20k 8.06, 40k 17.9, 80k 40.6: 10.4
//   after  BM_LayEvents     10k 2.80 ms, 20k 6.15, 40k 13.0, 80k 27.4: 9.8
//   after  BM_LayEventsCold 10k 3.20 ms, 20k 6.52, 40k 13.2, 80k 26.3: 8.2
//   after  BM_LayEventsReversed 10k 3.65 ms, 30k 12.7
//   BM_ReadCmxList before 10k 20.5 ms, 30k 66.1; after 19.8, 60.6
// (ratios of the rounds: warm 8.1 to 10.0, cold 8.0 to 9.6.) So a cold
// start, as a run of the command is, meets t(80k)/t(10k) <= 9; warm, the
// 10k case keeps its 6 MB in the last-level cache from one iteration to
// the next, which the 80k case's 50 MB cannot, and the ratio is about 10.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <string>
#include <utility>
#include <vector>

#include "app/import/Cmx3600Reader.h"
#include "app/import/Cmx3600Tracks.h"
#include "bench/CmxListText.h"

namespace {

void BM_ReadCmxList(benchmark::State& state) {
  std::string text = CmxListText(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto timeline = ReadCmx3600(text, "bench.edl", kCmxListRate, nullptr);
    if (!Succeeded(timeline)) {
      state.SkipWithError(FailureOf(timeline).message.c_str());
      return;
    }
    benchmark::DoNotOptimize(timeline);
  }
  state.SetComplexityN(state.range(0));
}

/// Lays `events` events on one track, as the reader does, and makes its
/// items; `reversed`, the last in record order first.
void LayTrack(int events, bool reversed = false) {
  CmxTrack track("V", kCmxListRate);
  track.Reserve(static_cast<size_t>(events));
  Warnings warnings;
  for (int n = 0; n < events; ++n) {
    int i = reversed ? events - 1 - n : n;
    CmxPlacement placement;
    placement.recordIn = CmxRecordIn(i);
    placement.recordOut = int64_t{i + 1} * kCmxEventFrames;
    placement.event = "event " + std::to_string(i);
    track.Place(std::move(placement), &warnings);
  }
  benchmark::DoNotOptimize(std::move(track).Items(0));
}

/// Writes over more memory than the caches hold, so that the next
/// iteration starts as a run of the command does: nothing of the track in
/// any cache, whatever its size.
void EvictCaches() {
  static std::vector<char> sweep(size_t{128} << 20);
  for (size_t i = 0; i < sweep.size(); i += 64) sweep[i] = static_cast<char>(sweep[i] + 1);
  benchmark::ClobberMemory();
}

void BM_LayEvents(benchmark::State& state) {
  for (auto _ : state) LayTrack(static_cast<int>(state.range(0)));
  state.SetComplexityN(state.range(0));
}

void BM_LayEventsCold(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    EvictCaches();
    state.ResumeTiming();
    LayTrack(static_cast<int>(state.range(0)));
  }
  state.SetComplexityN(state.range(0));
}

// The same events, the last first: every event laid goes before all laid so far,
// and every fourth cuts the one laid before it; no worse than n log n.
void BM_LayEventsReversed(benchmark::State& state) {
  for (auto _ : state) LayTrack(static_cast<int>(state.range(0)), true);
  state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_ReadCmxList)->Arg(5000)->Arg(10000)->Arg(20000)->Arg(30000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayEvents)->Arg(10000)->Arg(20000)->Arg(40000)->Arg(80000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayEventsCold)->Arg(10000)->Arg(20000)->Arg(40000)->Arg(80000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayEventsReversed)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Each iteration frees all it made. Left to itself, malloc then gives
  // the heap back to the system or not by how the last frees happen to fall,
  // and the next iteration faults every page in afresh or none: which one
  // changes with the order of frees, not with the work. Kept, as a single
  // run of the command never frees it.
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 512 << 20);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
