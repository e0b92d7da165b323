// How reading a GVG list grows with its events: the reader that the
// read-back after an export, `gvedl check` and `gvedl picture` share, on
// lists of 10,000 and 100,000 events (half of them dissolves, two lines
// each). The figure to read: t(100k)/t(10k) of BM_ReadGvgList, at most 11.
// BM_ReadGvgListEvents is the single pass that hands each event on and
// keeps none.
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
