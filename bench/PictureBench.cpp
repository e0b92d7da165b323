// How long drawing the picture of the longest list takes: 9999 events of
// cuts and dissolves over twenty reels (111 minutes: 12 rows of 10), read
// and drawn as SVG with a tooltip on every shape.
#include <benchmark/benchmark.h>

#include <string>

#include "app/lists/ListPicture.h"
#include "app/lists/ReadGvgList.h"
#include "bench/GvgListText.h"

namespace {

void BM_PictureOfTheLongestList(benchmark::State& state) {
  std::string bytes = GvgListText(9999);
  size_t drawn = 0;
  for (auto _ : state) {
    std::string svg = DrawListPicture(ReadGvgList(bytes, kGvgListRate).list);
    drawn = svg.size();
    benchmark::DoNotOptimize(svg.data());
  }
  state.counters["svg_bytes"] = static_cast<double>(drawn);
}
BENCHMARK(BM_PictureOfTheLongestList)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
