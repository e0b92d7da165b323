// Any bytes as a project file, and, where they load, the whole conversion
// into an EDL on a memory file system, under choices the last input byte
// picks: no crash, no block left, and every line of the EDL whole.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <variant>

#include "app/host/AppHost.h"
#include "app/project/ProjectLoader.h"
#include "module/export/Conversion.h"
#include "module/export/ExportEntry.h"

namespace fs = std::filesystem;

namespace {

/// Where the EDL goes: memory, when the system has a memory file system.
fs::path OutputPath() {
  fs::path folder = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
  return folder / ("gvedl-fuzz-" + std::to_string(::getpid()) + ".edl");
}

/// The export choices of one input: audio processing, level notes and the
/// B-reel's two boxes, from one byte.
ExportSettings SettingsFrom(uint8_t byte, int frameRate) {
  ExportSettings settings{};
  settings.timebase = TimebaseOf(static_cast<int16_t>(frameRate));
  settings.startTime = TimeRecord{108000, 0, 30};
  std::strcpy(settings.title, "FUZZ");
  settings.audioProcessing = static_cast<int16_t>(1 + byte % 3);
  settings.levelNotes = static_cast<int16_t>(1 + (byte / 3) % 4);
  settings.createBRoll = (byte & 0x40) != 0 ? 1 : 0;
  return settings;
}

/// True when every CR is followed by LF and every LF follows a CR.
bool LinesAreWhole(const std::string& text) {
  for (size_t at = 0; at < text.size(); ++at) {
    if (text[at] == '\r' && (at + 1 == text.size() || text[at + 1] != '\n')) return false;
    if (text[at] == '\n' && (at == 0 || text[at - 1] != '\r')) return false;
  }
  return true;
}

std::string ReadAll(const fs::path& path) {
  std::string text;
  if (FILE* file = std::fopen(path.c_str(), "rb")) {
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
    std::fclose(file);
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  Result<LoadedProject> load =
      LoadProjectText(std::string(reinterpret_cast<const char*>(data), size - 1), "fuzz.json");
  auto* project = std::get_if<LoadedProject>(&load);
  if (project == nullptr) return 0;
  static const fs::path kOutput = OutputPath();
  {
    AppHost host;
    BindHost(&host);
    host.SetProject(project->store.get(), project->frameRate, project->name, "fuzz.json");
    host.SetResourceModule(host.LoadModule(&ModuleResources()));
    ExportSettings settings = SettingsFrom(data[size - 1], project->frameRate);
    settings.edlFile = host.Files().Create(kOutput.string());
    RunConversion(project->store->Root(), &settings);
    host.Files().Close(settings.edlFile);
    host.Files().Commit();  // the staged EDL takes the output's place
    BindHost(nullptr);
    if (host.Memory().LiveBlocks() != 0) std::abort();  // a block lost
  }
  bool whole = LinesAreWhole(ReadAll(kOutput));
  std::error_code ignored;
  fs::remove(kOutput, ignored);
  if (!whole) std::abort();  // a forged or broken line
  return 0;
}
