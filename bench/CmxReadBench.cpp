// How reading a CMX 3600 list grows with its events: laying each event on
// its track finds the few placements it overlaps in an ordered structure,
// so twice the events cost about twice the time, not four times.
//
// Two figures: the whole reader on lists of 5,000 to 30,000 events (a list
// of more clips than a project holds is refused), and the track alone,
// whose placements are where the time went, for 10,000 to 80,000 events,
// its items made too. Every fourth event overlaps the one before it, so
// that cutting is timed too. The figure to read: t(80k)/t(10k) of
// BM_LayEvents, at most 9; BM_LayEventsCold is the same with every cache
// emptied before each iteration, as a run of the command starts.
//
// Release, median of 7, on a machine shared with other work (the load
// moves figures by up to 15 %):
//   BM_ReadCmxList   5k 11.0 ms, 10k 22.4, 20k 45.7, 30k 69.6 (linear)
//   BM_LayEvents     10k 3.9 ms, 20k 8.5, 40k 19.8, 80k 43.5: t(80k)/t(10k) = 11.2
//   BM_LayEventsCold 10k 4.1 ms, 20k 8.7, 40k 21.9, 80k 47.0: 11.5
// (other runs of the same build: 10.6 and 9.9).
// Before the tree held indices and the items were reserved, on the same
// machine: 80k 109 to 118 ms, t(80k)/t(10k) 9 to 24 as the load went.
// What is left is no search and no copy (each event's share of every
// function stays as it is from 10k to 80k) but memory: 80,000 events
// are some 70 MB of placements and items, past every cache, where 10,000
// fit; each event costs 0.4 to 0.45 us at 10k and 0.55 to 0.6 us at 80k.
#include <benchmark/benchmark.h>

#include <string>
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

/// Lays `events` events on one track and makes its items.
void LayTrack(int events) {
  CmxTrack track("V", kCmxListRate);
  Warnings warnings;
  for (int i = 0; i < events; ++i) {
    CmxPlacement placement;
    placement.recordIn = CmxRecordIn(i);
    placement.recordOut = int64_t{i + 1} * kCmxEventFrames;
    placement.event = "event " + std::to_string(i);
    track.Place(std::move(placement), &warnings);
  }
  benchmark::DoNotOptimize(track.Items(0));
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

BENCHMARK(BM_ReadCmxList)->Arg(5000)->Arg(10000)->Arg(20000)->Arg(30000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayEvents)->Arg(10000)->Arg(20000)->Arg(40000)->Arg(80000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayEventsCold)->Arg(10000)->Arg(20000)->Arg(40000)->Arg(80000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
