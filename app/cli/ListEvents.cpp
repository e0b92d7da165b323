#include "app/cli/ListEvents.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string_view>
#include <system_error>

#include "app/cli/CommandFailure.h"
#include "app/cli/ExitStatus.h"
#include "app/cli/ModuleRun.h"
#include "app/dialogs/HeadlessFrontEnd.h"
#include "app/files/HeldFileSystem.h"
#include "app/host/EffectModules.h"
#include "app/settings/SettingsStore.h"

namespace fs = std::filesystem;

namespace {

/// The module's word of the events it left out past the last it numbers.
constexpr const char* kLeftOutWord = "Events left out: ";

/// The events of the main list the module wrote in `bytes`: the number of
/// its last event line, the module numbering them from 1 without a gap.
/// The records follow the heading's empty line; two empty lines end them,
/// before a B-reel section. (Reading the list whole took as long as making it.)
int MainListEvents(std::string_view bytes) {
  int events = 0;
  int empties = 0;
  bool inRecords = false;
  bool seenTitle = false;
  for (size_t at = 0; at < bytes.size();) {
    size_t end = bytes.find("\r\n", at);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(at, end - at);
    at = end + 2;
    if (line.empty()) {
      if (inRecords && ++empties >= 2) break;
      if (seenTitle) inRecords = true;
      continue;
    }
    empties = 0;
    seenTitle = true;
    bool numbered = inRecords && line.size() > 4 && line[4] == ' ';
    for (size_t i = 0; numbered && i < 4; ++i)
      numbered = std::isdigit(static_cast<unsigned char>(line[i])) != 0;
    if (numbered) events = std::stoi(std::string(line.substr(0, 4)));
  }
  return events;
}

}  // namespace

Result<HeldList> MakeHeldList(const LoadedProject& project, const ExportOptions& options,
                              const std::string& settingsFolder) {
  HeldFileSystem held;
  AppHost host(held);
  if (Result<Done> set = host.Settings().SetFolder(settingsFolder); !Succeeded(set)) return FailureOf(set);
  host.SetProject(project.store.get(), project.frameRate, project.name, "");
  for (const auto& folder : options.effectFolders) host.Effects().AddFolder(folder);
  std::ostringstream shown;
  HeadlessFrontEnd frontEnd(options, shown);
  host.SetFrontEnd(&frontEnd);
  int16_t result = RunModule(host, project);
  HeldList list;
  if (const std::optional<std::string>& failure = host.ModuleFailure()) {
    size_t leftOut = failure->find(kLeftOutWord);
    if (leftOut != std::string::npos) {
      list.events =
          kMostListEvents + std::atoi(failure->c_str() + leftOut + std::string(kLeftOutWord).size());
      return list;
    }
  }
  std::ostringstream said;
  if (Outcome(host, frontEnd, result, said) != kWritten) {
    std::string line = said.str().substr(std::string(kFailurePrefix).size());
    return InputFailure("the list could not be made: " + line.substr(0, line.find('\n')));
  }
  const FinishedFile* edl = host.FinishedOf(OutputRole::kEdl);
  std::optional<std::string> edlBytes = edl != nullptr ? held.Held(edl->path) : std::nullopt;
  if (!edlBytes) return InputFailure("the list could not be made: the module wrote none");
  list.events = MainListEvents(*edlBytes);
  for (const FinishedFile& file : host.Finished()) {
    list.files.push_back(file);
    list.bytes.push_back(held.Held(file.path).value_or(""));
  }
  list.shown = shown.str();
  return list;
}

Result<int> CountListEvents(const LoadedProject& project, const ExportOptions& options,
                            const std::string& settingsFolder) {
  // Held outputs are made where the system would let them be: the temporary folder is such a place.
  std::error_code ignored;
  fs::path folder = fs::temp_directory_path(ignored);
  ExportOptions counted = options;
  counted.output = (folder / "gvedl-count.EDL").string();
  counted.bReelOutput = (folder / "gvedl-count.BREEL").string();
  Result<HeldList> list = MakeHeldList(project, counted, settingsFolder);
  if (!Succeeded(list)) return FailureOf(list);
  return std::get<HeldList>(list).events;
}
