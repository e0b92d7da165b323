// How long reading an OTIO timeline takes next to parsing its text alone:
// the reader walks the parsed document and spells a value's JSON path only
// for a message, so that it costs little more than the parse itself.
//
// The timeline: 10,000 clips, each with about 1.5 KB of metadata (notes,
// keywords, camera settings), some 20 MB of text, made in memory.
#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <string>

#include "app/import/OtioReader.h"
#include "bench/OtioTimelineText.h"

namespace {

constexpr int kClips = 10000;
constexpr size_t kMetadataBytes = 1500;

const std::string& Timeline() {
  static const std::string text = OtioTimelineText(kClips, kMetadataBytes);
  return text;
}

/// The parse alone, as the reader makes it: a new parser and a padded copy of the text.
void BM_ParseOtioText(benchmark::State& state) {
  const std::string& text = Timeline();
  for (auto _ : state) {
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    if (parser.parse(simdjson::padded_string(text)).get(root) != simdjson::SUCCESS) {
      state.SkipWithError("the timeline is not JSON");
      return;
    }
    benchmark::DoNotOptimize(root);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
  state.SetLabel(std::to_string(text.size() >> 20) + " MiB");
}

void BM_ReadOtio(benchmark::State& state) {
  const std::string& text = Timeline();
  for (auto _ : state) {
    auto timeline = ReadOtio(text, "bench.otio", {}, nullptr);
    if (!Succeeded(timeline)) {
      state.SkipWithError(FailureOf(timeline).message.c_str());
      return;
    }
    benchmark::DoNotOptimize(timeline);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

BENCHMARK(BM_ParseOtioText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadOtio)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
