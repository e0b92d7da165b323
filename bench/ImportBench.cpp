// How long an export of an OTIO timeline takes next to the export of the
// same timeline as our own project file: reading the file, laying it out
// (OTIO only), loading the project and converting it to an EDL.
//
// The timeline has `clips` clips (bench/OtioTimelineText.h): audio follows
// video folds each audio clip into its video event, keeping the list under
// the EDL's 9999 events.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "app/cli/ExportInput.h"
#include "app/host/AppHost.h"
#include "app/import/Fcp7XmlReader.h"
#include "app/import/FcpXmlReader.h"
#include "app/import/OtioReader.h"
#include "app/import/TimelineLayout.h"
#include "bench/OtioTimelineText.h"
#include "bench/XmlTimelineText.h"
#include "module/export/Conversion.h"
#include "module/settings/ExportSettings.h"

namespace fs = std::filesystem;

namespace {

/// The timeline of `clips` clips as OTIO and as our project, written once into a temporary folder.
struct Inputs {
  fs::path otio, project;
};

/// The benchmark's temporary folder, removed when the program ends.
struct BenchFolder {
  fs::path path = fs::temp_directory_path() / ("gvedl-import-bench-" + std::to_string(::getpid()));
  BenchFolder() { fs::create_directories(path); }
  ~BenchFolder() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
  BenchFolder(const BenchFolder&) = delete;
  BenchFolder& operator=(const BenchFolder&) = delete;
};

const Inputs& InputsOf(int clips) {
  static BenchFolder bench;
  static std::map<int, Inputs> made;
  auto found = made.find(clips);
  if (found != made.end()) return found->second;
  const fs::path& folder = bench.path;
  Inputs inputs{folder / ("timeline" + std::to_string(clips) + ".otio"),
                folder / ("timeline" + std::to_string(clips) + ".json")};
  std::string text = OtioTimelineText(clips);
  std::ofstream(inputs.otio, std::ios::binary) << text;
  auto timeline = ReadOtio(text, inputs.otio.string(), {}, nullptr);
  auto laid = LayOutTimeline(std::get<EditorialTimeline>(timeline), {}, nullptr);
  std::ofstream(inputs.project, std::ios::binary) << std::get<LaidOutTimeline>(laid).project.dump(1);
  return made.emplace(clips, inputs).first->second;
}

/// Loads `input` as `gvedl export` does and converts it into /dev/null.
void Export(benchmark::State& state, const fs::path& input) {
  Warnings warnings;
  Result<ExportInput> read = ReadExportInput(input.string(), {}, kDefaultMaxProjectBytes, &warnings);
  if (!Succeeded(read)) {
    state.SkipWithError(FailureOf(read).message.c_str());
    return;
  }
  LoadedProject& project = std::get<ExportInput>(read).project;
  AppHost host;
  host.SetProject(project.store.get(), project.frameRate, project.name, "");
  BindHost(&host);
  ExportSettings settings{};
  settings.startTime = TimeRecord{108000, 0, 30};
  settings.audioProcessing = 1;
  settings.createBRoll = 1;
  std::strcpy(settings.title, "BENCH");
  settings.edlFile = host.Files().Create("/dev/null");
  RunConversion(project.store->Root(), &settings);
  host.Files().Close(settings.edlFile);
  BindHost(nullptr);
}

void BM_ExportOtioTimeline(benchmark::State& state) {
  const Inputs& inputs = InputsOf(static_cast<int>(state.range(0)));
  for (auto _ : state) Export(state, inputs.otio);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ExportSameProjectFile(benchmark::State& state) {
  const Inputs& inputs = InputsOf(static_cast<int>(state.range(0)));
  for (auto _ : state) Export(state, inputs.project);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

/// The import's own share: reading the OTIO text and laying it out.
void BM_ReadAndLayOutOtio(benchmark::State& state) {
  const Inputs& inputs = InputsOf(static_cast<int>(state.range(0)));
  std::ifstream file(inputs.otio, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  for (auto _ : state) {
    auto timeline = ReadOtio(text, "bench.otio", {}, nullptr);
    auto laid = LayOutTimeline(std::get<EditorialTimeline>(timeline), {}, nullptr);
    benchmark::DoNotOptimize(laid);
  }
}

/// The same timeline as FCP 7 XML and as FCPXML, read and laid out: next
/// to BM_ReadAndLayOutOtio.
template <typename Read>
void ReadAndLayOut(benchmark::State& state, const std::string& text, Read read) {
  for (auto _ : state) {
    auto timeline = read(text, "bench.xml", {}, nullptr);
    auto laid = LayOutTimeline(std::get<EditorialTimeline>(timeline), {}, nullptr);
    benchmark::DoNotOptimize(laid);
  }
}

void BM_ReadAndLayOutFcp7Xml(benchmark::State& state) {
  ReadAndLayOut(state, Fcp7XmlTimelineText(static_cast<int>(state.range(0))), ReadFcp7Xml);
}

void BM_ReadAndLayOutFcpXml(benchmark::State& state) {
  ReadAndLayOut(state, FcpXmlTimelineText(static_cast<int>(state.range(0))), ReadFcpXml);
}

BENCHMARK(BM_ExportOtioTimeline)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportSameProjectFile)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAndLayOutOtio)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAndLayOutFcp7Xml)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAndLayOutFcpXml)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
