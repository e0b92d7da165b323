// How long one conversion takes, from the loaded project tree to the written
// EDL, on the generated cuts and full projects.
#include <benchmark/benchmark.h>

#include <cstring>
#include <variant>

#include "app/host/AppHost.h"
#include "app/project/ProjectLoader.h"
#include "bench/ProjectGenerator.h"
#include "module/export/Conversion.h"
#include "module/settings/ExportSettings.h"

namespace {

void Convert(benchmark::State& state, const std::string& json) {
  Result<LoadedProject> load = LoadProjectText(json, "bench.json");
  auto& project = std::get<LoadedProject>(load);
  AppHost host;
  host.SetProject(project.store.get(), project.frameRate, "bench", "");
  BindHost(&host);
  for (auto _ : state) {
    ExportSettings settings{};
    settings.startTime = TimeRecord{108000, 0, 30};
    settings.levelNotes = 4;
    settings.audioProcessing = static_cast<int16_t>(state.range(1));
    settings.createBRoll = 1;
    std::strcpy(settings.title, "BENCH");
    settings.edlFile = host.Files().Create("/dev/null");
    RunConversion(project.store->Root(), &settings);
    host.Files().Close(settings.edlFile);
  }
  BindHost(nullptr);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Cuts(benchmark::State& state) { Convert(state, CutsProjectJson(static_cast<int>(state.range(0)))); }
void BM_Full(benchmark::State& state) { Convert(state, FullProjectJson(static_cast<int>(state.range(0)))); }

// Cuts of 9,999 clips are the longest list the module writes whole; full
// projects of 20,000 and 100,000 clips are where the host's share shows.
BENCHMARK(BM_Cuts)->ArgsProduct({{1000, 9999, 10000}, {1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Full)->ArgsProduct({{1000, 4000}, {1, 2, 3}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Full)->ArgsProduct({{20000, 100000}, {1}})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
