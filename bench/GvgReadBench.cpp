// How reading a GVG list grows with its events: the reader that the
// read-back after an export, `gvedl check` and `gvedl picture` share, on
// lists of 10,000 and 100,000 events (half of them dissolves, two lines
// each). The figure to read: t(100k)/t(10k) of BM_ReadGvgList, at most 11.
// BM_ReadGvgListEvents is the single pass that hands each event on and
// keeps none.
//
// Release, medians of 5, on a machine shared with other work (load 5 to
// 10), in ms, every large block from fresh pages as in a run (see main):
//                              10k    100k   ratio
//   BM_ReadGvgList       before 40.1   311    7.8 (10k grew its vector too)
//                        after  16.5   167   10.1
//   BM_ReadGvgListEvents before 10.4   108   10.4
//                        after   6.5    72   11.0
// With glibc's default the events of 10k (10 MB) are kept for the next
// iteration and those of 100k given back: then 6.8 against 158 ms, a
// ratio of 23 that is the allocator's, not the reader's (warm at both
// sizes: 7.0 and 70 ms). Of BM_ReadGvgList at 100k more than half is the
// kernel handing out the 100 MB of events.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <string>

#include "app/lists/ReadGvgList.h"
#include "bench/GvgListText.h"

namespace {

void BM_ReadGvgList(benchmark::State& state) {
  std::string text = GvgListText(static_cast<int>(state.range(0)));
  size_t events = 0;
  for (auto _ : state) {
    GvgRead read = ReadGvgList(text, kGvgListRate);
    events = read.list.main.events.size();
    benchmark::DoNotOptimize(read);
  }
  state.counters["events"] = static_cast<double>(events);
  state.counters["listBytes"] = static_cast<double>(text.size());
  state.SetComplexityN(state.range(0));
}

void BM_ReadGvgListEvents(benchmark::State& state) {
  std::string text = GvgListText(static_cast<int>(state.range(0)));
  size_t events = 0;
  for (auto _ : state) {
    events = 0;
    GvgRead read = ReadGvgListEvents(text, kGvgListRate, [&](const GvgEvent&, bool) { ++events; });
    benchmark::DoNotOptimize(read);
  }
  state.counters["events"] = static_cast<double>(events);
  state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_ReadGvgList)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadGvgListEvents)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

/// Every large block from fresh pages, as in a run of the command: glibc
/// would otherwise keep the events of 10,000 (10 MB) for the next
/// iteration and hand those of 100,000 back each time, timing the first
/// warm and the second cold.
int main(int argc, char** argv) {
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
