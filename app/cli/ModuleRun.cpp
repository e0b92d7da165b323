#include "app/cli/ModuleRun.h"

#include <string>

#include "app/cli/CommandFailure.h"
#include "app/cli/ExitStatus.h"
#include "app/dialogs/CommandLineFrontEnd.h"
#include "app/host/AppHost.h"
#include "app/text/Charset.h"
#include "module/export/ExportEntry.h"

namespace {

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

/// The module's word when a list holds more events than it can number.
constexpr const char* kEventLimitWord = "The EDL stops at event";

}  // namespace

int16_t RunModule(AppHost& host, const LoadedProject& project) {
  // The host's name for the project, in the module's 8-bit text.
  std::string hostReference = Utf8To1252(project.name).value_or(project.name);
  ExportRequest request{project.store->Handle(), static_cast<int16_t>(project.frameRate),
                        hostReference.c_str()};
  ExportRequest* requestPointer = &request;
  LoadedModule module(host);
  return XEXPORT(0, &requestPointer);
}

int RunFailure(AppHost& host, const CommandLineFrontEnd& frontEnd, int16_t result, std::ostream& err) {
  if (!frontEnd.Refusal().empty()) return Fail(err, kBadInput, frontEnd.Refusal());
  if (!host.Files().Errors().empty()) return Fail(err, kNotWritten, host.Files().Errors().front());
  if (const std::optional<std::string>& failure = host.ModuleFailure()) {
    // A list too long for one EDL can be written as several.
    std::string hint = failure->starts_with(kEventLimitWord) ? " (--split writes it as numbered lists)" : "";
    return Fail(err, kIncomplete,
                "the export could not complete: " + *failure + "; nothing was written" + hint);
  }
  if (result != 0) return Fail(err, kCancelled, "export cancelled; nothing was written");
  if (host.Memory().LiveBlocks() != 0) {
    return Fail(err, kIncomplete,
                "internal error: " + std::to_string(host.Memory().LiveBlocks()) +
                    " memory blocks were left after the export; nothing was written");
  }
  return kWritten;
}

int Outcome(AppHost& host, const CommandLineFrontEnd& frontEnd, int16_t result, std::ostream& err) {
  if (int failed = RunFailure(host, frontEnd, result, err); failed != kWritten) return failed;
  host.DropEmptyBReelLists();
  if (Result<size_t> committed = host.Files().Commit(); !Succeeded(committed)) {
    return Fail(err, kNotWritten, FailureOf(committed).message);
  }
  return kWritten;
}
