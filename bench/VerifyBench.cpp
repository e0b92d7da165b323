// The read-back after an export next to the export itself, on the generated
// full projects: the conversion from the loaded project to the written EDL,
// and the comparison of what that list plays with what the project plays
// (the project's outline, the list read, both laid out as runs, compared),
// and the reading alone of that list (BM_ReadExportedList). The list of
// 100,000 clips is cut at 9999 events, as long as that of 4,000.
//
// Release, medians of 5, on a machine shared with other work (load 5 to
// 10; figures move by up to 15 % from run to run), in ms:
//                         before   after
//   BM_ExportFull/4000      18.4    20.9   (the same code: the load)
//   BM_VerifyFull/4000      40.3    30.8
//   BM_ReadExportedList     18.8    10.0   (1.5 MB, 17,498 problems: the
//                                           generator's clips have no channels)
//   BM_ExportFull/100000     965     986
//   BM_VerifyFull/100000     815     789
// The reader no longer copies each record to pad it, nor the count
// record's first 20 characters, builds no channel texts to compare with,
// takes room for its events once (their moves as the vector grew, 1 KB an
// event, cost more than reading them) and leaves problems that come in
// order unsorted. What is left of the comparison at 4,000 clips (about
// 20 ms) is the outline and the runs laid out and compared, not the reader:
// the read-back still takes longer than the export there.
//
// Then the comparison alone made leaner (the texts of what plays made only
// where a difference starts, not for each stretch that goes on with one;
// differences grouped by ranking each once; B.REEL dubs found by halving;
// one source a side heard without gathering; runs moved, not copied, where
// video A is laid over B). This bench's lists hold no channels (the
// generator's clips have none), so every stretch differs: 3,501 differences
// at 4,000 clips, 87,501 at 100,000, the worst case for the texts. Release,
// before and after interleaved, medians of 3 (load 13 to 14), in ms:
//                         before   after   after/before
//   BM_ExportFull/4000      19.5    21.5
//   BM_VerifyFull/4000      32.5    27.7   0.85
//   BM_ExportFull/100000     977    1064
//   BM_VerifyFull/100000     806     720   0.89
// (A painter on one flat vector was tried and dropped: where a later track
// lays its runs among an earlier one's, each insertion moved the rest, and
// 100,000 clips took minutes.)
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <variant>

#include "app/host/AppHost.h"
#include "app/lists/ReadGvgList.h"
#include "app/project/ProjectLoader.h"
#include "app/project/ProjectOutline.h"
#include "app/verify/VerifyList.h"
#include "bench/ProjectGenerator.h"
#include "module/export/Conversion.h"
#include "module/host/HostConstants.h"
#include "module/settings/ExportSettings.h"

namespace {

constexpr const char* kListPath = "/dev/null";

/// One conversion of `project` in `host`; the list's bytes stay with the host.
void ConvertOnce(AppHost& host, LoadedProject& project) {
  ExportSettings settings{};
  settings.startTime = TimeRecord{108000, 0, 30};
  settings.audioProcessing = 2;
  settings.createBRoll = 1;
  std::strcpy(settings.title, "BENCH");
  settings.edlFile = host.OpenFile(kListPath, OF_CREATE);
  RunConversion(project.store->Root(), &settings);
  host.CloseFile(settings.edlFile);
}

LoadedProject Load(int clips) {
  Result<LoadedProject> load = LoadProjectText(FullProjectJson(clips), "bench.json");
  return std::move(std::get<LoadedProject>(load));
}

void BM_ExportFull(benchmark::State& state) {
  LoadedProject project = Load(static_cast<int>(state.range(0)));
  AppHost host;
  host.SetProject(project.store.get(), project.frameRate, "bench", "");
  BindHost(&host);
  for (auto _ : state) ConvertOnce(host, project);
  BindHost(nullptr);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

/// The list one conversion of `project` writes.
std::string ListOf(LoadedProject& project) {
  AppHost host;
  host.SetProject(project.store.get(), project.frameRate, "bench", "");
  BindHost(&host);
  ConvertOnce(host, project);
  BindHost(nullptr);
  return *host.BytesWritten(kListPath);
}

/// Reads back the list of the project of `state.range(0)` clips, and when
/// `compare` compares it with the project.
void ReadBack(benchmark::State& state, bool compare) {
  LoadedProject project = Load(static_cast<int>(state.range(0)));
  const std::string list = ListOf(project);
  size_t differences = 0;
  size_t problems = 0;
  for (auto _ : state) {
    GvgRead read = ReadGvgList(list, 30);
    problems = read.problems.size();
    if (compare) {
      CompareContext context{30, false, 108000, false};
      differences = VerifyList(ReadProjectOutline(*project.store), read.list.main,
                               read.list.bReel ? &*read.list.bReel : nullptr, context)
                        .size();
    }
    benchmark::DoNotOptimize(read);
  }
  state.counters["listBytes"] = static_cast<double>(list.size());
  state.counters["problems"] = static_cast<double>(problems);
  if (compare) state.counters["differences"] = static_cast<double>(differences);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_VerifyFull(benchmark::State& state) { ReadBack(state, true); }

/// The reading alone, the reader's share of the read-back.
void BM_ReadExportedList(benchmark::State& state) { ReadBack(state, false); }

BENCHMARK(BM_ExportFull)->Arg(4000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VerifyFull)->Arg(4000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadExportedList)->Arg(4000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
