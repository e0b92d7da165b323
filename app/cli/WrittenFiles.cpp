/*
 * Reports an export's files on `err`, taking finished and unwritten paths from the host. A path
 * equal to kStandardOutputName is described in words instead of printed.
 */
#include "app/cli/WrittenFiles.h"

#include <filesystem>
#include <system_error>

#include "app/cli/DryRun.h"
#include "app/files/StagedOutputs.h"
#include "app/host/AppHost.h"
#include "app/text/MessageText.h"

void PrintWrote(const std::string& path, const char* what, bool dryRun, std::ostream& err) {
  bool toOutput = path == kStandardOutputName;
  err << "gvedl: " << WroteWord(dryRun)
      << (toOutput ? std::string(what) + " to standard output" : EscapeForMessage(path)) << "\n";
}

void PrintWrittenLists(const AppHost& host, bool dryRun, std::ostream& err) {
  // The outer loop over roles fixes the order: the EDL comes first even if the B-reel list
  // finished before it.
  for (OutputRole role : {OutputRole::kEdl, OutputRole::kBReelList}) {
    for (const FinishedFile& file : host.Finished()) {
      if (file.role == role)
        PrintWrote(file.path, role == OutputRole::kEdl ? "the EDL" : "the B-reel list", dryRun, err);
    }
  }
  for (const std::string& path : host.Unwritten()) {
    std::error_code ignored;
    // With an error code given, a failed lookup does not throw and counts as no older file.
    bool older = std::filesystem::exists(path, ignored);
    err << "gvedl: " << EscapeForMessage(path) << " not written: no event went to the B-reel"
        << (older ? "; the older file of that name is left as it was" : "") << "\n";
  }
}
