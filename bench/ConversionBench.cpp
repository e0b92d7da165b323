// How long one conversion takes, from the project tree to the written EDL.
#include <benchmark/benchmark.h>

#include <cstring>

#include "app/host/AppHost.h"
#include "bench/ProjectGenerator.h"
#include "module/export/Conversion.h"
#include "module/settings/ExportSettings.h"

namespace {

void BM_Conversion(benchmark::State& state) {
  auto project = GenerateProject(static_cast<int>(state.range(0)));
  AppHost host;
  host.SetProject(project.get(), 30, "bench", "");
  BindHost(&host);
  for (auto _ : state) {
    ExportSettings settings{};
    settings.startTime = TimeRecord{108000, 0, 30};
    settings.levelNotes = 4;
    settings.audioProcessing = static_cast<int16_t>(state.range(1));
    settings.createBRoll = 1;
    std::strcpy(settings.title, "BENCH");
    settings.edlFile = host.Files().Create("/dev/null");
    RunConversion(project->Root(), &settings);
    host.Files().Close(settings.edlFile);
  }
  BindHost(nullptr);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_Conversion)->ArgsProduct({{100, 1000, 4000}, {1, 2}})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
