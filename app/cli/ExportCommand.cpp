#include "app/cli/ExportCommand.h"

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "app/cli/ExportSummary.h"
#include "app/cli/PictureCommand.h"
#include "app/cli/WarningReport.h"
#include "app/dialogs/HeadlessFrontEnd.h"
#include "app/dialogs/TerminalFrontEnd.h"
#include "app/dialogs/TerminalScreen.h"
#include "app/host/AppHost.h"
#include "app/host/EffectModules.h"
#include "app/project/ProjectLoader.h"
#include "app/project/ProjectWarnings.h"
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
  if (given.interactive && !HaveTerminal()) {
    return Fail(kBadInput, "--interactive needs a terminal: standard input and output must both be one");
  }
  ExportOptions options = given;  // an imported timeline fills in the defaults it has
  Warnings warnings;              // the importer's first, then the project's
  ProjectLoad load = LoadExportInput(input, &options, &warnings);
  if (auto* message = std::get_if<std::string>(&load)) return Fail(kBadInput, *message);
  LoadedProject& project = std::get<LoadedProject>(load);
  Warnings projectWarnings = ProjectWarnings(*project.store);
  warnings.insert(warnings.end(), projectWarnings.begin(), projectWarnings.end());
  if (!ReportWarnings(warnings, options.strict, std::cerr)) return kBadInput;

  AppHost host;
  std::error_code ignored;
  std::string projectPath = std::filesystem::weakly_canonical(options.project, ignored).string();
  host.SetProject(project.store.get(), project.frameRate, project.name, projectPath);
  if (!host.Settings().SetFolder(ResolveSettingsFolder(options.settingsFolder))) {
    return Fail(kBadInput, host.Settings().Error());
  }
  for (const auto& folder : options.effectFolders) host.Effects().AddFolder(folder);

  std::unique_ptr<HeadlessFrontEnd> frontEnd = options.interactive
                                                   ? std::make_unique<TerminalFrontEnd>(options, std::cerr)
                                                   : std::make_unique<HeadlessFrontEnd>(options, std::cerr);
  host.SetFrontEnd(frontEnd.get());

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
  int status = Outcome(host, *frontEnd, result);
  if (status == kWritten && !options.quiet)
    PrintExportSummary(frontEnd->Finished(), project.frameRate, std::cerr);
  if (status == kWritten && options.picture) {
    return DrawExportPicture(frontEnd->Finished(), project.frameRate, *options.picture, std::cout, std::cerr);
  }
  return status;
}
