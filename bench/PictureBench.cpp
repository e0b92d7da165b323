// How long drawing the picture of the longest list takes: 9999 events of
// cuts and dissolves over twenty reels (111 minutes: 12 rows of 10), read
// and drawn as SVG with a tooltip on every shape.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "app/lists/ListPicture.h"
#include "app/lists/ReadGvgList.h"
#include "app/text/TimeCodes.h"

namespace {

constexpr int kRate = 30;
constexpr int64_t kStart = 108000;  // 01:00:00:00

std::string EventLine(int number, const std::string& reel, const char* code, int duration, int64_t source,
                      int64_t length, int64_t record) {
  char line[96];
  std::string dur = duration < 0 ? "   " : std::to_string(1000 + duration).substr(1);
  std::snprintf(line, sizeof line, "%04d %-6s %-6s %-4s %3s %s %s  %s %s    \r\n", number, reel.c_str(),
                "A12V", code, dur.c_str(), FormatFrames(source, kRate, false).c_str(),
                FormatFrames(source + length, kRate, false).c_str(),
                FormatFrames(record, kRate, false).c_str(),
                FormatFrames(record + length, kRate, false).c_str());
  return line;
}

/// A list of `events` events, each 20 frames; every other one dissolves in.
std::string LongList(int events) {
  std::string list = "\r\nBENCH\r\nGVG SUPER EDIT V4.X - V7.X FROM BENCH\r\nSMPTE FRAME CODE\r\n\r\n";
  int64_t record = kStart;
  for (int n = 1; n <= events; ++n) {
    std::string reel = "TAPE" + std::to_string(10 + n % 20);
    if (n % 2 == 0) {
      std::string before = "TAPE" + std::to_string(10 + (n - 1) % 20);
      list += EventLine(n, before, "C", -1, 36000, 0, record);
      list += EventLine(n, reel, "D", 10, 36000 + n * 20, 20, record);
    } else {
      list += EventLine(n, reel, "C", -1, 36000 + n * 20, 20, record);
    }
    record += 20;
  }
  return list;
}

void BM_PictureOfTheLongestList(benchmark::State& state) {
  std::string bytes = LongList(9999);
  size_t drawn = 0;
  for (auto _ : state) {
    std::string svg = DrawListPicture(ReadGvgList(bytes, kRate).list);
    drawn = svg.size();
    benchmark::DoNotOptimize(svg.data());
  }
  state.counters["svg_bytes"] = static_cast<double>(drawn);
}
BENCHMARK(BM_PictureOfTheLongestList)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
