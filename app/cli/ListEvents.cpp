#include "app/cli/ListEvents.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <system_error>

#include "app/cli/CommandFailure.h"
#include "app/cli/ExitStatus.h"
#include "app/cli/ModuleRun.h"
#include "app/dialogs/HeadlessFrontEnd.h"
#include "app/files/HeldFileSystem.h"
#include "app/host/AppHost.h"
#include "app/host/EffectModules.h"
#include "app/lists/ReadGvgList.h"
#include "app/settings/SettingsStore.h"

namespace fs = std::filesystem;

namespace {

/// The module's word of the events it left out past the last it numbers.
constexpr const char* kLeftOutWord = "Events left out: ";

}  // namespace

Result<int> CountListEvents(const LoadedProject& project, const ExportOptions& options,
                            const std::string& settingsFolder) {
  HeldFileSystem held;
  AppHost host(held);
  host.Settings().SetFolder(settingsFolder);
  host.SetProject(project.store.get(), project.frameRate, project.name, "");
  for (const auto& folder : options.effectFolders) host.Effects().AddFolder(folder);
  // Held outputs are made where the system would let them be: the temporary folder is such a place.
  std::error_code ignored;
  fs::path folder = fs::temp_directory_path(ignored);
  ExportOptions counted = options;
  counted.output = (folder / "gvedl-count.EDL").string();
  counted.bReelOutput = (folder / "gvedl-count.BREEL").string();
  // The main list alone is counted: a B-reel list, when there is one, goes to a file of its own.
  const std::optional<EdlOutputChoices>& remembered = host.Settings().RememberedChoices();
  if (counted.answers.bRoll.value_or((remembered ? *remembered : kDefaultChoices).createBRoll != 0)) {
    counted.answers.bRollInSeparateFile = true;
  }
  std::ostringstream shown;
  HeadlessFrontEnd frontEnd(counted, shown);
  host.SetFrontEnd(&frontEnd);
  int16_t result = RunModule(host, project);
  if (const std::optional<std::string>& failure = host.ModuleFailure()) {
    size_t leftOut = failure->find(kLeftOutWord);
    if (leftOut != std::string::npos) {
      return kMostListEvents + std::atoi(failure->c_str() + leftOut + std::string(kLeftOutWord).size());
    }
  }
  std::ostringstream said;
  if (Outcome(host, frontEnd, result, said) != kWritten) {
    std::string line = said.str().substr(std::string(kFailurePrefix).size());
    return InputFailure("the list could not be made: " + line.substr(0, line.find('\n')));
  }
  std::optional<std::string> bytes = held.Held(*counted.output);
  if (!bytes) return InputFailure("the list could not be made: the module wrote none");
  int events = 0;
  ReadGvgListEvents(*bytes, project.frameRate, [&events](const GvgEvent&, bool inBReel) {
    if (!inBReel) ++events;
  });
  return events;
}
