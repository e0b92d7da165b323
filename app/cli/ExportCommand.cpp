#include "app/cli/ExportCommand.h"

#include <filesystem>
#include <iostream>
#include <string>

#include "app/dialogs/HeadlessFrontEnd.h"
#include "app/host/AppHost.h"
#include "app/host/EffectModules.h"
#include "app/project/ProjectLoader.h"
#include "app/settings/SettingsStore.h"
#include "app/text/Charset.h"
#include "module/export/ExportEntry.h"

namespace {

constexpr int kWritten = 0;
constexpr int kCancelled = 1;
constexpr int kBadInput = 2;
constexpr int kNotWritten = 3;
constexpr int kIncomplete = 4;

int Fail(int status, const std::string& message) {
  std::cerr << "gvedl: " << message << "\n";
  return status;
}

/// The module loaded into our host for the length of one export.
class LoadedModule {
 public:
  explicit LoadedModule(AppHost& host) {
    BindHost(&host);
    LibraryInit(host.LoadModule(&ModuleResources()));
  }
  ~LoadedModule() {
    WEP(0);
    BindHost(nullptr);
  }
  LoadedModule(const LoadedModule&) = delete;
  LoadedModule& operator=(const LoadedModule&) = delete;
};

/// The exit status of a finished run, from what the host saw of it.
int Outcome(AppHost& host, const HeadlessFrontEnd& frontEnd, int16_t result) {
  if (!frontEnd.Refusal().empty()) return Fail(kBadInput, frontEnd.Refusal());
  if (!host.Files().Errors().empty()) return Fail(kNotWritten, host.Files().Errors().front());
  if (host.FailureShown()) {
    return Fail(kIncomplete, result != 0 ? "the export could not complete: nothing was written"
                                         : "the export could not complete: the EDL is incomplete");
  }
  if (result != 0) return Fail(kCancelled, "export cancelled; nothing was written");
  if (host.Memory().LiveBlocks() != 0) {
    return Fail(kIncomplete, "internal error: " + std::to_string(host.Memory().LiveBlocks()) +
                                 " memory blocks were left after the export");
  }
  for (const auto& path : frontEnd.Finished()) std::cerr << "gvedl: wrote " << path << "\n";
  return kWritten;
}

}  // namespace

int RunExport(const ExportOptions& given, const InputOptions& input) {
  if (given.interactive) return Fail(kBadInput, "--interactive: the terminal dialog is not available yet");
  ExportOptions options = given;  // an imported timeline fills in the defaults it has
  ProjectLoad load = LoadExportInput(input, &options, std::cerr);
  if (auto* message = std::get_if<std::string>(&load)) return Fail(kBadInput, *message);
  LoadedProject& project = std::get<LoadedProject>(load);

  AppHost host;
  std::error_code ignored;
  std::string projectPath = std::filesystem::weakly_canonical(options.project, ignored).string();
  host.SetProject(project.store.get(), project.frameRate, project.name, projectPath);
  if (!host.Settings().SetFolder(ResolveSettingsFolder(options.settingsFolder))) {
    return Fail(kBadInput, host.Settings().Error());
  }
  for (const auto& folder : options.effectFolders) host.Effects().AddFolder(folder);

  HeadlessFrontEnd frontEnd(options, std::cerr);
  host.SetFrontEnd(&frontEnd);

  // The host's name for the project, in the module's 8-bit text.
  std::string hostReference = Utf8To1252(project.name).value_or(project.name);
  ExportRequest request{project.store->Handle(), static_cast<int16_t>(project.frameRate),
                        hostReference.c_str()};
  ExportRequest* requestPointer = &request;
  int16_t result = 0;
  {
    LoadedModule module(host);
    result = XEXPORT(0, &requestPointer);
  }
  if (!host.Settings().Error().empty()) std::cerr << "gvedl: warning: " << host.Settings().Error() << "\n";
  return Outcome(host, frontEnd, result);
}
