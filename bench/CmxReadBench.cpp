// How reading a CMX 3600 list grows with its events: laying each event on
// its track finds the few placements it overlaps in an ordered structure,
// so twice the events cost about twice the time, not four times.
//
// Two figures: the whole reader on lists of 5,000 to 30,000 events (a list
// of more clips than a project holds is refused), and the track alone,
// whose placements are where the time went, for 10,000 to 80,000 events.
// Every fourth event overlaps the one before it, so that cutting is timed
// too. The figure to read: t(80k)/t(10k) of BM_LayEvents, at most 9.
#include <benchmark/benchmark.h>

#include <string>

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

void BM_LayEvents(benchmark::State& state) {
  const int events = static_cast<int>(state.range(0));
  for (auto _ : state) {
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
  state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_ReadCmxList)->Arg(5000)->Arg(10000)->Arg(20000)->Arg(30000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayEvents)->Arg(10000)->Arg(20000)->Arg(40000)->Arg(80000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
