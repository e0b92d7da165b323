// How reading a GVG list grows with its events: the reader that the
// read-back after an export, `gvedl check` and `gvedl picture` share, on
// lists of 10,000 and 100,000 events (half of them dissolves, two lines
// each). The figure to read: t(100k)/t(10k) of BM_ReadGvgList, at most 11.
// BM_ReadGvgListEvents is the single pass that hands each event on and
// keeps none.
//
// Release, in ms, every large block from fresh pages as in a run (see
// main), on a machine shared with other work (load 7 to 14): the reader
// before and after its records held their short fields in place and it
// walked the bytes once, the two binaries run in turn in the same minutes,
// the median of three rounds of medians of 7:
//                              10k    100k   ratio
//   BM_ReadGvgList       before 19.6   181    9.2
//                        after   5.5    59   10.7
//   BM_ReadGvgListEvents before  9.4    77    8.2
//                        after   2.4    23    9.8
// An event took 1,024 bytes and now takes 240 (an outgoing or key line,
// which most events lack, about 140 more where there is one), and no table of
// the file's lines is made: 10k events touch about 3 MB in place of 11.
// Of what is left of BM_ReadGvgList at 10k, some two fifths is the kernel
// handing out those pages.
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
